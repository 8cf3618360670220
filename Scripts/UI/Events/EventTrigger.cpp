/*
 * Creates the entry list on first use and, for each event, walks it to invoke the callbacks stored
 * for that kind.
 */
#include "Scripts/UI/Events/EventTrigger.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"

namespace TarvoUI
{
    void EventTriggerEntry::Ctor()
    {
        // Made here so listeners can be added right after New.
        callback = New<EventTriggerCallback>();
    }

    Ref<List<Ref<EventTriggerEntry>>> EventTrigger::get_triggers()
    {
        if (m_Triggers.IsNull())
            m_Triggers = New<List<Ref<EventTriggerEntry>>>();
        return m_Triggers;
    }

    void EventTrigger::Execute(EventTriggerKind kind, const Ref<BaseEventInfo>& eventInfo)
    {
        Ref<List<Ref<EventTriggerEntry>>> triggers = get_triggers();
        // Read once, so callbacks that append cannot lengthen this loop.
        const int32_t count = triggers->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<EventTriggerEntry> entry = triggers->get_Item(i);
            if (entry->eventID == kind && entry->callback != nullptr)
                entry->callback->Invoke(eventInfo);
        }
    }
}
