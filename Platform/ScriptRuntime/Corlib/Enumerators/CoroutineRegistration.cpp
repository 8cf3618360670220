#include "Platform/ScriptRuntime/Corlib/Enumerators/CoroutineRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"

void RegisterCoroutineScriptClasses(ScriptRegistration& r)
{
    r.Class<CoroutineEnumerator>("System.Runtime.CompilerServices", "CoroutineEnumerator")
        .Sealed()
        .Implements<IEnumerator>()
        .Implements<IDisposable>()
        .Method<&CoroutineEnumerator::MoveNext>("MoveNext")
        .Method<&CoroutineEnumerator::get_Current>("get_Current")
        .Method<&CoroutineEnumerator::Reset>("Reset")
        .Method<&CoroutineEnumerator::Dispose>("Dispose");
}
