#pragma once
// The callable entries of an event: ListenerCall, the delegate calls of 0 to
// 4 parameters and the calls bound to one stored argument.
//
// A call's parameter classes and TarvoAction class are read from its own
// class, so the reference form BoundArgumentListenerCall<Ref<ScriptObject>>
// also runs every form made at run time for an engine-object class known only
// from data (its classes share the form's layout and code).
#include <array>
#include <utility>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Scripts/Engine/Events/EventForms.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Helpers/DelegateUtility.h"

namespace TarvoEngine::Events
{
    using ObjectArray = Array<Ref<ScriptObject>>;

    class ListenerCall : public ScriptObject
    {
        TARVO_CLASS_NAMED(ListenerCall, ScriptObject, "ListenerCall", kEventsNamespace, kEngineImage)
    public:
        void Ctor() {}

        virtual void InvokeWithArguments(const Ref<ObjectArray>& args) = 0;
        // Whether this call runs method on that very target.
        virtual bool Matches(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method) = 0;

        // Null raises NullReferenceException. True for a static method and a
        // target that is no engine object; otherwise the null rule decides.
        static bool IsTargetAlive(const Ref<Delegate>& action);
        // Null and instances of type (or of classes derived from it) pass;
        // anything else raises ArgumentException naming both types. Every
        // argument of every call is checked: an argument of exactly the
        // parameter's class passes inline.
        static void CheckArgumentType(ScriptObject* value, const ScriptClass* type)
        {
            if (value != nullptr && value->GetClass() != type)
                CheckArgumentTypeOfOtherClass(value, type);
        }

    protected:
        // False when IsTargetAlive (action) is true whatever happens later:
        // the target is null or no engine object. A delegate's target never
        // changes.
        static bool TargetCanDie(const Ref<Delegate>& action);
        // The checks of the (target, method) constructor: ArgumentNullException
        // for a null target, then for a null method.
        static void CheckTargetAndMethod(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method);
        // A delegate of actionClass for method on target; a result of another
        // class raises InvalidCastException.
        static Ref<Delegate> CreateAction(const ScriptClass* actionClass, const Ref<ScriptObject>& target, const Ref<MethodInfo>& method);
        // The TarvoAction class of a call of callClass: declared, unless
        // callClass was made at run time for other arguments than declared's.
        static const ScriptClass* ActionClassFor(const ScriptClass* callClass, const ScriptClass* declared);
        // Parameter index of a call of callClass: its generic argument, or
        // declared when callClass has none there.
        static const ScriptClass* ParameterClassFor(const ScriptClass* callClass, int32_t index, const ScriptClass* declared);
        static bool SameMethod(const Ref<MethodInfo>& a, const Ref<MethodInfo>& b);
        [[noreturn]] static void RaiseWrongArgumentCount(int32_t expected);
    private:
        // CheckArgumentType for a value (not null) of another class than
        // type. It takes the object, not a Ref, so that the checks of every
        // call stay without a frame of their own.
        static void CheckArgumentTypeOfOtherClass(ScriptObject* value, const ScriptClass* type);
    };

    template<class... T>
    class DelegateListenerCall : public ListenerCall
    {
        TARVO_EVENT_FORM(DelegateListenerCall, ListenerCall, "DelegateListenerCall", T...)
    public:
        using Action = TarvoAction<T...>;
        static constexpr int32_t kParameterCount = static_cast<int32_t>(sizeof...(T));

        void Ctor() {}
        void Ctor(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method)
        {
            CheckTargetAndMethod(target, method);
            m_Delegate = Ref<Action>::FromObject(CreateAction(ActionClassFor(GetClass(), Action::StaticClass()), target, method).GetObject());
            m_TargetCanDie = TargetCanDie(m_Delegate);
        }
        void Ctor(const Ref<Action>& action)
        {
            // Only the forms of up to one parameter combine into their field.
            if constexpr (kParameterCount <= 1)
                CombineAtomically(m_Delegate, action);
            else
                m_Delegate = action;
            m_TargetCanDie = TargetCanDie(m_Delegate);
        }

