#pragma once
// "TarvoEngine.Events.TarvoEventBase": a serializable list of listeners that
// an invocation calls, serialized listeners first, then runtime ones, each
// in the order they were added. Serialized listeners become calls at the
// first invocation after construction or after the serializer filled the
// event again.
#include "Scripts/Engine/Events/ListenerCallList.h"
#include "Scripts/Engine/Events/SerializedListener.h"

namespace TarvoEngine::Events
{
    class TarvoEventBase : public ScriptObject, public ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(TarvoEventBase, ScriptObject, "TarvoEventBase", kEventsNamespace, kEngineImage, ISerializationCallbackReceiver)
    public:
        void Ctor();

        // The method of target named name that takes the event's arguments.
        virtual Ref<MethodInfo> FindMethodForEventArguments(const Ref<String>& name, const Ref<ScriptObject>& target) = 0;
        // A call of the event's parameter types running method on target.
        virtual Ref<ListenerCall> CreateCallForMethod(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method) = 0;

        void AddRuntimeCall(const Ref<ListenerCall>& call) { callList->AddRuntimeCall(call); }
        void RemoveRuntimeCalls(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method) { callList->RemoveRuntimeCalls(target, method); }
        // Inline: every invocation of every event comes through here.
        void InvokeWithArguments(const Ref<ObjectArray>& args)
        {
            if (stale)
                RebuildSerializedCallsIfStale();
            // Reaching this event checked the thread.
            callList.AccessOnCheckedThread()->InvokeAll(args);
        }
        void RebuildSerializedCallsIfStale();
        void MarkSerializedCallsStale();

        void OnBeforeSerialize() override {}
        void OnAfterDeserialize() override;

        Ref<MethodInfo> ResolveListenerMethod(const Ref<SerializedListener>& entry);
        // Mode 0 asks the event; 1 looks for no parameter, 2 for one of
        // objectType (the engine Object class when null), 3 to 6 for int32,
        // float, string and bool; other modes find nothing.
        Ref<MethodInfo> ResolveMethodForMode(const Ref<String>& name, const Ref<ScriptObject>& target, ListenerArgumentMode mode, const ScriptClass* objectType);
        // An instance method of target's class or of a base below the root
        // object class whose parameters take types, where a parameter and its
        // type are both primitive or both not; the most derived class wins.
        static Ref<MethodInfo> FindCompatibleMethod(const Ref<ScriptObject>& target, const Ref<String>& name, const ScriptClass* const* types, int32_t count);

        // The default text of an object, a space, and the event's type name.
        Ref<String> ToString();

        Ref<ListenerCallList> callList;
        Ref<SerializedListenerGroup> m_SerializedListeners;
        Ref<String> m_EventTypeName;
        bool stale = true;

    private:
        void SetEventTypeName();
    };
}
