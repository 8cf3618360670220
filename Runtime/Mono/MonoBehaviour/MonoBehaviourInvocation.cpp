// The calls from native code into a behaviour's script object.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Invocation/ScriptVoidInvocation.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
// Rejects static methods and methods with parameters.
constexpr uint32_t kParameterlessInstanceMethods = 1 | 4;
// Rejects static methods.
constexpr uint32_t kInstanceMethods = 1;

bool IsPrimitiveCode(ScriptElementType code)
{
    return code >= kElementTypeBoolean && code <= kElementTypeR8;
}

// The argument's number as a new box of the parameter's type: to double
// from a float or an int, to float from a double or an int, to int from a
// double or a float (toward zero). Null for any other pair.
ScriptingObjectPtr ConvertNumber(ScriptingObjectPtr argument, ScriptElementType from, ScriptElementType to)
{
    const void* data = Scripting::UnboxValue(argument);
    double value = 0.0;
    if (from == kElementTypeI4)
        value = *static_cast<const int32_t*>(data);
    else if (from == kElementTypeR4)
        value = *static_cast<const float*>(data);
    else if (from == kElementTypeR8)
        value = *static_cast<const double*>(data);
    else
        return nullptr;
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    if (to == kElementTypeR8 && from != kElementTypeR8)
        return Scripting::BoxValue(corlib.doubleClass, &value);
    if (to == kElementTypeR4 && from != kElementTypeR4)
    {
        const float single = static_cast<float>(value);
        return Scripting::BoxValue(corlib.single, &single);
    }
    if (to == kElementTypeI4 && from != kElementTypeI4)
    {
        const int32_t integer = static_cast<int32_t>(value);
        return Scripting::BoxValue(corlib.int32, &integer);
    }
    return nullptr;
}

// Adds the argument when it fits the parameter by the engine's own rules;
// false when none of them fits.
bool AddFittingArgument(ScriptInvocation& invocation, const ScriptClass* parameter, ScriptingObjectPtr argument)
{
    const ScriptClass* argumentClass = Scripting::GetObjectClass(argument);
    const ScriptElementType code = Scripting::GetTypeCode(parameter);
    if (IsPrimitiveCode(code))
    {
        const ScriptElementType argumentCode = Scripting::GetTypeCode(argumentClass);
        ScriptingObjectPtr value = argumentCode == code ? argument : ConvertNumber(argument, argumentCode, code);
        if (value == nullptr)
            return false;
        invocation.AddStruct(Scripting::UnboxValue(value));
        return true;
    }
    switch (code)
    {
        case kElementTypeString:
            if (Scripting::GetTypeCode(argumentClass) != kElementTypeString)
                return false;
            invocation.AddStringObject(argument);
            return true;
        case kElementTypeObject:
            invocation.AddObject(argument);
            return true;
        case kElementTypeValueType:
            if (argumentClass != parameter)
                return false;
            invocation.AddStruct(Scripting::UnboxValue(argument));
            return true;
        case kElementTypeClass:
            if (!Scripting::IsSubclassOf(argumentClass, parameter))
                return false;
            invocation.AddObject(argument);
            return true;
        default:
            return false;
    }
}
}

bool MonoBehaviour::CallMethod(ScriptingMethod method)
{
    return CallMethodOn(GetInstance(), method);
}

bool MonoBehaviour::CallMethodOn(ScriptingObjectPtr instance, ScriptingMethod method)
{
    // Called every frame for every behaviour: straight to the runtime, with
    // no argument record to build.
    // The runtime's invoker is reached directly, not through the thin
    // layer's converting entry: the call passes no arguments to convert.
    if (method.IsNull() || method.method->GetParameterCount() != 0)
        return true;
    // Read before the call: the method may destroy this behaviour.
    const int32_t instanceID = GetInstanceID();
    ScriptObject* exception = nullptr;
    ScriptRuntime::InvokeMethodInline(method.method, instance, nullptr, &exception);
    if (exception == nullptr)
        return true;
    LogCallException(exception, instanceID);
    return false;
}

namespace
{
// A method with parameters, out of line: its argument records need a large
// stack frame that the parameterless calls (most messages) then do not pay.
[[gnu::noinline]] ScriptingObjectPtr InvokeWithParameters(
    const MonoBehaviour& behaviour, ScriptingMethod method, int32_t parameterCount, ScriptingObjectPtr argument, ScriptingObjectPtr* exception)
{
    ScriptInvocation invocation(behaviour.GetInstance(), method.method);
    invocation.contextInstanceID = behaviour.GetInstanceID();
    invocation.logException = false;
    const char* name = Scripting::GetMethodName(method.method);
    if (argument == nullptr || parameterCount > 1)
    {
        const core::string problem = argument == nullptr
            ? Format("Calling function %s with no parameters but the function requires %d.", name, parameterCount)
            : Format("Calling function %s with 1 parameter but the function requires %d.", name, parameterCount);
        ErrorString((Format("Failed to call function %s of class %s\n", name, behaviour.GetScriptClassName().c_str()) + problem).c_str(),
            behaviour.GetInstanceID());
        return nullptr;
    }
    if (AddFittingArgument(invocation, Scripting::GetMethodParamType(method.method, 0), argument))
        return invocation.Invoke(exception);
    // No engine rule fits: the script side finds the member and converts
    // the argument by its own rules.
    ScriptInvocation member(GetEngineScriptClasses().Method(kEngineScript_SetupCoroutine_InvokeMember));
    member.contextInstanceID = behaviour.GetInstanceID();
    member.logException = false;
    member.AddObject(behaviour.GetInstance());
    member.AddStringObject(Scripting::NewString(name));
    member.AddObject(argument);
    return member.Invoke(exception);
}

// InvokeMethodWithArgument's body, inline also in CallMethodOrStartCoroutine,
// which every message sent by name goes through.
[[gnu::always_inline]] inline ScriptingObjectPtr InvokeMessageMethod(
    const MonoBehaviour& behaviour, ScriptingMethod method, ScriptingObjectPtr argument, ScriptingObjectPtr* exception)
{
    *exception = nullptr;
    if (method.IsNull())
        return nullptr;
    const int32_t parameterCount = method.method->GetParameterCount();
    if (parameterCount != 0)
        return InvokeWithParameters(behaviour, method, parameterCount, argument, exception);
    // Most messages: the argument is dropped, so no argument record is
    // built and the runtime is called directly, inline unless the result
    // needs a box.
    ScriptObject* thrown = nullptr;
    ScriptObject* result = ScriptRuntime::InvokeMethodInline(method.method, behaviour.GetInstance(), nullptr, &thrown);
    *exception = ToScriptingObject(thrown);
    return thrown == nullptr ? ToScriptingObject(result) : nullptr;
}
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodWithArgument(ScriptingMethod method, ScriptingObjectPtr argument, ScriptingObjectPtr* exception)
{
    return InvokeMessageMethod(*this, method, argument, exception);
}

Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethod method, ScriptingObjectPtr argument)
{
    const int32_t instanceID = GetInstanceID();
    const uint64_t destructions = ObjectDestructionCount();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMessageMethod(*this, method, argument, &exception);
    if (exception != nullptr)
    {
        Scripting::LogException(exception, instanceID);
        return nullptr;
    }
    // The method may have destroyed its own behaviour.
    return IsAliveAfterCall(this, instanceID, destructions) ? TryStartCoroutineFromResult(method, result) : nullptr;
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
