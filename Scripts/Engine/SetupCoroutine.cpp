/*
 * Runs one step of a script enumerator, or one method of a behaviour found by name, and raises
 * script exceptions for a zero address or a null object.
 */
#include "Scripts/Engine/SetupCoroutine.h"

#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

namespace TarvoEngine
{
    namespace
    {
        // Public and non-public instance methods, invoked.
        constexpr int32_t kInvokeInstanceMethod = kBindingInvokeMethod | kBindingInstance | kBindingPublic | kBindingNonPublic;
    }

    void SetupCoroutine::InvokeMoveNext(const Ref<IEnumerator>& enumerator, intptr_t returnValueAddress)
    {
        // Checked before MoveNext runs, so a bad address never advances the enumerator.
        if (returnValueAddress == 0)
            Raise(New<ArgumentException>(String::NewFromUTF8("The address of the return value must not be 0.")));
        if (enumerator.IsNull())
            RaiseNullReferenceException();
        *reinterpret_cast<bool*>(returnValueAddress) = enumerator->MoveNext();
    }

    Ref<ScriptObject> SetupCoroutine::InvokeMember(const Ref<ScriptObject>& behaviour, const Ref<String>& name, const Ref<ScriptObject>& variable)
    {
        if (behaviour.IsNull())
            RaiseNullReferenceException();
        // Stays null without a variable. A null variable therefore means a call with no arguments,
        // not one null argument.
        Ref<Array<Ref<ScriptObject>>> args;
        if (!variable.IsNull())
        {
            args = Array<Ref<ScriptObject>>::New(1);
            args->Set(0, variable);
        }
        // The search starts at the object's runtime class, not at a static type.
        return Type::Of(behaviour->GetClass())->InvokeMember(name, kInvokeInstanceMethod, behaviour, args);
    }
}
