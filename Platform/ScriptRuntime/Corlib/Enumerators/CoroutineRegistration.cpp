/*
 * Describes the coroutine enumerator class to the script registration, so that script lookups can
 * reach its members by name through the two interfaces.
 */
#include "Platform/ScriptRuntime/Corlib/Enumerators/CoroutineRegistration.h"

#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"

// MoveNext's invoker finds its CoroutineSteps target as an interface's
// sub-object: it must be IEnumerator's, by class and by address.
constexpr const ScriptClass* (*kCoroutineStepsClass)() = &CoroutineSteps::StaticClass;
// CoroutineSteps declares no StaticClass of its own, so the name resolves to IEnumerator's and the
// two function addresses match. Giving it a script class, a field or another base with data stops
// the build here.
static_assert(kCoroutineStepsClass == &IEnumerator::StaticClass && std::is_base_of_v<IEnumerator, CoroutineSteps> &&
    sizeof(CoroutineSteps) == sizeof(IEnumerator), "CoroutineSteps must be IEnumerator with nothing added");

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
