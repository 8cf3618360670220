#include "Runtime/IMGUI/GUIPass.h"

#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    ScriptingObjectPtr ScriptObjectOf(int32_t instanceID)
    {
        Object* object = FindObjectInMemory(instanceID);
        MonoBehaviour* behaviour = object != nullptr ? dynamic_cast<MonoBehaviour*>(object) : nullptr;
        return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    }

    // BeginGUI, then OnGUI; the first exception either threw.
    ScriptingObjectPtr RunOnGUI(const IMGUIScriptClasses& classes, const ScriptMethodInfo* method, int32_t skinMode, int32_t instanceID, bool useLayout)
    {
        ScriptingObjectPtr exception = nullptr;
        ScriptInvocation begin(classes.beginGUI);
        begin.AddInt(skinMode);
        begin.AddInt(instanceID);
        begin.AddInt(useLayout ? 1 : 0);
        begin.logException = false;
        begin.Invoke(&exception);
        if (exception != nullptr)
            return exception;
        ScriptInvocation call(ScriptObjectOf(instanceID), method);
        call.logException = false;
        if (call.target != nullptr)
            call.Invoke(&exception);
        return exception;
    }
}

bool DoGUIForBehaviour(int32_t display, ControlIDList& ids, bool useLayout, int32_t skinMode, const ScriptMethodInfo* method, int32_t instanceID)
{
    if (!GUIStatesExist() || GetSharedGUIState().suspended)
        return false;
    const IMGUIScriptClasses& classes = GetIMGUIScriptClasses();
    if (classes.beginGUI == nullptr || classes.endGUI == nullptr)
        return false;
    DisplayGUIState& state = GetGUIState(display);
    BeginClips(state.clip, *state.currentEvent);
    BeginPassIDs(state, ids);

    if (ScriptingObjectPtr exception = RunOnGUI(classes, method, skinMode, instanceID, useLayout))
    {
        ScriptInvocation recover(classes.endGUIFromException);
        recover.AddObject(exception);
        const bool handled = recover.InvokeBool();
        ClearClips(state.clip);
        EndPass(state);
        if (!handled)
        {
            Scripting::LogException(exception, instanceID);
            return false;
        }
        return state.currentEvent->type == kEventUsed;
    }
    ScriptInvocation end(classes.endGUI);
    end.AddInt(useLayout ? 1 : 0);
    end.Invoke();
    EndPass(state);
    EndClips(state.clip, *state.currentEvent);
    return state.currentEvent->type == kEventUsed;
}

int32_t GetGUITargetDisplays(const ScriptClass* klass)
{
    const ScriptMethodInfo* query = GetIMGUIScriptClasses().getGUITargetAttrValue;
    if (klass == nullptr || query == nullptr)
        return 1;
    ScriptInvocation invocation(query);
    invocation.AddObject(Scripting::GetSystemTypeOfClass(klass));
    invocation.AddString("OnGUI");
    ScriptingObjectPtr exception = nullptr;
    const int32_t mask = invocation.InvokeInt(&exception);
    return exception != nullptr || mask == -1 ? 1 : mask;
}