        void InvokeWithArguments(const Ref<ObjectArray>& args) override
        {
            if constexpr (kParameterCount == 0)
            {
                if (IsCalledTargetAlive())
                    m_Delegate->Invoke();
            }
            else
            {
                if (args.IsNull())
                    RaiseNullReferenceException();
                const ObjectArray& array = *args.AccessOnCheckedThread();
                if (array.GetLength() != kParameterCount)
                    RaiseWrongArgumentCount(kParameterCount);
                // Every listener of every invocation runs this: each argument
                // is read from the array as the object itself (a Ref
                // notes its slot when made), then checked and passed. Nothing
                // between the check and the call runs script code, and the
                // array keeps the objects alive.
                const Arguments values = ReadArguments(array, std::index_sequence_for<T...>());
                // The common call: a target alive whatever happens and each
                // argument of exactly its parameter's class (null for a
                // reference), which passes its check and is read in place.
                // It calls nothing before the delegate, so it needs no frame;
                // every other call takes the general path.
                if (__builtin_expect(m_ArgumentsInPlace && AllInPlace(values, std::index_sequence_for<T...>()), 1))
                    return InvokeInPlace(values, std::index_sequence_for<T...>());
                InvokeChecked(array);
            }
        }

        bool Matches(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method) override
        {
            return m_Delegate->get_Target().GetObject() == target.GetObject() && SameMethod(TarvoEngineInternal::DelegateUtility::GetMethodOf(m_Delegate), method);
        }

        static void RegisterScriptMembers(ScriptClassBuilder<DelegateListenerCall>& b)
        {
            b.template Method<&DelegateListenerCall::InvokeWithArguments>("InvokeWithArguments")
                .template Method<&DelegateListenerCall::Matches>("Matches")
                .Field("m_Delegate", &DelegateListenerCall::m_Delegate, kFieldPrivate);
        }

    protected:
        // IsTargetAlive (m_Delegate), which every call of every invocation
        // asks: only a target that can die is looked at.
        bool IsCalledTargetAlive() const { return !m_TargetCanDie || IsTargetAlive(m_Delegate); }

        using Arguments = std::array<ScriptObject*, (kParameterCount > 0 ? kParameterCount : 1)>;

        template<size_t... I>
        static Arguments ReadArguments(const ObjectArray& array, std::index_sequence<I...>)
        {
            return Arguments{ array.GetObjectAt(static_cast<int64_t>(I))... };
        }

        template<size_t... I>
        void CheckArguments(const Arguments& values, std::index_sequence<I...>)
        {
            // Read from the call's class once: every invocation checks every
            // argument against them.
            if (__builtin_expect(m_ParameterClasses[0] == nullptr, 0))
                ReadParameterClasses(std::index_sequence_for<T...>());
            (CheckArgumentType(values[I], m_ParameterClasses[I]), ...);
        }

        template<size_t... I>
        __attribute__((noinline)) void ReadParameterClasses(std::index_sequence<I...>)
        {
            ((m_ParameterClasses[I] = ParameterClassFor(GetClass(), static_cast<int32_t>(I), ScriptTypeTraits<T>::Class())), ...);
            // A value parameter of another class than its declared one (a
            // form made at run time) is read through Unbox, never in place.
            m_ArgumentsInPlace = !m_TargetCanDie && ((ScriptTypeTraits<T>::kIsReference || m_ParameterClasses[I] == ScriptTypeTraits<T>::Class()) && ...);
        }

        // The general path: every check by its rule, then the call. It reads
        // the arguments again, so that the common path keeps them in registers.
        __attribute__((noinline)) void InvokeChecked(const ObjectArray& array)
        {
            const Arguments values = ReadArguments(array, std::index_sequence_for<T...>());
            CheckArguments(values, std::index_sequence_for<T...>());
            if (IsCalledTargetAlive())
                InvokeUnpacked(values, std::index_sequence_for<T...>());
        }

