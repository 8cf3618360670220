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
        // exception ends the invocation. Inline: every invocation of every
        // event walks its calls in the event's own frame.
        void InvokeAll(const Ref<ObjectArray>& args)
        {
            if (needsUpdate)
                RebuildSnapshot();
            // The snapshot list is set once, at construction, so it is
            // reached once. Its count is read again at every step: a nested
            // invocation may have rebuilt the snapshot in place. Each call is
            // reached as its object (no Ref made for it); this method's own
            // object checked the thread. The step test compares as the index
            // check of GetObjectAt does (a count is never negative), so that
            // the one test serves both.
            const Calls& snapshot = *executionSnapshot.AccessOnCheckedThread();
            for (int32_t i = 0; static_cast<uint32_t>(i) < static_cast<uint32_t>(snapshot.GetCount()); ++i)
            {
                ScriptObject* call = snapshot.GetObjectAt(i);
                if (call == nullptr)
                    RaiseNullReferenceException();
                static_cast<ListenerCall*>(call)->InvokeWithArguments(args);
            }
        }

        Ref<Calls> serializedCalls;
        Ref<Calls> runtimeCalls;
        Ref<Calls> executionSnapshot;
        bool needsUpdate = true;

    private:
        // The snapshot again: the serialized calls, then the runtime calls.
        void RebuildSnapshot();
    };
}
