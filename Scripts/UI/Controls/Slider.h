#pragma once
// "TarvoUI.Slider": a selectable holding a float in a range, shown by a fill
// that grows from one end of its parent and a handle that moves along its
// parent. Dragging with the primary button (or pressing on the track, which
// jumps there), the arrows along its axis and code change the value; each
// change can raise the changed event. The slider only writes the anchors
// of the fill and the handle (or a filled image's fill amount).
#include "Scripts/Engine/DrivenRectTransformTracker.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Controls/AxisControls.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"

namespace TarvoUI
{
    class Image;

    enum class SliderDirection : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3
    };

    class SliderChangedEvent : public TarvoEngine::Events::TarvoEvent<float>
    {
        TARVO_CLASS_NAMED(SliderChangedEvent, TarvoEngine::Events::TarvoEvent<float>, "SliderChangedEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class Slider : public Selectable, public IDragReceiver, public IInitializePotentialDragReceiver, public ICanvasRebuildable
    {
        TARVO_CLASS_NAMED(Slider, Selectable, "Slider", UITexts::kUINamespace, UITexts::kUIImage, IDragReceiver, IInitializePotentialDragReceiver,
            ICanvasRebuildable)
    public:
        void Ctor();

        Ref<TarvoEngine::RectTransform> get_fillRect() const { return m_FillRect; }
        void set_fillRect(const Ref<TarvoEngine::RectTransform>& value);
        Ref<TarvoEngine::RectTransform> get_handleRect() const { return m_HandleRect; }
        void set_handleRect(const Ref<TarvoEngine::RectTransform>& value);
        SliderDirection get_direction() const { return m_Direction; }
        void set_direction(SliderDirection value);
        float get_minValue() const { return m_MinValue; }
        void set_minValue(float value);
        float get_maxValue() const { return m_MaxValue; }
        void set_maxValue(float value);
        bool get_integersOnly() const { return m_IntegersOnly; }
        void set_integersOnly(bool value);
        // Rounded (halves to even) when integersOnly.
        float get_value();
        void set_value(float value) { SetValue(value, true); }
        // 0 for an empty range.
        float get_normalizedValue();
        void set_normalizedValue(float value);
        Ref<SliderChangedEvent> get_onValueChanged() const { return m_OnValueChanged; }
        void set_onValueChanged(const Ref<SliderChangedEvent>& value) { m_OnValueChanged = value; }
        // A tenth of the range, or 1 for integers.
        float get_stepSize() const { return m_IntegersOnly ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
        ControlAxis get_axis() const { return AxisControls::AxisOf(int32_t(m_Direction)); }
        bool get_reversed() const { return AxisControls::IsReversed(int32_t(m_Direction)); }

        // Clamped to the range (and rounded for integers); an unchanged value
        // shows and raises nothing.
        virtual void SetValue(float input, bool notify);
        void SetValue(float input) { SetValue(input, true); }
        // With flipLayout the layout follows the new axis and reversal.
        void SetDirection(SliderDirection direction, bool flipLayout);
        float ClampToRange(float input);
        void RefreshCachedRects();
        void UpdateVisuals();
        void DragTo(const Ref<PointerEventInfo>& eventInfo, const Ref<TarvoEngine::Camera>& camera);
        bool CanDrag(const Ref<PointerEventInfo>& eventInfo);

        // A press on the handle keeps the value and remembers the grab; a
        // press on the track jumps to the pointer.
        void OnPointerDown(const Ref<PointerEventInfo>& eventInfo) override;
        void OnDrag(const Ref<PointerEventInfo>& eventInfo) override;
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

        // Never notifies, even when the stored value had to be clamped.
        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override;
        // The value the animated visuals show becomes the value.
        void OnDidApplyAnimationProperties() override;

        Ref<TarvoEngine::RectTransform> m_FillRect;
        Ref<TarvoEngine::RectTransform> m_HandleRect;
        SliderDirection m_Direction = SliderDirection::LeftToRight;
        float m_MinValue = 0;
        float m_MaxValue = 1;
        bool m_IntegersOnly = false;
        float m_Value = 0;
        Ref<SliderChangedEvent> m_OnValueChanged;
        Ref<Image> m_FillImage;
        Ref<TarvoEngine::Transform> m_FillTransform;
        Ref<TarvoEngine::RectTransform> m_FillContainerRect;
        Ref<TarvoEngine::Transform> m_HandleTransform;
        Ref<TarvoEngine::RectTransform> m_HandleContainerRect;
        TarvoEngine::Vector2 m_GrabOffset;
        TarvoEngine::DrivenRectTransformTracker m_Tracker;

    private:
        void SetLimit(float& field, float value);
    };
}
