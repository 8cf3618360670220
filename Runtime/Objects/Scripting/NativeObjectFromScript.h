#pragma once
// The shape shared by the internal calls' getters that turn a script object
// into the engine object it wraps: a null script object, or one whose engine
// object is gone, raises NullReferenceException with an empty message in the
// calling script, and the getter does not return.
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

template<class T>
T* GetNativeObjectFromScript(ScriptingObjectPtr object)
{
    Object* native = Scripting::GetNativeObjectFromWrapper(object);
    if (native == nullptr)
    {
        // A bridge's raise does not return; without one null comes back.
        if (ScriptingBridge* bridge = GetScriptingBridge())
            bridge->RaiseNullException("");
        return nullptr;
    }
    return static_cast<T*>(native);
}
