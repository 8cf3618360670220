#pragma once
// Reading members of a script object by name, as reflection does for script
// code: a property is its registered getter ("get_<name>"), a field its
// registered field, each searched on the object's class and then its bases.
// Values come back boxed, references as they are.
#include "Platform/ScriptRuntime/Ref.h"

class ScriptClass;

namespace TarvoEngine
{
    // The value at address of a field or element of that type.
    Ref<ScriptObject> BoxScriptValue(const ScriptClass* type, const void* address);

    // False when the object has no parameterless getter of that name; what
    // the getter raises comes out of the call.
    bool TryReadScriptProperty(const Ref<ScriptObject>& object, const char* name, Ref<ScriptObject>& value);
    // False when the object has no field of that name.
    bool TryReadScriptField(const Ref<ScriptObject>& object, const char* name, Ref<ScriptObject>& value);
}
