/*
 * Sends an event record to the components of an object through typed calls. Dispatch gathers the
 * active receivers into a pooled list, calls them one by one and tells whether there were any;
 * DispatchUpHierarchy repeats this from the given object upward until one object has a receiver,
 * and FindReceiverObject makes the same search without calling anyone. The typed calls are
 * generated from the receiver list and check the record before the receiver sees it. The class
 * holds no state: its working lists are borrowed from SharedListPool and must not be read after
 * their release.
 */
#pragma once
// "TarvoUI.EventDispatch": the one way UI events reach their receivers. It
// finds the receivers of a kind on a game object (or its nearest receiving
// ancestor), keeps to the active ones and calls them in component order,
// logging what they raise.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/UI/Events/EventInfo.h"
#include "Scripts/UI/Events/EventReceivers.h"
#include "Scripts/UI/Events/SharedListPool.h"

namespace TarvoUI
{
    // A call of one receiver kind: the receiver and the event's record.
    template<class T>
    using ReceiverCall = void (*)(const Ref<T>& receiver, const Ref<BaseEventInfo>& eventInfo);

    namespace EventDispatchSupport
    {
        // The argument errors' messages.
        Ref<String> WrongRecordMessage(const ScriptClass* found, const ScriptClass* expected);
        Ref<String> WrongReceiverMessage(const ScriptClass* expected, const ScriptClass* found);
        void LogReceiverException(const Ref<::Exception>& exception);
        void LogWrongReceiver(const ScriptClass* expected, const ScriptClass* found);
        bool IsActiveReceiver(const Ref<TarvoEngine::Component>& component);
    }