        template<size_t... I>
        bool AllInPlace(const Arguments& values, std::index_sequence<I...>) const
        {
            return ((values[I] != nullptr ? values[I]->GetClass() == m_ParameterClasses[I] : ScriptTypeTraits<T>::kIsReference) && ...);
        }

        template<size_t... I>
        void InvokeInPlace(const Arguments& values, std::index_sequence<I...>)
        {
            m_Delegate.AccessOnCheckedThread()->Invoke(InPlace<T>(values[I])...);
        }

        template<class V>
        static V InPlace(ScriptObject* value)
        {
            if constexpr (requires { V::FromObject(nullptr); })
                return V::FromObject(value);
            else
                return reinterpret_cast<Box<V>*>(value)->GetValue();
        }

        template<class V>
        static V ArgumentAs(ScriptObject* value)
        {
            if constexpr (requires { V::FromObject(nullptr); })
                return V::FromObject(value);
            else
            {
                // A box of exactly V's class, what an event's own arguments
                // are, is read in place: every listener of every invocation
                // unboxes. Unbox takes the rest (null, an enum and its
                // underlying type, a wrong class) by its rules.
                static const ScriptClass* const s_Class = ScriptTypeTraits<V>::Class();
                if (__builtin_expect(value != nullptr && value->GetClass() == s_Class, 1))
                    return reinterpret_cast<Box<V>*>(value)->GetValue();
                return UnboxOther<V>(value);
            }
        }

        // Out of line: the Ref it makes would give every call a frame.
        template<class V>
        __attribute__((noinline)) static V UnboxOther(ScriptObject* value)
        {
            return Unbox<V>(Ref<ScriptObject>::FromObject(value));
        }

        template<size_t... I>
        void InvokeUnpacked(const Arguments& values, std::index_sequence<I...>)
        {
            // Reaching this call checked the thread.
            m_Delegate.AccessOnCheckedThread()->Invoke(ArgumentAs<T>(values[I])...);
        }

    private:
        Ref<Action> m_Delegate;
        // The classes CheckArguments checks against; null until the first
        // invocation with arguments.
        std::array<const ScriptClass*, (kParameterCount > 0 ? kParameterCount : 1)> m_ParameterClasses{};
        // Set by the constructors, which alone set m_Delegate: false when its
        // target is alive whatever happens later (TargetCanDie).
        bool m_TargetCanDie = true;
        // Set with the parameter classes: the target cannot die and every
        // value parameter's class is its declared one.
        bool m_ArgumentsInPlace = false;
    };

    // A one-parameter call that always passes its stored argument.
    template<class T>
    class BoundArgumentListenerCall : public DelegateListenerCall<T>
    {
        TARVO_GENERIC_CLASS(BoundArgumentListenerCall, DelegateListenerCall<T>, "BoundArgumentListenerCall", kEventsNamespace, kEngineImage, T)
    public:
        void Ctor(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method, const T& argument)
        {
            // The array exists before the base constructor runs.
            m_Arguments = ObjectArray::New(1);
            DelegateListenerCall<T>::Ctor(target, method);
            m_Arguments->Set(0, AsObject(argument));
        }

        void InvokeWithArguments(const Ref<ObjectArray>&) override { DelegateListenerCall<T>::InvokeWithArguments(m_Arguments); }

        static void RegisterScriptMembers(ScriptClassBuilder<BoundArgumentListenerCall>& b)
        {
            b.template Method<&BoundArgumentListenerCall::InvokeWithArguments>("InvokeWithArguments")
                .Field("m_Arguments", &BoundArgumentListenerCall::m_Arguments, kFieldPrivate | kFieldInitOnly);
        }

    private:
        Ref<ObjectArray> m_Arguments;
    };

    // The form every reference argument shares.
    using SharedBoundArgumentCall = BoundArgumentListenerCall<Ref<ScriptObject>>;
}
