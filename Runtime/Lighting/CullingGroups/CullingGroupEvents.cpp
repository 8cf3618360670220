/*
 * Turns the difference between a group's current and last reported states into event records and
 * passes them to the script side in two calls. Collecting an event also marks it as reported, so
 * the second pass picks up only what the first left over.
 */
#include "Runtime/Lighting/CullingGroups/CullingGroupEvents.h"

#include <algorithm>
#include "Runtime/Lighting/CullingGroups/CullingGroup.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"

namespace
{
    void InvokeSendEvents(const CullingGroup& group, dynamic_array<CullingGroupEventRecord>& events)
    {
        const ScriptMethodInfo* method = GetEngineScriptClasses().Method(kEngineScript_CullingGroup_SendEvents);
        if (method == nullptr)
            return;
        ScriptInvocation invocation(method);
        invocation.AddObject(group.scriptObject.GetTarget());
        // The script side gets a raw pointer to the caller's temporary buffer, which is freed when
        // SendCullingGroupEvents returns.
        invocation.AddIntPtr(events.data());
        invocation.AddInt(static_cast<int32_t>(events.size()));
        invocation.Invoke();
    }
}

void CollectCullingGroupEvents(CullingGroup& group, bool visibleOnly, dynamic_array<CullingGroupEventRecord>& events)
{
    const int32_t count = group.GetCulledSphereCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const uint8_t current = group.states[i];
        const uint8_t previous = group.previousStates[i];
        // A change skipped by the visible pass leaves previousStates untouched, which is how the
        // second pass finds it again.
        if (current == previous || (visibleOnly && (current & kCullingGroupVisible) == 0))
            continue;
        events.push_back(CullingGroupEventRecord{ i, previous, current, {} });
        group.previousStates[i] = current;
    }
}

void SendCullingGroupEvents(CullingGroup& group)
{
    dynamic_array<CullingGroupEventRecord> events(kMemTempAlloc);
    CollectCullingGroupEvents(group, true, events);
    InvokeSendEvents(group, events);
    // The delegate may have disposed of its own group.
    const CullingGroupRegistry* registry = GetCullingGroupRegistry();
    // Only the address is compared, because the group may already be freed; nothing of it may be
    // read before this check.
    if (registry == nullptr || std::find(registry->begin(), registry->end(), &group) == registry->end())
        return;
    events.clear();
    CollectCullingGroupEvents(group, false, events);
    InvokeSendEvents(group, events);
}
