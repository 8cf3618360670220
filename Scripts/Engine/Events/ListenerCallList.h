#pragma once
// The calls of one event: those built from its serialized listeners, those
// added at run time, and the snapshot an invocation runs, rebuilt only after
// either list changed.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Events/ListenerCall.h"

namespace TarvoEngine::Events
{
    class ListenerCallList : public ScriptObject
    {
        TARVO_CLASS_NAMED(ListenerCallList, ScriptObject, "ListenerCallList", kEventsNamespace, kEngineImage)
    public:
        using Calls = List<Ref<ListenerCall>>;

        void Ctor();
        void AddSerializedCall(const Ref<ListenerCall>& call);
        void AddRuntimeCall(const Ref<ListenerCall>& call);
        // Removes every runtime call that runs method on that very target;
        // serialized calls stay.
        void RemoveRuntimeCalls(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method);
        void ClearSerializedCalls();
        // Serialized calls, then runtime calls, each in the order added. A
        // call added or removed meanwhile counts from the next invocation; an
        // exception ends the invocation.
        void InvokeAll(const Ref<ObjectArray>& args);

        Ref<Calls> serializedCalls;
        Ref<Calls> runtimeCalls;
        Ref<Calls> executionSnapshot;
        bool needsUpdate = true;
    };
}
