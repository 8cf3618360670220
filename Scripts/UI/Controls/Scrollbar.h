#pragma once
// "TarvoUI.Scrollbar": a selectable with a value from 0 to 1 and a handle
// that covers the fraction `size` of its track, optionally snapping to a
// number of steps. Dragging the handle, holding the primary button on the
// track (the handle pages toward the pointer once a frame), the arrows
// along its axis and code change the value. It only writes the handle's
// anchors.
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/DrivenRectTransformTracker.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Controls/AxisControls.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"

namespace TarvoEngine
{
    class Coroutine;
}

namespace TarvoUI
{
    enum class ScrollbarDirection : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3
    };

    class ScrollbarChangedEvent : public TarvoEngine::Events::TarvoEvent<float>
    {
        TARVO_CLASS_NAMED(ScrollbarChangedEvent, TarvoEngine::Events::TarvoEvent<float>, "ScrollbarChangedEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class Scrollbar : public Selectable, public IBeginDragReceiver, public IDragReceiver, public IInitializePotentialDragReceiver, public ICanvasRebuildable
    {
        TARVO_CLASS_NAMED(Scrollbar, Selectable, "Scrollbar", UITexts::kUINamespace, UITexts::kUIImage, IBeginDragReceiver, IDragReceiver,
            IInitializePotentialDragReceiver, ICanvasRebuildable)
    public:
        void Ctor();

        Ref<TarvoEngine::RectTransform> get_handleRect() const { return m_HandleRect; }
        void set_handleRect(const Ref<TarvoEngine::RectTransform>& value);
        ScrollbarDirection get_direction() const { return m_Direction; }
        void set_direction(ScrollbarDirection value);
        // Snapped to the steps (halves to even) when there are more than one.
        float get_value() const;
        void set_value(float value) { SetValue(value, true); }
        float get_size() const { return m_Size; }
        // Clamped to 0..1.
        void set_size(float value);
        int32_t get_stepCount() const { return m_StepCount; }
        void set_stepCount(int32_t value);
        Ref<ScrollbarChangedEvent> get_onValueChanged() const { return m_OnValueChanged; }
        void set_onValueChanged(const Ref<ScrollbarChangedEvent>& value) { m_OnValueChanged = value; }
        float get_stepSize() const { return m_StepCount > 1 ? 1.0f / float(m_StepCount - 1) : 0.1f; }
        ControlAxis get_axis() const { return AxisControls::AxisOf(int32_t(m_Direction)); }
        bool get_reversed() const { return AxisControls::IsReversed(int32_t(m_Direction)); }

        // Stores the input clamped but unsnapped; shows and raises only
        // when the snapped value changed.
        void SetValue(float input, bool notify);
        void SetValue(float input) { SetValue(input, true); }
        void SetDirection(ScrollbarDirection direction, bool flipLayout);
        void RefreshCachedRects();
        void UpdateVisuals();
        void DragTo(const Ref<PointerEventInfo>& eventInfo);
        bool CanDrag(const Ref<PointerEventInfo>& eventInfo);
        // Pages by size toward the pointer once a frame while the button is
        // held on the track and no drag has begun.
        Ref<IEnumerator> RepeatPageStep(Ref<PointerEventInfo> eventInfo);

        void OnBeginDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnDrag(const Ref<PointerEventInfo>& eventInfo) override;
        void OnPointerDown(const Ref<PointerEventInfo>& eventInfo) override;
        void OnPointerUp(const Ref<PointerEventInfo>& eventInfo) override;
        void OnMove(const Ref<AxisEventInfo>& eventInfo) override;
        void OnInitializePotentialDrag(const Ref<PointerEventInfo>& eventInfo) override { eventInfo->useDragThreshold = false; }
        Ref<Selectable> FindNeighbourLeft() override;
        Ref<Selectable> FindNeighbourRight() override;
        Ref<Selectable> FindNeighbourUp() override;
        Ref<Selectable> FindNeighbourDown() override;

        void Rebuild(RebuildStage) override {}
        Ref<TarvoEngine::Transform> get_transform() override { return Component::get_transform(); }
        void LayoutComplete() override {}
        void GraphicUpdateComplete() override {}
        bool IsDestroyed() override { return UIComponent::IsDestroyed(); }

        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override;

        Ref<TarvoEngine::RectTransform> m_HandleRect;
        ScrollbarDirection m_Direction = ScrollbarDirection::LeftToRight;
        float m_Value = 0;
        float m_Size = 0.2f;
        int32_t m_StepCount = 0;
        Ref<ScrollbarChangedEvent> m_OnValueChanged;
        Ref<TarvoEngine::RectTransform> m_ContainerRect;
        TarvoEngine::Vector2 m_GrabOffset;
        TarvoEngine::DrivenRectTransformTracker m_Tracker;
        Ref<TarvoEngine::Coroutine> m_RepeatRoutine;
        bool m_HeldWithoutDrag = false;
    };
}
