#include "Runtime/IMGUI/IMGUIBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Startup/SystemCopyBuffer.h"
#include "Runtime/IMGUI/Bindings/ScriptGUIState.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Player/Input/InputManager.h"

// The GUIUtility, GUIClip and GUI calls act on the current GUI state: that
// of the display whose event runs.
namespace
{
    DisplayGUIState& State() { return ScriptGUIState(); }

    float GetPixelsPerPoint() { return State().pixelsPerPoint; }
    int32_t GetControlIDCall(int32_t hint, int32_t focus) { return GetControlID(State(), hint, focus); }
    int32_t GetNextControlID2(int32_t hint, int32_t focus, Rectf* rect) { return GetControlIDWithRect(State(), hint, focus, *rect); }
    int32_t GetHotControl() { return int32_t(GetSharedGUIState().hotControl); }
    void SetHotControl(int32_t id) { GetSharedGUIState().hotControl = uint32_t(id); }
    int32_t GetKeyboardControl() { return State().keyboardControl; }
    void SetKeyboardControl(int32_t id) { State().keyboardControl = id; }
    ScriptObject* GetCopyBuffer() { return ToScriptObject(Scripting::NewString(GetSystemCopyBuffer().c_str())); }
    void SetCopyBuffer(ScriptObject* text) { SetSystemCopyBuffer(Scripting::StringToUTF8(ToScriptingObject(text))); }
    void ExitGUI() {}
    int32_t GetGUIDepth() { return State().onGUIDepth; }
    bool GetMouseUsed() { return State().mouseUsed != 0; }
    void SetMouseUsed(bool used) { State().mouseUsed = used ? 1 : 0; }

    void SetTextFieldInput(bool on)
    {
        if (InputManager* input = GetInputManager())
            input->SetTextFieldInput(on);
    }

    void PushClipCall(Rectf* rect, Vector2f* scrollOffset, Vector2f* renderOffset, bool resetOffset)
    {
        DisplayGUIState& state = State();
        PushClip(state.clip, *state.currentEvent, *rect, *scrollOffset, *renderOffset, resetOffset);
    }

    void PopClipCall()
    {
        DisplayGUIState& state = State();
        PopClip(state.clip, *state.currentEvent);
    }

    void GetMatrix(Matrix4x4f* out) { *out = GetGUIMatrix(State().clip); }

    void SetMatrix(Matrix4x4f* matrix)
    {
        DisplayGUIState& state = State();
        SetGUIMatrix(state.clip, *state.currentEvent, *matrix);
    }

    void GetColor(ColorRGBAf* out) { *out = State().color; }
    void SetColor(ColorRGBAf* color) { State().color = *color; }
    bool GetChanged() { return State().changed != 0; }
    void SetChanged(bool changed) { State().changed = changed ? 1 : 0; }
    bool GetEnabled() { return State().enabled != 0; }
    void SetEnabled(bool enabled) { State().enabled = enabled ? 1 : 0; }
}

void RegisterGUIStateBindings()
{
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_GetPixelsPerPoint", &GetPixelsPerPoint);
    RegisterInternalCall("TarvoEngine.GUIUtility::GetControlID", &GetControlIDCall);
    RegisterInternalCall("TarvoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", &GetNextControlID2);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_GetHotControl", &GetHotControl);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_SetHotControl", &SetHotControl);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_GetKeyboardControl", &GetKeyboardControl);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_SetKeyboardControl", &SetKeyboardControl);
    RegisterInternalCall("TarvoEngine.GUIUtility::get_systemCopyBuffer", &GetCopyBuffer);
    RegisterInternalCall("TarvoEngine.GUIUtility::set_systemCopyBuffer", &SetCopyBuffer);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_ExitGUI", &ExitGUI);
    RegisterInternalCall("TarvoEngine.GUIUtility::Internal_GetGUIDepth", &GetGUIDepth);
    RegisterInternalCall("TarvoEngine.GUIUtility::get_mouseUsed", &GetMouseUsed);
    RegisterInternalCall("TarvoEngine.GUIUtility::set_mouseUsed", &SetMouseUsed);
    RegisterInternalCall("TarvoEngine.GUIUtility::set_textFieldInput", &SetTextFieldInput);
    RegisterInternalCall("TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push", &PushClipCall);
    RegisterInternalCall("TarvoEngine.GUIClip::Internal_Pop", &PopClipCall);
    RegisterInternalCall("TarvoEngine.GUIClip::INTERNAL_CALL_GetMatrix", &GetMatrix);
    RegisterInternalCall("TarvoEngine.GUIClip::INTERNAL_CALL_SetMatrix", &SetMatrix);
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_get_color", &GetColor);
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_set_color", &SetColor);
    RegisterInternalCall("TarvoEngine.GUI::get_changed", &GetChanged);
    RegisterInternalCall("TarvoEngine.GUI::set_changed", &SetChanged);
    RegisterInternalCall("TarvoEngine.GUI::get_enabled", &GetEnabled);
    RegisterInternalCall("TarvoEngine.GUI::set_enabled", &SetEnabled);
}
