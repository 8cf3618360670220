#pragma once
// DelegateOf<D, R(Args...)>: the base of a delegate class D whose Invoke
// takes Args and returns R. A delegate class derives from it and describes
// itself as a script class with MulticastDelegate as its script base:
//
//   template<class T>
//   class Predicate : public DelegateOf<Predicate<T>, bool(T)>
//   {
//       TARVO_GENERIC_CLASS(Predicate, MulticastDelegate, "Predicate", "System", kCorlibImageName, T)
//   };
//
// Its registration (generic classes: on first use) adds Invoke and the
// class's factory through RegisterScriptMembers. Making one:
//
//   Ref<Action<int32_t>> a = Action<int32_t>::Bind<&Enemy::TakeDamage>(enemy); // registered method
//   Ref<Action<int32_t>> b = Action<int32_t>::FromFunction(&LogDamage);        // static function
//   Ref<Action<int32_t>> c = Action<int32_t>::FromLambda([enemy](int32_t n) { enemy->Flash(n); });
//
// A lambda's captures are copied into an opaque heap block the collector
// scans, so they may hold Refs; they must be trivially destructible (no
// std::function, no core::string: nothing runs when the block is swept).
#include <new>
#include <type_traits>
#include <utility>
#include "Platform/ScriptRuntime/Corlib/Delegates/Delegate.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"

template<class D, class Signature>
class DelegateOf;

template<class D, class R, class... Args>
class DelegateOf<D, R(Args...)> : public MulticastDelegate
{
public:
    using Function = R (*)(Args...);

    // Raises ArgumentException when the method's signature does not fit
    // Invoke (values exactly; a reference parameter may be of a base class, a
    // reference result of a derived one) or target is no object of the
    // method's class (null for a static method).
    static Ref<D> FromMethod(const Ref<ScriptObject>& target, const ScriptMethodInfo* method)
    {
        CheckBindable(D::StaticClass(), target, method);
        Ref<D> result = New<D>();
        result->BindMethod(target, method);
        return result;
    }

    // The method registered for the member function M of target's class or
    // one of its bases.
    template<auto M, class T>
    static Ref<D> Bind(const Ref<T>& target)
    {
        if (target.IsNull())
            RaiseNullReferenceException();
        return FromMethod(target, FindRegisteredMethod(target.GetObject()->GetClass(), GetScriptInvoker<M>()));
    }

    static Ref<D> FromFunction(Function function)
    {
        Ref<D> result = New<D>();
        result->BindFunction(reinterpret_cast<ErasedFunction>(function));
        return result;
    }

    template<class F>
    static Ref<D> FromLambda(F lambda)
    {
        static_assert(std::is_trivially_destructible_v<F>, "a delegate's closure is never destroyed: capture only trivially destructible values");
        static_assert(alignof(F) <= 16, "closures are 16-byte aligned");
        static_assert(std::is_invocable_r_v<R, F&, Args...>, "the lambda takes the delegate's parameters and returns its result");
        Ref<OpaqueBlock> closure = OpaqueBlock::New(sizeof(F));
        new (closure->GetData()) F(std::move(lambda));
        Ref<D> result = New<D>();
        result->BindClosure(closure, reinterpret_cast<ErasedFunction>(&CallClosure<F>));
        return result;
    }

    // Runs every entry in order and returns the last one's result; an
    // exception ends the call there.
    R Invoke(Args... args) const
    {
        // A delegate of one entry, what most are, calls it without a frame of
        // its own; the walk of a combined delegate's list stays out of its way.
        if (__builtin_expect(GetInvocationListSlots().IsNull(), 1))
            return InvokeEntry(*this, args...);
        return InvokeList(args...);
    }

    static void RegisterScriptMembers(ScriptClassBuilder<D>& builder)
    {
        builder.template Method<&DelegateOf::Invoke>("Invoke");
        if (builder.GetMetadata() != nullptr)
            RegisterDelegateFactory(builder.GetMetadata()->klass, &Create);
    }

private:
    using ClosureThunk = R (*)(void* closure, Args...);

    __attribute__((noinline)) R InvokeList(Args... args) const
    {
        // The list of this delegate never changes, whatever the entries do.
        const Ref<Array<Ref<Delegate>>> list = GetInvocationListSlots();
        const int32_t last = GetEntryCount() - 1;
        for (int32_t i = 0; i < last; ++i)
            InvokeEntry(EntryOf(list, i), args...);
        return InvokeEntry(EntryOf(list, last), args...);
    }

