#pragma once
// The invoker of a registered method, generated from its member or function
// pointer. Arguments follow the runtime's conventions: args[i] points at the
// value of a primitive, enum or struct parameter, is the object itself for a
// string, class, array or interface parameter, and is the caller's variable
// for a ref/out parameter (T& or T*). The target is the object start, or a
// value type's data address. Calls through the member pointer, so virtual and
// interface methods dispatch virtually. ret receives the value, or the
// object of a reference result.
#include <type_traits>
#include <utility>
#include "Platform/ScriptRuntime/Ref.h"

namespace ScriptInvokers
{
    template<class P>
    struct Argument
    {
        using Value = std::remove_cvref_t<P>;
        static const Value& From(void* arg) { return *static_cast<const Value*>(arg); }
    };

    template<class X>
    struct Argument<Ref<X>>
    {
        static Ref<X> From(void* arg) { return Ref<X>::FromObject(static_cast<ScriptObject*>(arg)); }
    };

    template<class X>
    struct Argument<const Ref<X>&> : Argument<Ref<X>>
    {
    };

    // ref/out: the caller's variable (a reference's variable is its slot).
    template<class T>
        requires(!std::is_const_v<T>)
    struct Argument<T&>
    {
        static T& From(void* arg) { return *static_cast<T*>(arg); }
    };

    template<class T>
    struct Argument<T*>
    {
        static T* From(void* arg) { return static_cast<T*>(arg); }
    };

    // The C++ object a method of C runs on.
    template<class C>
    C* Target(void* target)
    {
        if (target == nullptr)
            RaiseNullReferenceException();
        if constexpr (std::is_base_of_v<ScriptObject, C>)
        {
            return static_cast<C*>(static_cast<ScriptObject*>(target));
        }
        else if constexpr (std::is_polymorphic_v<C>)
        {
            // An interface: its sub-object within the object.
            ScriptObject* object = static_cast<ScriptObject*>(target);
            return reinterpret_cast<C*>(reinterpret_cast<char*>(object) + InterfaceOffsetOf<C>(object->GetClass()));
        }
        else
        {
            return static_cast<C*>(target);
        }
    }

    template<class R, class Call>
    void Store(void* ret, Call&& call)
    {
        if constexpr (std::is_void_v<R>)
        {
            call();
        }
        else
        {
            using Value = std::remove_cvref_t<R>;
            if constexpr (requires(const Value& v) { v.GetObject(); })
                *static_cast<ScriptObject**>(ret) = call().GetObject();
            else
                *static_cast<Value*>(ret) = call();
        }
    }

    template<auto Method, class F>
    struct Generator;

    template<auto Method, class R, class C, class... P>
    struct Generator<Method, R (C::*)(P...)>
    {
        static void Invoke(void* target, void** args, void* ret) { Call(Target<C>(target), args, ret, std::index_sequence_for<P...>()); }

        template<class Object, size_t... I>
        static void Call(Object* object, [[maybe_unused]] void** args, void* ret, std::index_sequence<I...>)
        {
            Store<R>(ret, [&]() -> decltype(auto) { return (object->*Method)(Argument<P>::From(args[I])...); });
        }
    };

    template<auto Method, class R, class C, class... P>
    struct Generator<Method, R (C::*)(P...) const> : Generator<Method, R (C::*)(P...)>
    {
        static void Invoke(void* target, void** args, void* ret)
        {
            Generator::Call(static_cast<const C*>(Target<C>(target)), args, ret, std::index_sequence_for<P...>());
        }
    };

    template<auto Method, class R, class... P>
    struct Generator<Method, R (*)(P...)>
    {
        template<size_t... I>
        static void Call([[maybe_unused]] void** args, void* ret, std::index_sequence<I...>)
        {
            Store<R>(ret, [&]() -> decltype(auto) { return Method(Argument<P>::From(args[I])...); });
        }

        static void Invoke(void*, void** args, void* ret) { Call(args, ret, std::index_sequence_for<P...>()); }
    };

    template<auto Method, class R, class C, class... P>
    struct Generator<Method, R (C::*)(P...) noexcept> : Generator<Method, R (C::*)(P...)>
    {
    };

    template<auto Method, class R, class C, class... P>
    struct Generator<Method, R (C::*)(P...) const noexcept> : Generator<Method, R (C::*)(P...) const>
    {
    };

    template<auto Method, class R, class... P>
    struct Generator<Method, R (*)(P...) noexcept> : Generator<Method, R (*)(P...)>
    {
    };
}

template<auto Method>
void GeneratedScriptInvoker(void* target, void** args, void* ret)
{
    ScriptInvokers::Generator<Method, decltype(Method)>::Invoke(target, args, ret);
}
