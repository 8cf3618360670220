// GUI's window declaration and drag, and GUILayoutUtility's window rect
// calls, on the current GUI state's window list.
#include "Runtime/IMGUI/IMGUIBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/IMGUI/Bindings/ScriptGUIState.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindowList.h"
#include "Runtime/Mono/ScriptingObjects.h"

// Named: the library is built in batches where file-local names meet.
namespace GUIWindowCalls
{
    // The script side never asks for a modal window.
    void DoWindowCall(int32_t id, int32_t instanceId, Rectf* clientRect, ScriptObject* function, ScriptObject* title, ScriptObject* style,
        ScriptObject* skin, bool forceRect, Rectf* result)
    {
        GUIWindowDeclaration declaration;
        declaration.id = id;
        declaration.instanceId = instanceId;
        declaration.clientRect = *clientRect;
        declaration.function = ToScriptingObject(function);
        declaration.title = title;
        declaration.style = ToScriptingObject(style);
        declaration.skin = ToScriptingObject(skin);
        declaration.forceRect = forceRect;
        *result = DoWindow(ScriptGUIState(), declaration);
    }

    void DragWindowCall(Rectf* rect) { DragWindow(ScriptGUIState(), *rect); }
    void GetWindowRectCall(int32_t id, Rectf* result) { *result = GetWindowRect(ScriptGUIState(), id); }
    void MoveWindowCall(int32_t id, Rectf* rect) { MoveWindow(ScriptGUIState(), id, *rect); }
}

void RegisterGUIWindowBindings()
{
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_CALL_Internal_DoWindow", &GUIWindowCalls::DoWindowCall);
    RegisterInternalCall("TarvoEngine.GUI::INTERNAL_CALL_DragWindow", &GUIWindowCalls::DragWindowCall);
    RegisterInternalCall("TarvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect", &GUIWindowCalls::GetWindowRectCall);
    RegisterInternalCall("TarvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", &GUIWindowCalls::MoveWindowCall);
}
