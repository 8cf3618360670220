#pragma once
// The bridge's view of the engine's opaque script object pointers: they are
// the runtime's objects.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

inline ScriptObject* ToScriptObject(ScriptingObjectPtr object) { return reinterpret_cast<ScriptObject*>(object); }
inline ScriptingObjectPtr ToScriptingObject(const ScriptObject* object) { return reinterpret_cast<ScriptingObjectPtr>(const_cast<ScriptObject*>(object)); }
