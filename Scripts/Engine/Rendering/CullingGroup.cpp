/*
 * Connects the script culling group to its native counterpart: disposal and finalizer failure go
 * out through internal calls, and state changes come in through SendEvents. Incoming records are
 * passed to the one delegate stored on the group.
 */
#include "Scripts/Engine/Rendering/CullingGroup.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void CullingGroup::Dispose()
    {
        static ICall<void(Ref<CullingGroup>)> s_Call{ "TarvoEngine.CullingGroup::Dispose()" };
        s_Call(this);
    }

    // Reached from Finalize when m_Ptr is still non-zero.
    void CullingGroup::FinalizerFailure()
    {
        static ICall<void(Ref<CullingGroup>)> s_Call{ "TarvoEngine.CullingGroup::FinalizerFailure()" };
        s_Call(this);
    }

    void CullingGroup::SendEvents(const Ref<CullingGroup>& cullingGroup, intptr_t eventsPtr, int32_t count)
    {
        // Held in a local, so a handler that replaces onStateChanged during the loop affects the
        // next batch, not this one.
        const Ref<StateChanged> handler = cullingGroup->m_OnStateChanged;
        if (handler.IsNull())
            return;
        // The records are read in place, so the memory must stay valid until the last handler
        // returns, and their layout must match CullingGroupEvent.
        const CullingGroupEvent* events = reinterpret_cast<const CullingGroupEvent*>(eventsPtr);
        for (int32_t i = 0; i < count; ++i)
            handler->Invoke(events[i]);
    }
}

void RegisterCullingGroupScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<CullingGroupEvent>("TarvoEngine", "CullingGroupEvent")
        .Field("m_Index", &CullingGroupEvent::m_Index, kFieldPrivate)
        .Field("m_PrevState", &CullingGroupEvent::m_PrevState, kFieldPrivate)
        .Field("m_ThisState", &CullingGroupEvent::m_ThisState, kFieldPrivate);
    // Both fields are marked not serialized: a native address and a delegate mean something only
    // in the running process.
    r.Class<CullingGroup>("TarvoEngine", "CullingGroup")
        .Field("m_Ptr", &CullingGroup::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Field("m_OnStateChanged", &CullingGroup::m_OnStateChanged, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(CullingGroup, Dispose)
        .TARVO_METHOD(CullingGroup, get_onStateChanged)
        .TARVO_METHOD(CullingGroup, set_onStateChanged)
        .TARVO_METHOD(CullingGroup, SendEvents)
        .TARVO_METHOD(CullingGroup, FinalizerFailure);
    ScriptClassBuilder<CullingGroup::StateChanged> stateChanged = r.Class<CullingGroup::StateChanged>("", "StateChanged");
    stateChanged.Parent<MulticastDelegate>().DeclaredIn<CullingGroup>();
    CullingGroup::StateChanged::RegisterScriptMembers(stateChanged);
}
