// The calls from native code into a behaviour's script object.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
// Rejects static methods and methods with parameters.
constexpr uint32_t kParameterlessInstanceMethods = 1 | 4;
// Rejects static methods.
constexpr uint32_t kInstanceMethods = 1;
}

bool MonoBehaviour::CallMethod(ScriptingMethod method)
{
    // Called every frame for every behaviour: straight to the runtime, with
    // no argument record to build.
    if (method.IsNull() || Scripting::GetMethodParamCount(method.method) != 0)
        return true;
    ScriptingObjectPtr exception = nullptr;
    Scripting::InvokeMethod(method.method, GetInstance(), nullptr, 0, &exception, false);
    if (exception == nullptr)
        return true;
    Scripting::LogException(exception, GetInstanceID());
    return false;
}

void MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethod method)
{
    // Only parameterless methods reach the message slots that come here.
    CallMethod(method);
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    const ScriptClass* klass = GetScriptClass();
    const ScriptMethodInfo* method = klass != nullptr ? Scripting::GetMethodByNameWithFlags(klass, name, -1, kParameterlessInstanceMethods) : nullptr;
    if (method == nullptr)
        return false;
    CallMethod(ScriptingMethod{ method, 1 });
    return true;
}

ScriptingMethod MonoBehaviour::FindMethod(const char* name) const
{
    if (GetInstance() == nullptr)
        return ScriptingMethod();
    const ScriptMethodInfo* method = Scripting::GetMethodByNameWithFlags(GetScriptClass(), name, -1, kInstanceMethods);
    return method != nullptr ? ScriptingMethod{ method, 1 } : ScriptingMethod();
}
