/*
 * Runs a script method for native code and turns a throw into a log entry and a null result. The
 * constructors only settle method and target; a failed lookup by name leaves method null, and a
 * call then yields null, false, 0 or empty text without running anything. Each calling method ends
 * up in Invoke, where exceptions are stored and logged.
 */
#include "Runtime/Mono/ScriptInvocation.h"

#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

ScriptInvocation::ScriptInvocation(const ScriptMethodInfo* method_) : method(method_) {}

ScriptInvocation::ScriptInvocation(ScriptingObjectPtr target_, const ScriptMethodInfo* method_) : method(method_), target(target_) {}

ScriptInvocation::ScriptInvocation(void* valueTarget_, const ScriptMethodInfo* method_) : method(method_), valueTarget(valueTarget_) {}

// The -1 accepts any number of parameters. A null target has no class to search, so method stays
// null.
ScriptInvocation::ScriptInvocation(ScriptingObjectPtr target_, const char* methodName)
    : method(target_ != nullptr ? Scripting::GetMethodByName(Scripting::GetObjectClass(target_), methodName, -1) : nullptr), target(target_)
{
}

ScriptInvocation::ScriptInvocation(const ScriptClass* klass, const char* methodName)
    : method(klass != nullptr ? Scripting::GetMethodByName(klass, methodName, -1) : nullptr)
{
}

ScriptInvocation::ScriptInvocation(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName)
    : method(Scripting::FindMethodInAssembly(assemblyFile, nameSpace, className, methodName))
{
}

ScriptingObjectPtr ScriptInvocation::Invoke(ScriptingObjectPtr* exception, bool convert)
{
    ScriptingObjectPtr thrown = nullptr;
    if (exception != nullptr)
        *exception = nullptr;
    if (method == nullptr)
        return nullptr;
    // An object target wins over a value address; with neither, null is passed, as for a static
    // method.
    void* callTarget = target != nullptr ? static_cast<void*>(target) : valueTarget;
    ScriptingObjectPtr result = Scripting::InvokeMethod(method, callTarget, arguments, count, &thrown, convert);
    if (thrown == nullptr)
        return result;
    if (exception != nullptr)
        *exception = thrown;
    if (logException)
        Scripting::LogException(thrown, contextInstanceID);
    return nullptr;
}

core::string ScriptInvocation::InvokeString(ScriptingObjectPtr* exception) { return Scripting::StringToUTF8(Invoke(exception)); }

bool ScriptInvocation::InvokeBool(ScriptingObjectPtr* exception)
{
    ScriptingObjectPtr result = Invoke(exception);
    // The unboxed data is read without a type check, so the method must return a bool.
    return result != nullptr && *static_cast<const bool*>(Scripting::UnboxValue(result));
}

int32_t ScriptInvocation::InvokeInt(ScriptingObjectPtr* exception)
{
    ScriptingObjectPtr result = Invoke(exception);
    return result != nullptr ? *static_cast<const int32_t*>(Scripting::UnboxValue(result)) : 0;
}

ScriptingObjectPtr ScriptInvocation::InvokeChecked(ScriptingObjectPtr* exception)
{
    // Cleared here too, because a refused call never reaches Invoke and would leave an old
    // exception in place.
    if (exception != nullptr)
        *exception = nullptr;
    if (method == nullptr || count != method->GetParameterCount())
        return nullptr;
    return Invoke(exception);
}

void ScriptInvocation::ClampArgumentCount()
{
    // Arguments are dropped from the end: 2 for 1 parameter leaves the first. Too few stay too
    // few.
    if (method != nullptr && count > method->GetParameterCount())
        count = method->GetParameterCount();
}
