#pragma once
// The bridge's view of the engine's opaque script object pointers: they are
// the runtime's objects.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

inline ScriptObject* ToScriptObject(ScriptingObjectPtr object) { return reinterpret_cast<ScriptObject*>(object); }
inline ScriptingObjectPtr ToScriptingObject(const ScriptObject* object) { return reinterpret_cast<ScriptingObjectPtr>(const_cast<ScriptObject*>(object)); }

// The first field of a script object, right after its header: where the
// engine's script classes keep the native pointer or value they stand for
// (a wrapper's object, a Coroutine's record, an AsyncOperation's operation,
// a WaitForSeconds' seconds).
template<class T>
T* ScriptObjectFirstField(ScriptingObjectPtr object)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + sizeof(ScriptObject));
}