    // Classes made at run time over D share its layout and code.
    static Ref<Delegate> Create(const ScriptClass* delegateClass, const Ref<ScriptObject>& target, const ScriptMethodInfo* method)
    {
        if (delegateClass == D::StaticClass())
            return FromMethod(target, method);
        CheckBindable(delegateClass, target, method);
        Ref<D> result = Ref<D>::FromObject(NewObjectWithoutConstructor(delegateClass));
        result->BindMethod(target, method);
        return result;
    }

    static const DelegateOf& EntryOf(const Ref<Array<Ref<Delegate>>>& list, int32_t index)
    {
        return *static_cast<const DelegateOf*>(reinterpret_cast<ScriptObject**>(reinterpret_cast<ArrayBase*>(list.GetObject())->GetElements())[index]);
    }

    template<class F>
    static R CallClosure(void* closure, Args... args)
    {
        return (*static_cast<F*>(closure))(args...);
    }

    static R InvokeEntry(const DelegateOf& entry, Args... args)
    {
        switch (entry.GetBindingKind())
        {
            case kFunctionBinding:
                return reinterpret_cast<Function>(entry.GetFunction())(args...);
            case kClosureBinding:
                return reinterpret_cast<ClosureThunk>(entry.GetFunction())(entry.GetClosureData(), args...);
            default:
                return InvokeMethod(entry, args...);
        }
    }

    template<class V>
    static void* ArgumentOf(const V& value)
    {
        if constexpr (requires { value.GetObject(); })
            return value.GetObject();
        else
            return const_cast<V*>(&value);
    }

    // Through the method's invoker, with its argument conventions. Out of
    // line: its argument array would give every entry's call a frame.
    __attribute__((noinline)) static R InvokeMethod(const DelegateOf& entry, Args... args)
    {
        const ScriptInvoker invoker = entry.GetMethodInvoker();
        void* arguments[sizeof...(Args) + 1] = { ArgumentOf(args)... };
        void* target = entry.GetInvokeTarget();
        if constexpr (std::is_void_v<R>)
        {
            invoker(target, arguments, nullptr);
        }
        else if constexpr (requires { R::FromObject(nullptr); })
        {
            ScriptObject* result = nullptr;
            invoker(target, arguments, &result);
            return R::FromObject(result);
        }
        else
        {
            R result{};
            invoker(target, arguments, &result);
            return result;
        }
    }
};

// The compare-and-swap retry loops of a delegate field shared between
// threads (an event's handler list), an instance field or a static one: the
// field moves from one immutable delegate to the next, so a concurrent
// reader always sees a whole list and no concurrent update is lost. Off the
// main thread, run them inside an access scope. Each retries `update`
// (Combine or Remove) of the field's current delegate and the handler until
// no other thread changed the field in between. A result that is not
// exactly of the field's class raises InvalidCastException and leaves the
// field as it was.
template<class D>
void UpdateAtomically(ScriptObject** slot, const Ref<D>& handler, Ref<Delegate> (*update)(const Ref<Delegate>&, const Ref<Delegate>&))
{
    Ref<D> current = Ref<D>::FromObject(__atomic_load_n(slot, __ATOMIC_ACQUIRE));
    for (;;)
    {
        const Ref<Delegate> next = update(current, handler);
        if (!next.IsNull() && next->GetClass() != D::StaticClass())
            RaiseInvalidCastException();
        ScriptObject* seen = current.GetObject();
        if (__atomic_compare_exchange_n(slot, &seen, next.GetObject(), false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            return;
        current = Ref<D>::FromObject(seen);
    }
}

template<class D>
void CombineAtomically(Ref<D>& field, const Ref<D>& handler)
{
    UpdateAtomically(field.GetSlot(), handler, &Delegate::Combine);
}

template<class D>
void RemoveAtomically(Ref<D>& field, const Ref<D>& handler)
{
    UpdateAtomically(field.GetSlot(), handler, &Delegate::Remove);
}

template<class D>
void CombineAtomically(StaticRef<D>& field, const Ref<D>& handler)
{
    UpdateAtomically(field.GetSlot(), handler, &Delegate::Combine);
}

template<class D>
void RemoveAtomically(StaticRef<D>& field, const Ref<D>& handler)
{
    UpdateAtomically(field.GetSlot(), handler, &Delegate::Remove);
}

// Typed Combine and Remove: both sides of one delegate class.
template<class D>
    requires std::is_base_of_v<Delegate, D>
Ref<D> Combine(const Ref<D>& a, const Ref<D>& b)
{
    return Ref<D>::FromObject(Delegate::Combine(a, b).GetObject());
}

template<class D>
    requires std::is_base_of_v<Delegate, D>
Ref<D> Remove(const Ref<D>& source, const Ref<D>& value)
{
    return Ref<D>::FromObject(Delegate::Remove(source, value).GetObject());
}
