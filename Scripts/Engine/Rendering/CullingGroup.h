#pragma once
// "TarvoEngine.CullingGroup": the script object over a native culling
// group, which reports visibility and distance changes of its bounding
// spheres through SendEvents. Dispose frees the native group; a group that
// reaches finalization undisposed logs the failure and is freed then.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    // One change of one sphere: its index and the state bytes before and
    // after.
    struct CullingGroupEvent
    {
        TARVO_STRUCT_NAMED(CullingGroupEvent, "CullingGroupEvent", "TarvoEngine", kEngineImage)
        int32_t m_Index = 0;
        uint8_t m_PrevState = 0;
        uint8_t m_ThisState = 0;
    };

    class CullingGroup : public ScriptObject
    {
        TARVO_CLASS_NAMED(CullingGroup, ScriptObject, "CullingGroup", "TarvoEngine", kEngineImage)
    public:
        // "CullingGroup+StateChanged": one event by value, no result.
        class StateChanged : public DelegateOf<StateChanged, void(CullingGroupEvent)>
        {
            TARVO_CLASS_NAMED(StateChanged, MulticastDelegate, "StateChanged", "", kEngineImage)
        };

        void Finalize() override
        {
            if (m_Ptr != 0)
                FinalizerFailure();
        }

        void Dispose();
        Ref<StateChanged> get_onStateChanged() { return m_OnStateChanged; }
        void set_onStateChanged(const Ref<StateChanged>& handler) { m_OnStateChanged = handler; }

        // Called by the native culling code with the address of count event
        // records; each goes to the delegate once, in order.
        static void SendEvents(const Ref<CullingGroup>& cullingGroup, intptr_t eventsPtr, int32_t count);

        void FinalizerFailure();

        // The native culling group; 0 when none.
        intptr_t m_Ptr = 0;
        Ref<StateChanged> m_OnStateChanged;
    };
}

class ScriptRegistration;

void RegisterCullingGroupScriptClasses(ScriptRegistration& r);
