#pragma once
// A call from native code into a script method: the arguments, the method,
// the target and what to do with an exception. Invoke never rethrows: an
// exception is logged (unless logException is cleared, with the context
// instance ID, by Scripting::LogException) and gives a null result.
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptArguments.h"

struct ScriptMethodInfo;

class ScriptInvocation : public ScriptArguments
{
public:
    // A static method.
    explicit ScriptInvocation(const ScriptMethodInfo* method);
    ScriptInvocation(ScriptingObjectPtr target, const ScriptMethodInfo* method);
    // A method of a value type: the address of the value's data.
    ScriptInvocation(void* valueTarget, const ScriptMethodInfo* method);
    // By name, any parameter count, in the object's class and its bases.
    ScriptInvocation(ScriptingObjectPtr target, const char* methodName);
    // A static method by name in the class and its bases.
    ScriptInvocation(const ScriptClass* klass, const char* methodName);
    // The method found by Scripting::FindMethodInAssembly.
    ScriptInvocation(const char* assemblyFile, const char* nameSpace, const char* className, const char* methodName);

    // The result (null for void methods and after an exception).
    ScriptingObjectPtr Invoke(ScriptingObjectPtr* exception = nullptr, bool convert = false);
    ScriptingObjectPtr InvokeObject(ScriptingObjectPtr* exception = nullptr) { return Invoke(exception); }
    // The result as text ("" for null).
    core::string InvokeString(ScriptingObjectPtr* exception = nullptr);
    // The boxed result; false (0) after an exception.
    bool InvokeBool(ScriptingObjectPtr* exception = nullptr);
    int32_t InvokeInt(ScriptingObjectPtr* exception = nullptr);
    // Calls only when the argument count equals the method's parameter
    // count; null without calling otherwise.
    ScriptingObjectPtr InvokeChecked(ScriptingObjectPtr* exception = nullptr);
    // Lowers the count to the method's parameter count.
    void ClampArgumentCount();

    const ScriptMethodInfo* method;
    ScriptingObjectPtr target = nullptr;
    void* valueTarget = nullptr;
    int32_t contextInstanceID = 0;
    bool logException = true;
};
