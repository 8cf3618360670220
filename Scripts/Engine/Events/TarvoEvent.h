#pragma once
// "TarvoEngine.Events.TarvoEvent" and TarvoEvent<T0 ... T3>: events whose
// runtime listeners are TarvoAction delegates of the same parameter types.
// Each form registers itself on first use:
//
//   Ref<TarvoEvent<int32_t>> onScore = New<TarvoEvent<int32_t>>();
//   onScore->AddListener(TarvoAction<int32_t>::Bind<&Hud::ShowScore>(hud));
//   onScore->Invoke(10);
#include "Scripts/Engine/Events/TarvoEventBase.h"

namespace TarvoEngine::Events
{
    template<class... T>
    class TarvoEvent : public TarvoEventBase
    {
        TARVO_EVENT_FORM(TarvoEvent, TarvoEventBase, "TarvoEvent", T...)
    public:
        using Action = TarvoAction<T...>;
        using Call = DelegateListenerCall<T...>;
        static constexpr int32_t kParameterCount = static_cast<int32_t>(sizeof...(T));

        void Ctor() { invokeArray = ObjectArray::New(kParameterCount); }

        void AddListener(const Ref<Action>& action) { AddRuntimeCall(CreateCallForAction(action)); }
        void RemoveListener(const Ref<Action>& action)
            requires(kParameterCount > 0)
        {
            RemoveRuntimeCalls(action->get_Target(), TarvoEngineInternal::DelegateUtility::GetMethodOf(action));
        }
        // Every listener hears the arguments through the event's one argument
        // array: a listener that invokes the event again changes what the
        // rest of the outer invocation passes.
        void Invoke(T... args)
        {
            // Reaching this event checked the thread; each argument (a box
            // just made, or the object of a Ref) is stored as it is.
            [[maybe_unused]] ObjectArray* arguments = invokeArray.AccessOnCheckedThread();
            int32_t index = 0;
            (StoreArgument(*arguments, index++, args), ...);
            InvokeWithArguments(invokeArray);
        }

        Ref<MethodInfo> FindMethodForEventArguments(const Ref<String>& name, const Ref<ScriptObject>& target) override
        {
            const std::array<const ScriptClass*, sizeof...(T)> types = { ScriptTypeTraits<T>::Class()... };
            return FindCompatibleMethod(target, name, types.data(), kParameterCount);
        }
        Ref<ListenerCall> CreateCallForMethod(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method) override { return New<Call>(target, method); }
        static Ref<ListenerCall> CreateCallForAction(const Ref<Action>& action) { return New<Call>(action); }

        static void RegisterScriptMembers(ScriptClassBuilder<TarvoEvent>& b)
        {
            b.Serializable()
                .Field("invokeArray", &TarvoEvent::invokeArray, kFieldPrivate | kFieldInitOnly)
                .template Method<&TarvoEvent::FindMethodForEventArguments>("FindMethodForEventArguments", kMethodFamily)
                .template Method<&TarvoEvent::CreateCallForMethod>("CreateCallForMethod", kMethodFamily);
            if constexpr (kParameterCount <= 1)
            {
                b.template Method<&TarvoEvent::AddListener>("AddListener").template Method<&TarvoEvent::Invoke>("Invoke");
                b.template Method<&TarvoEvent::CreateCallForAction>("CreateCallForAction", kMethodPrivate);
            }
            if constexpr (kParameterCount == 1)
                b.template Method<&TarvoEvent::RemoveListener>("RemoveListener");
        }

    private:
        template<class U>
        static void StoreArgument(ObjectArray& arguments, int32_t index, const U& value)
        {
            if constexpr (ScriptTypeTraits<U>::kIsReference)
                arguments.SetObjectAt(index, AsStoredObject(value));
            else
                arguments.SetNewObjectAt(index, AsStoredObject(value));
        }

        Ref<ObjectArray> invokeArray;
    };
}
