#pragma once
// "TarvoUI.StandaloneInputModule": touches, the mouse with three buttons,
// and keyboard or controller navigation (move, submit, cancel) in one
// module; the game's own input module derives from it.
#include "Scripts/UI/Events/PointerInputModuleBase.h"

namespace TarvoUI
{
    class StandaloneInputModule : public PointerInputModuleBase
    {
        TARVO_CLASS_NAMED(StandaloneInputModule, PointerInputModuleBase, "StandaloneInputModule", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor();

        float get_actionsPerSecond() const { return m_ActionsPerSecond; }
        void set_actionsPerSecond(float value) { m_ActionsPerSecond = value; }
        float get_repeatDelay() const { return m_RepeatDelay; }
        void set_repeatDelay(float value) { m_RepeatDelay = value; }
        Ref<String> get_horizontalAxis() const { return m_HorizontalAxis; }
        void set_horizontalAxis(const Ref<String>& value) { m_HorizontalAxis = value; }
        Ref<String> get_verticalAxis() const { return m_VerticalAxis; }
        void set_verticalAxis(const Ref<String>& value) { m_VerticalAxis = value; }
        Ref<String> get_submitButton() const { return m_SubmitButton; }
        void set_submitButton(const Ref<String>& value) { m_SubmitButton = value; }
        Ref<String> get_cancelButton() const { return m_CancelButton; }
        void set_cancelButton(const Ref<String>& value) { m_CancelButton = value; }
        bool get_forceModuleActive() const { return m_ForceModuleActive; }
        void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
        // Obsolete forms: the same field, and a mode that is always 0.
        bool get_allowActivationOnMobileDevice() const { return m_ForceModuleActive; }
        void set_allowActivationOnMobileDevice(bool value) { m_ForceModuleActive = value; }
        int32_t get_inputMode() const { return 0; }
        // Obsolete and called by nothing.
        virtual bool IsModuleSupported() { return false; }
        Ref<TarvoEngine::GameObject> get_focusedObject() const { return m_FocusedObject; }

        void Tick() override;
        bool IsSupported() override;
        bool ShouldActivate() override;
        void Activate() override;
        void Deactivate() override;
        void Process() override;

        void ProcessMouse();
        void ProcessMouse(int32_t id);
        void HandleMousePress(const Ref<MouseButtonFrame>& buttonFrame);
        bool SendUpdateToSelection();
        bool SendMoveToSelection();
        bool SendSubmitOrCancelToSelection();
        // The axes, each snapped to -1 or +1 in the frame its button goes
        // down, so a fresh press always moves.
        TarvoEngine::Vector2 ReadMoveVector();

        float m_LastMoveTime = 0;
        TarvoEngine::Vector2 m_LastMoveVector;
        int32_t m_MoveRepeatCount = 0;
        TarvoEngine::Vector2 m_LastMousePosition;
        TarvoEngine::Vector2 m_MousePosition;
        Ref<TarvoEngine::GameObject> m_FocusedObject;
        Ref<String> m_HorizontalAxis;
        Ref<String> m_VerticalAxis;
        Ref<String> m_SubmitButton;
        Ref<String> m_CancelButton;
        float m_ActionsPerSecond = 10;
        float m_RepeatDelay = 0.5f;
        bool m_ForceModuleActive = false;

    private:
        // The application has no focus on a platform that stops input then.
        bool IgnoresInputWithoutFocus();
    };
}
