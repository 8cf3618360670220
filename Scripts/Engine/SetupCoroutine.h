#pragma once
// "TarvoEngine.SetupCoroutine": the script-side helpers native code calls to
// drive behaviours' methods.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class SetupCoroutine : public ScriptObject
    {
        TARVO_CLASS_NAMED(SetupCoroutine, ScriptObject, "SetupCoroutine", "TarvoEngine", kEngineImage)
    public:
        // One step of a coroutine: stores MoveNext's result at the address
        // of a bool; a zero address raises ArgumentException.
        static void InvokeMoveNext(const Ref<IEnumerator>& enumerator, intptr_t returnValueAddress);
        // Calls the public or private instance method of that name on the
        // behaviour with the one argument (none when it is null), converting
        // it as reflection does; a missing method or an unfitting argument
        // raises.
        static Ref<ScriptObject> InvokeMember(const Ref<ScriptObject>& behaviour, const Ref<String>& name, const Ref<ScriptObject>& variable);
    };
}
