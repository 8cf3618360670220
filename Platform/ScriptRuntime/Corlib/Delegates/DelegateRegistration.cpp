/*
 * Puts the delegate classes into the script metadata, bases before the classes that derive from
 * them: Delegate, MulticastDelegate, the parameterless Action, then the generic definitions. The
 * Action and Predicate definitions come with an implementation over Ref<ScriptObject>, which
 * classes made for reference-type arguments share. Func and Comparison are entered by name and
 * arity alone.
 */
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"

void RegisterDelegateScriptClasses(ScriptRegistration& r)
{
    using CreateBound = Ref<Delegate> (*)(const Ref<Type>&, const Ref<ScriptObject>&, const Ref<MethodInfo>&);
    using CreateStatic = Ref<Delegate> (*)(const Ref<Type>&, const Ref<MethodInfo>&);
    // CreateDelegate is overloaded, so its address is ambiguous until a cast to CreateBound or
    // CreateStatic picks one.
    r.Class<Delegate>("System", "Delegate")
        .Method<&Delegate::Combine>("Combine")
        .Method<&Delegate::Remove>("Remove")
        .Method<static_cast<CreateBound>(&Delegate::CreateDelegate)>("CreateDelegate")
        .Method<static_cast<CreateStatic>(&Delegate::CreateDelegate)>("CreateDelegate")
        .Method<&Delegate::Equals>("Equals")
        .Method<&Delegate::GetHashCode>("GetHashCode")
        .Method<&Delegate::GetInvocationList>("GetInvocationList")
        .Method<&Delegate::get_Method>("get_Method")
        .Method<&Delegate::get_Target>("get_Target");
    r.Class<MulticastDelegate>("System", "MulticastDelegate").Parent<Delegate>();

    ScriptClassBuilder<Action<>> action = r.Class<Action<>>("System", "Action");
    action.Parent<MulticastDelegate>().Sealed();
    // Adds Invoke and the delegate factory; without a factory, FindDelegateFactory would not know
    // Action as a delegate class.
    Action<>::RegisterScriptMembers(action);

    struct Definition
    {
        const char* name;
        int32_t firstArity, lastArity;
    };
    using Object = Ref<ScriptObject>;
    RegisterSharedDelegateDefinition(r, "System", "Action", 1, &Action<Object>::StaticClass);
    RegisterSharedDelegateDefinition(r, "System", "Action", 2, &Action<Object, Object>::StaticClass);
    RegisterSharedDelegateDefinition(r, "System", "Action", 3, &Action<Object, Object, Object>::StaticClass);
    RegisterSharedDelegateDefinition(r, "System", "Action", 4, &Action<Object, Object, Object, Object>::StaticClass);
    RegisterSharedDelegateDefinition(r, "System", "Predicate", 1, &Predicate<Object>::StaticClass);
    // Func's arity counts the result type: 1 is a delegate without parameters, 5 one with four.
    // The loops make six definitions.
    const Definition definitions[] = { { "Func", 1, 5 }, { "Comparison", 1, 1 } };
    for (const Definition& definition : definitions)
        for (int32_t arity = definition.firstArity; arity <= definition.lastArity; ++arity)
            r.GenericDefinition("System", definition.name, arity, kTypeSealed);
}
