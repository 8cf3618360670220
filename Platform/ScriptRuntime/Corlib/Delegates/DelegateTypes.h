#pragma once
// The base library's delegate classes: Action (no parameters) and
// Action<T1..Tn>, Func<T1..Tn, TResult> (the result type last), Predicate<T>
// and Comparison<T>. Each instance is its own script class ("Action`1"
// with its arguments), registered into "mscorlib.dll" on first use.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"

template<class... Args>
class Action : public DelegateOf<Action<Args...>, void(Args...)>
{
    TARVO_GENERIC_CLASS(Action, MulticastDelegate, "Action", "System", kCorlibImageName, Args...)
};

// "System.Action": no parameters, not generic.
template<>
class Action<> : public DelegateOf<Action<>, void()>
{
    TARVO_CLASS_NAMED(Action<>, MulticastDelegate, "Action", "System", kCorlibImageName)
};

namespace DelegateSignatures
{
    template<class... T>
    struct FuncOf;

    template<class R>
    struct FuncOf<R>
    {
        using Type = R();
    };

    template<class F, class A>
    struct Prepend;

    template<class R, class... P, class A>
    struct Prepend<R(P...), A>
    {
        using Type = R(A, P...);
    };

    template<class A, class... Rest>
        requires(sizeof...(Rest) > 0)
    struct FuncOf<A, Rest...>
    {
        using Type = typename Prepend<typename FuncOf<Rest...>::Type, A>::Type;
    };
}

template<class... T>
    requires(sizeof...(T) > 0)
class Func : public DelegateOf<Func<T...>, typename DelegateSignatures::FuncOf<T...>::Type>
{
    TARVO_GENERIC_CLASS(Func, MulticastDelegate, "Func", "System", kCorlibImageName, T...)
};

// True when the argument meets the condition.
template<class T>
class Predicate : public DelegateOf<Predicate<T>, bool(T)>
{
    TARVO_GENERIC_CLASS(Predicate, MulticastDelegate, "Predicate", "System", kCorlibImageName, T)
};

// Below zero when the first argument orders first, zero when equal.
template<class T>
class Comparison : public DelegateOf<Comparison<T>, int32_t(T, T)>
{
    TARVO_GENERIC_CLASS(Comparison, MulticastDelegate, "Comparison", "System", kCorlibImageName, T)
};
