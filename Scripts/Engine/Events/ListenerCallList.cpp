/*
 * Edits change one of the two source lists and raise needsUpdate, while the snapshot that
 * InvokeAll walks stays untouched until an invocation calls RebuildSnapshot.
 */
#include "Scripts/Engine/Events/ListenerCallList.h"

namespace TarvoEngine::Events
{
    void ListenerCallList::Ctor()
    {
        serializedCalls = New<Calls>();
        runtimeCalls = New<Calls>();
        executionSnapshot = New<Calls>();
    }

    void ListenerCallList::AddSerializedCall(const Ref<ListenerCall>& call)
    {
        serializedCalls->Add(call);
        needsUpdate = true;
    }

    void ListenerCallList::AddRuntimeCall(const Ref<ListenerCall>& call)
    {
        runtimeCalls->Add(call);
        needsUpdate = true;
    }

    void ListenerCallList::RemoveRuntimeCalls(const Ref<ScriptObject>& target, const Ref<MethodInfo>& method)
    {
        Ref<Calls> matching = New<Calls>();
        for (int32_t i = 0; i < runtimeCalls->get_Count(); ++i)
            if (runtimeCalls->get_Item(i)->Matches(target, method))
                matching->Add(runtimeCalls->get_Item(i));
        runtimeCalls->RemoveWhere([&matching](const Ref<ListenerCall>& call) { return matching->Contains(call); });
        needsUpdate = true;
    }

    void ListenerCallList::ClearSerializedCalls()
    {
        serializedCalls->Clear();
        needsUpdate = true;
    }

    void ListenerCallList::RebuildSnapshot()
    {
        // The list is refilled in place because an outer InvokeAll may be holding a reference to
        // it. After a nested rebuild that loop goes on at its own index, now in the new contents,
        // so executionSnapshot must not be pointed at another list here.
        executionSnapshot->Clear();
        executionSnapshot->AddRange(serializedCalls);
        executionSnapshot->AddRange(runtimeCalls);
        needsUpdate = false;
    }
}
