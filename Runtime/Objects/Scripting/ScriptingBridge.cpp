/*
 * Keeps the one process-wide bridge pointer and forwards the engine's script operations to it,
 * with a neutral answer while it is null. Handles are made and freed through the same pointer, so
 * a handle has to be released while the bridge that made it is still installed.
 */
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

static ScriptingBridge* s_ScriptingBridge = nullptr;

ScriptingBridge* GetScriptingBridge()
{
    return s_ScriptingBridge;
}

void SetScriptingBridge(ScriptingBridge* bridge)
{
    s_ScriptingBridge = bridge;
}

void ScriptingObjectHandle::Acquire(ScriptingObjectPtr target, int32_t handleKind)
{
    if (s_ScriptingBridge == nullptr)
        return;
    kind = handleKind;
    if (target == nullptr)
    {
        // The old handle value is overwritten here and below without being freed, so a record that
        // holds one needs Release first.
        handle = kScriptingHandleInvalid;
        object = nullptr;
        return;
    }
    const bool weak = handleKind == kScriptingHandleWeak;
    handle = weak ? s_ScriptingBridge->NewWeakHandle(target) : s_ScriptingBridge->NewStrongHandle(target);
    // A weak record caches nothing, so that GetTarget asks the bridge each time and can see null
    // after a collection; a cached pointer would go stale.
    object = weak ? nullptr : target;
}

void ScriptingObjectHandle::Release()
{
    if (HasHandle() && s_ScriptingBridge != nullptr)
        s_ScriptingBridge->FreeHandle(handle);
    handle = kScriptingHandleInvalid;
    kind = kScriptingHandleNone;
    object = nullptr;
}

namespace Scripting
{
    ScriptingObjectPtr GetHandleTarget(uint64_t handle)
    {
        // A bridge that keeps the default NewWeakHandle returns the invalid value, so its weak
        // records end here and read null.
        if (s_ScriptingBridge == nullptr || handle == kScriptingHandleInvalid)
            return nullptr;
        return s_ScriptingBridge->GetHandleTarget(handle);
    }

    void SetWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object)
    {
        if (s_ScriptingBridge != nullptr && wrapper != nullptr)
            s_ScriptingBridge->SetWrapperNativePtr(wrapper, object);
    }

    int32_t GetExecutionOrder(int32_t instanceID, const TypeRecord* type)
    {
        return s_ScriptingBridge != nullptr ? s_ScriptingBridge->GetExecutionOrder(instanceID, type) : 0;
    }

    bool GetScriptFullClassName(Object& behaviour, core::string& name)
    {
        return s_ScriptingBridge != nullptr && s_ScriptingBridge->GetScriptFullClassName(behaviour, name);
    }

    bool IsBehaviourBeingDestroyed(Object& behaviour)
    {
        return s_ScriptingBridge != nullptr && s_ScriptingBridge->IsBehaviourBeingDestroyed(behaviour);
    }

    bool GetScriptClassName(Object& behaviour, core::string& name)
    {
        return s_ScriptingBridge != nullptr && s_ScriptingBridge->GetScriptClassName(behaviour, name);
    }

    Object* GetNativeObjectFromWrapper(ScriptingObjectPtr wrapper)
    {
        return s_ScriptingBridge != nullptr ? s_ScriptingBridge->GetNativeObjectFromWrapper(wrapper) : nullptr;
    }
}
