#pragma once
// "TarvoEngine.Analytics.AnalyticsTracker": a component that sends one
// custom analytics event, its parameters read from other objects, at a
// chosen message of its life or when told to.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Scripts/Engine/Analytics/TrackedValue.h"

namespace TarvoEngine::Analytics
{
    class AnalyticsTracker : public MonoBehaviour
    {
        TARVO_CLASS_NAMED(AnalyticsTracker, MonoBehaviour, "AnalyticsTracker", "TarvoEngine.Analytics", kEngineImage)
    public:
        using Parameters = Dictionary<Ref<String>, Ref<ScriptObject>>;

        // When to send: never by itself, or at the message of that number.
        enum Trigger : int32_t
        {
            kTriggerOnRequest = 0,
            kTriggerAwake = 1,
            kTriggerStart = 2,
            kTriggerOnEnable = 3,
            kTriggerOnDisable = 4,
            kTriggerOnApplicationQuit = 5,
            kTriggerOnDestroy = 6
        };

        void Ctor();

        Ref<String> get_eventName() const { return eventName; }
        void set_eventName(const Ref<String>& value) { eventName = value; }
        Ref<TrackedValueList> get_trackedValues() const { return trackedValues; }
        void set_trackedValues(const Ref<TrackedValueList>& value) { trackedValues = value; }

        void Awake() { SendAt(kTriggerAwake); }
        void Start() { SendAt(kTriggerStart); }
        void OnEnable() { SendAt(kTriggerOnEnable); }
        void OnDisable() { SendAt(kTriggerOnDisable); }
        void OnApplicationQuit() { SendAt(kTriggerOnApplicationQuit); }
        void OnDestroy() { SendAt(kTriggerOnDestroy); }

        // Builds the parameters and sends, whatever the trigger.
        void TriggerEvent();
        // Sends the parameters as they are.
        void SendEvent();

        Ref<String> eventName;
        Ref<Parameters> parameters;
        // The names' hash the parameters were last built from.
        int32_t parametersHash = 0;
        Ref<TrackedValueList> trackedValues;
        int32_t trigger = kTriggerOnRequest;

    private:
        void SendAt(Trigger message);
        // Empties the parameters when the names changed, then stores the text
        // of every value whose target is alive (or that is static).
        void BuildParameters();
    };
}

void RegisterAnalyticsTrackerScriptClasses(ScriptRegistration& r);
