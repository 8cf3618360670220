#pragma once
// "TarvoUI.Toggle": a selectable with an on/off state that a primary click
// or a submit flips. It shows the state by fading its check-mark graphic in
// or out, raises its changed event with the new state, and keeps to the
// rules of the group it belongs to.
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Controls/Selectable.h"
#include "Scripts/UI/Core/CanvasRebuildRegistry.h"

namespace TarvoUI
{
    class ToggleGroup;

    enum class ToggleEffect : int32_t
    {
        // The check mark switches at once.
        None = 0,
        // It cross-fades.
        Fade = 1
    };

    class ToggleChangedEvent : public TarvoEngine::Events::TarvoEvent<bool>
    {
        TARVO_CLASS_NAMED(ToggleChangedEvent, TarvoEngine::Events::TarvoEvent<bool>, "ToggleChangedEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class Toggle : public Selectable, public IPointerClickReceiver, public ISubmitReceiver, public ICanvasRebuildable
    {
        TARVO_CLASS_NAMED(Toggle, Selectable, "Toggle", UITexts::kUINamespace, UITexts::kUIImage, IPointerClickReceiver, ISubmitReceiver, ICanvasRebuildable)
    public:
        // The check mark's fade.
        static constexpr float kFadeDuration = 0.1f;

        void Ctor();

        Ref<ToggleGroup> get_group() const { return m_Group; }
        void set_group(const Ref<ToggleGroup>& value);
        bool get_isOn() const { return m_IsOn; }
        void set_isOn(bool value) { SetOn(value, true); }

        // Leaves the old group; joins the new one while active, turning its
        // others off when this toggle is on and the group changed. Without
        // assign the stored group stays (as when the toggle is disabled).
        void SetGroup(const Ref<ToggleGroup>& newGroup, bool assign);
        // A group that may not be left all off keeps this toggle on; the
        // event hears the final state.
        void SetOn(bool value, bool notify);
        void SetOn(bool value) { SetOn(value, true); }
        void ShowState(bool instant);
        void Flip();

        void OnPointerClick(const Ref<PointerEventInfo>& eventInfo) override;
        void OnSubmit(const Ref<BaseEventInfo>& eventInfo) override;

        void Rebuild(RebuildStage) override {}
        Ref<TarvoEngine::Transform> get_transform() override { return Component::get_transform(); }
        void LayoutComplete() override {}
        void GraphicUpdateComplete() override {}
        bool IsDestroyed() override { return UIComponent::IsDestroyed(); }

        void OnEnable() override;
        void OnDisable() override;
        void Start() override { ShowState(true); }
        // An animation that wrote the check mark's alpha: the state it shows
        // is put back.
        void OnDidApplyAnimationProperties() override;

        ToggleEffect effect = ToggleEffect::Fade;
        Ref<Graphic> graphic;
        Ref<ToggleGroup> m_Group;
        Ref<ToggleChangedEvent> onValueChanged;
        bool m_IsOn = false;
    };
}