    class EventDispatch : public ScriptObject
    {
        TARVO_CLASS_NAMED(EventDispatch, ScriptObject, "EventDispatch", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // Narrows a record to the type a receiver kind takes. A plain BaseEventInfo given where R
        // is PointerEventInfo makes the cast come back null, and the error then names both
        // classes, the found one first.
        template<class R>
        static Ref<R> CheckEventInfo(const Ref<BaseEventInfo>& eventInfo)
        {
            Ref<R> record = As<R>(eventInfo);
            if (record.IsNull())
            {
                // A missing record raises the null-reference error.
                const ScriptClass* found = eventInfo->GetClass();
                Raise(New<ArgumentException>(EventDispatchSupport::WrongRecordMessage(found, R::StaticClass())));
            }
            return record;
        }

// Makes one getter per receiver kind: the click row yields get_pointerClickCall(). The lambda
// captures nothing, which is what lets it convert to the plain function pointer ReceiverCall.
#define TARVO_UI_CALL(Interface, Operation, Record, call) \
        static ReceiverCall<Interface> get_##call() \
        { \
            return [](const Ref<Interface>& receiver, const Ref<BaseEventInfo>& eventInfo) { receiver->Operation(CheckedRecord<Record>(eventInfo)); }; \
        }
        // A new row in TARVO_UI_RECEIVERS declares the interface and adds its getter here, so the
        // two cannot drift apart.
        TARVO_UI_RECEIVERS(TARVO_UI_CALL)
#undef TARVO_UI_CALL

        template<class T>
        static bool ShouldSendTo(const Ref<TarvoEngine::Component>& component)
        {
            // The kind is tested first, so a component of another kind is rejected without asking
            // for its active state.
            if (As<T>(component).IsNull())
                return false;
            return EventDispatchSupport::IsActiveReceiver(component);
        }

        // Appends the object's active receivers of kind T, in component order.
        template<class T>
        static void CollectReceivers(const Ref<TarvoEngine::GameObject>& target, const Ref<List<Ref<TarvoEngine::Component>>>& results)
        {
            // Raised before a list is borrowed, so this error leaves no pooled list unreturned.
            if (results.IsNull())
                RaiseArgumentNullException("results");
            // An inactive object has no receivers, even if its components are enabled. The results
            // are left as they were, since this method only appends.
            if (target == nullptr || !target->get_activeInHierarchy())
                return;
            // The full component list needs a list of its own: the results may take only the
            // components that pass the filter.
            Ref<List<Ref<TarvoEngine::Component>>> components = SharedListPool<Ref<TarvoEngine::Component>>::Get();
            target->GetComponents<TarvoEngine::Component>(components);
            const int32_t count = components->get_Count();
            for (int32_t i = 0; i < count; ++i)
            {
                Ref<TarvoEngine::Component> component = components->get_Item(i);
                if (ShouldSendTo<T>(component))
                    results->Add(component);
            }
            SharedListPool<Ref<TarvoEngine::Component>>::Release(components);
        }

        // Applies the same filter as Dispatch but calls no receiver, so it can be used as a probe
        // without side effects on the event.
        template<class T>
        static bool CanReceive(const Ref<TarvoEngine::GameObject>& target)
        {
            Ref<List<Ref<TarvoEngine::Component>>> receivers = SharedListPool<Ref<TarvoEngine::Component>>::Get();
            CollectReceivers<T>(target, receivers);
            // The count is copied out before the release, after which the list belongs to the pool
            // again.
            const int32_t count = receivers->get_Count();
            SharedListPool<Ref<TarvoEngine::Component>>::Release(receivers);
            return count != 0;
        }

        // Returns true if the target had at least one active receiver, whether or not its call
        // succeeded: a receiver that raises still counts as having been reached. The receivers are
        // gathered before the first call, so a component that one of them adds or disables during
        // the dispatch does not change who is called.
        template<class T>
        static bool Dispatch(const Ref<TarvoEngine::GameObject>& target, const Ref<BaseEventInfo>& eventInfo, ReceiverCall<T> call)
        {
            Ref<List<Ref<TarvoEngine::Component>>> receivers = SharedListPool<Ref<TarvoEngine::Component>>::Get();
            CollectReceivers<T>(target, receivers);
            for (int32_t i = 0; i < receivers->get_Count(); ++i)
            {
                Ref<TarvoEngine::Component> component = receivers->get_Item(i);
                // The list holds components because the receiver interfaces share no C++ base, so
                // the interface has to be looked up again for the call.
                Ref<T> receiver = As<T>(component);
                if (receiver.IsNull())
                {
                    EventDispatchSupport::LogWrongReceiver(T::StaticClass(), component->GetClass());
                    continue;
                }
                // The try block sits inside the loop so that one failing receiver does not keep
                // the later ones from running. The record check runs inside the call, so a record
                // of the wrong type is also logged here and does not reach the caller.
                try
                {
                    call(receiver, eventInfo);
                }
                catch (::Exception* exception)
                {
                    HandledScriptException handled;
                    EventDispatchSupport::LogReceiverException(RefTo(exception));
                }
            }
            const int32_t count = receivers->get_Count();
            SharedListPool<Ref<TarvoEngine::Component>>::Release(receivers);
            return count > 0;
        }

        // The root's transform, then each parent up to the scene root.
        static void BuildParentChain(const Ref<TarvoEngine::GameObject>& root, const Ref<List<Ref<TarvoEngine::Transform>>>& chain);

        // Each call walks a chain list of its own, so a hierarchy dispatch
        // started from a receiver leaves the outer walk's chain intact.
        template<class T>
        static Ref<TarvoEngine::GameObject> DispatchUpHierarchy(const Ref<TarvoEngine::GameObject>& root, const Ref<BaseEventInfo>& eventInfo,
            ReceiverCall<T> call)
        {
            Ref<List<Ref<TarvoEngine::Transform>>> chain = SharedListPool<Ref<TarvoEngine::Transform>>::Get();
            BuildParentChain(root, chain);
            Ref<TarvoEngine::GameObject> handler;
            const int32_t count = chain->get_Count();
            // The walk ends at the first object that has an active receiver, even if that receiver
            // raised. With Leaf under Root and a receiver on Root only, index 0 gives false, index
            // 1 sets the handler, and Root is returned. If no object has one, the result is null.
            for (int32_t i = 0; i < count && handler.IsNull(); ++i)
            {
                Ref<TarvoEngine::GameObject> candidate = chain->get_Item(i)->get_gameObject();
                if (Dispatch<T>(candidate, eventInfo, call))
                    handler = candidate;
            }
            SharedListPool<Ref<TarvoEngine::Transform>>::Release(chain);
            return handler;
        }

        template<class T>
        static Ref<TarvoEngine::GameObject> FindReceiverObject(const Ref<TarvoEngine::GameObject>& root)
        {
            if (root == nullptr)
                return nullptr;
            // Follows the live parent links without a chain list, which is enough because no
            // receiver runs during this walk.
            for (Ref<TarvoEngine::Transform> t = root->get_transform(); t != nullptr; t = t->get_parent())
            {
                Ref<TarvoEngine::GameObject> candidate = t->get_gameObject();
                if (CanReceive<T>(candidate))
                    return candidate;
            }
            return nullptr;
        }

    private:
        // The record as the kind's type: pointer and move records are
        // checked, the base record's kinds take it unchanged.
        template<class Record>
        static Ref<Record> CheckedRecord(const Ref<BaseEventInfo>& eventInfo)
        {
            // Decided at compile time. The base record kinds skip the check, so a null record
            // reaches a select receiver as null, while a pointer call raises on it.
            if constexpr (std::is_same_v<Record, BaseEventInfo>)
                return eventInfo;
            else
                return CheckEventInfo<Record>(eventInfo);
        }
    };
}
