#pragma once
// "TarvoUI.Button": a selectable that raises its click event for a primary
// click or a submit, and holds its pressed look after a submit for the fade
// duration in real time, so a key press shows even while the game is paused.
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Events/TarvoEvent.h"
#include "Scripts/UI/Controls/Selectable.h"

namespace TarvoUI
{
    class ButtonClickEvent : public TarvoEngine::Events::TarvoEvent<>
    {
        TARVO_CLASS_NAMED(ButtonClickEvent, TarvoEngine::Events::TarvoEvent<>, "ButtonClickEvent", UITexts::kUINamespace, UITexts::kUIImage)
    };

    class Button : public Selectable, public IPointerClickReceiver, public ISubmitReceiver
    {
        TARVO_CLASS_NAMED(Button, Selectable, "Button", UITexts::kUINamespace, UITexts::kUIImage, IPointerClickReceiver, ISubmitReceiver)
    public:
        void Ctor();

        Ref<ButtonClickEvent> get_onClick() const { return m_OnClick; }
        void set_onClick(const Ref<ButtonClickEvent>& value) { m_OnClick = value; }

        // Raises the click event while active and interactable.
        void Press();
        void OnPointerClick(const Ref<PointerEventInfo>& eventInfo) override;
        void OnSubmit(const Ref<BaseEventInfo>& eventInfo) override;
        // Waits the fade duration of unscaled time, then shows the stored
        // state again.
        Ref<IEnumerator> HoldPressedLook();

        Ref<ButtonClickEvent> m_OnClick;
    };
}
