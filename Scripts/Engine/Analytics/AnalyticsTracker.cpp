/*
 * Gathers the tracked values as text and sends them as one custom event. A message of the
 * component's life goes through SendAt, which calls TriggerEvent when it matches the chosen
 * trigger; TriggerEvent builds the parameters and then sends. The dictionary is kept between
 * sends, so SendEvent alone repeats the last built values.
 */
#include "Scripts/Engine/Analytics/AnalyticsTracker.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Analytics/Analytics.h"

namespace TarvoEngine::Analytics
{
    void AnalyticsTracker::Ctor()
    {
        parameters = New<Parameters>();
        trackedValues = New<TrackedValueList>();
    }

    void AnalyticsTracker::SendAt(Trigger message)
    {
        if (trigger == message)
            TriggerEvent();
    }

    void AnalyticsTracker::TriggerEvent()
    {
        BuildParameters();
        SendEvent();
    }

    // The result code of the send is dropped.
    void AnalyticsTracker::SendEvent() { Analytics::CustomEvent(eventName, parameters); }

    void AnalyticsTracker::BuildParameters()
    {
        const int32_t hash = trackedValues->GetHashCode();
        // Clearing removes entries under names no longer tracked. With an equal hash the entries
        // stay and are overwritten below.
        if (hash != parametersHash)
            parameters->Clear();
        parametersHash = hash;
        for (const Ref<TrackedValue>& tracked : trackedValues->list)
        {
            // A skipped value keeps the entry it had from an earlier build, unless the dictionary
            // was just cleared.
            if (!Object::op_Implicit(tracked->target) && !tracked->isStatic)
                continue;
            const Ref<ScriptObject> value = tracked->GetValue();
            // Raising here also stops TriggerEvent before it sends.
            if (value.IsNull())
                RaiseNullReferenceException();
            // Replaces an existing entry, so repeated builds do not collide on a name.
            parameters->set_Item(tracked->name, ObjectToString(value));
        }
    }
}

void RegisterAnalyticsTrackerScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::Analytics;
    RegisterTrackedValueScriptClasses(r);
    r.Class<AnalyticsTracker>("TarvoEngine.Analytics", "AnalyticsTracker")
        .Attributes(TarvoEngine::AttributeArguments<TarvoEngine::ComponentMenuAttribute>("Analytics/AnalyticsTracker"))
        .Field("eventName", &AnalyticsTracker::eventName, kFieldPrivate, SerializeField{})
        .Field("parameters", &AnalyticsTracker::parameters, kFieldPrivate | kFieldNotSerialized)
        .Field("parametersHash", &AnalyticsTracker::parametersHash, kFieldPrivate | kFieldNotSerialized)
        .Field("trackedValues", &AnalyticsTracker::trackedValues, kFieldPrivate, SerializeField{})
        .Field("trigger", &AnalyticsTracker::trigger, kFieldPrivate, SerializeField{})
        .MessageMethods()
        .TARVO_METHOD(AnalyticsTracker, get_eventName)
        .TARVO_METHOD(AnalyticsTracker, set_eventName)
        .TARVO_METHOD(AnalyticsTracker, get_trackedValues)
        .TARVO_METHOD(AnalyticsTracker, set_trackedValues)
        .TARVO_METHOD(AnalyticsTracker, TriggerEvent)
        .TARVO_METHOD(AnalyticsTracker, SendEvent);
}
