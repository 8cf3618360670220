/*
 * Holds the parts of a listener call that do not depend on its parameter types, so the templates
 * in the header share one copy. Constructors use it to check target and method, choose the
 * delegate class and build the delegate; invocations use it for liveness and for arguments that
 * miss the inline check. Classes are taken from the metadata of the call's own class, because a
 * form made at run time runs code compiled for other arguments.
 */
#include "Scripts/Engine/Events/ListenerCall.h"

#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine::Events
{
    namespace
    {
        // The delegate's target when it is an engine object, else null.
        Ref<Object> EngineObjectTarget(const Ref<Delegate>& action)
        {
            const Ref<ScriptObject> target = action->get_Target();
            // A class without a null rule is no engine object (every Object
            // class carries one, as the null rule of Refs needs): such a
            // target (a closure, a plain script object) is alive without the
            // type test.
            if (target.IsNull() || target->GetClass()->isAlive == nullptr || !Is<Object>(target))
                return Ref<Object>();
            return Ref<Object>::FromObject(target.GetObject());
        }
    }

    bool ListenerCall::IsTargetAlive(const Ref<Delegate>& action)
    {
        if (action.IsNull())
            RaiseNullReferenceException();
        const Ref<Object> target = EngineObjectTarget(action);
        // A null here means "no engine object", which counts as alive; the null rule is asked only
        // for a real one.
        return target.IsNull() || Object::op_Implicit(target);
    }

    bool ListenerCall::TargetCanDie(const Ref<Delegate>& action)
    {
        // A null delegate answers true, so invocations keep asking IsTargetAlive, which raises for
        // it.
        return action.IsNull() || !EngineObjectTarget(action).IsNull();
    }

    void ListenerCall::CheckArgumentTypeOfOtherClass(ScriptObject* value, const ScriptClass* type)
    {
        const ScriptClass* valueClass = value->GetClass();
        // A value type is matched by the unboxing rule, a reference type by inheritance.
        if (type->IsValueType() ? CanUnboxAs(valueClass, type) : valueClass->IsSubclassOf(type, true))
            return;
        const core::string message = "The argument is of type " + ScriptLookup::GetTypeName(valueClass) + " where " + ScriptLookup::GetTypeName(type) + " is expected.";
        Raise(New<ArgumentException>(String::NewFromUTF8(message.c_str())));
    }

    void ListenerCall::CheckTargetAndMethod(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method)
    {
        if (target.IsNull())
            RaiseArgumentNullException("target");
        if (method.IsNull())
            RaiseArgumentNullException("method");
    }

    Ref<Delegate> ListenerCall::CreateAction(const ScriptClass* actionClass, const Ref<ScriptObject>& target, const Ref<MethodInfo>& method)
    {
        Ref<Delegate> action = TarvoEngineInternal::DelegateUtility::CreateDelegateForTarget(method, Type::Of(actionClass), target);
        // A null result is handed on to the caller; only a delegate of another class is refused.
        if (!action.IsNull() && action->GetClass() != actionClass)
            RaiseInvalidCastException();
        return action;
    }

    const ScriptClass* ListenerCall::ActionClassFor(const ScriptClass* callClass, const ScriptClass* declared)
    {
        const ScriptClassMetadata* call = GetMetadata(callClass);
        const ScriptClassMetadata* action = GetMetadata(declared);
        if (call == nullptr || action == nullptr || call->genericArguments.size() != action->genericArguments.size())
            return declared;
        // The first difference is enough, as the new instance takes all of the call's arguments. A
        // call made for Crate whose declared action takes ScriptObject gets the TarvoAction of
        // Crate; if that cannot be made, the declared class stays.
        for (size_t i = 0; i < call->genericArguments.size(); ++i)
            if (call->genericArguments[i] != action->genericArguments[i])
            {
                const ScriptClass* made = ScriptGenerics::MakeInstance(action->genericDefinition, call->genericArguments.data(),
                    static_cast<int32_t>(call->genericArguments.size()));
                return made != nullptr ? made : declared;
            }
        return declared;
    }

    const ScriptClass* ListenerCall::ParameterClassFor(const ScriptClass* callClass, int32_t index, const ScriptClass* declared)
    {
        const ScriptClassMetadata* call = GetMetadata(callClass);
        // The cast turns a negative index into a huge one, so it too falls back to the declared
        // class.
        if (call == nullptr || static_cast<size_t>(index) >= call->genericArguments.size())
            return declared;
        return call->genericArguments[static_cast<size_t>(index)];
    }

    bool ListenerCall::SameMethod(const Ref<MethodInfo>& a, const Ref<MethodInfo>& b)
    {
        if (a.IsNull() || b.IsNull())
            return a.IsNull() && b.IsNull();
        // Compares the underlying methods, so two MethodInfo objects for one method count as
        // equal.
        return a->GetScriptMethod() == b->GetScriptMethod();
    }

    void ListenerCall::RaiseWrongArgumentCount(int32_t expected)
    {
        const core::string message = FormatString("The event passes a wrong number of arguments; %d are expected.", static_cast<int>(expected));
        Raise(New<ArgumentException>(String::NewFromUTF8(message.c_str())));
    }
}
