#pragma once
// "TarvoEngine.Analytics.Analytics", "CustomEventData" and
// "TarvoAnalyticsHandler": the script side of custom analytics events. The
// two classes own a native object (a custom event, a reference on the
// analytics object) from construction to disposal or finalization. Their
// internal calls come with the analytics module; until it registers them
// they raise MissingMethodException.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/Collections/KeyValuePair.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine::Analytics
{
    // What an event carries: string keys and values of any kind, walked in
    // enumeration order (a Dictionary's insertion order).
    using EventParameters = Generic::IEnumerable<KeyValuePair<Ref<String>, Ref<ScriptObject>>>;

    class CustomEventData : public ScriptObject, public IDisposable
    {
        TARVO_CLASS_NAMED(CustomEventData, ScriptObject, "CustomEventData", "TarvoEngine.Analytics", kEngineImage, IDisposable)
    public:
        void Ctor(const Ref<String>& name) { InternalCreate(name); }
        void Finalize() override { InternalDestroy(); }
        void Dispose() override { InternalDestroy(); }

        // Adds every entry by the kind of its value; the adds' results are
        // not consulted. A value of no known kind raises ArgumentException.
        void Add(const Ref<EventParameters>& eventData);

        void InternalCreate(const Ref<String>& name);
        void InternalDestroy();
        bool AddString(const Ref<String>& key, const Ref<String>& value);
        bool AddBool(const Ref<String>& key, bool value);
        bool AddChar(const Ref<String>& key, char16_t value);
        bool AddByte(const Ref<String>& key, uint8_t value);
        bool AddSByte(const Ref<String>& key, int8_t value);
        bool AddInt16(const Ref<String>& key, int16_t value);
        bool AddUInt16(const Ref<String>& key, uint16_t value);
        bool AddInt32(const Ref<String>& key, int32_t value);
        bool AddUInt32(const Ref<String>& key, uint32_t value);
        bool AddInt64(const Ref<String>& key, int64_t value);
        bool AddUInt64(const Ref<String>& key, uint64_t value);
        bool AddDouble(const Ref<String>& key, double value);

        // The native custom event; null when there is none.
        intptr_t m_Ptr = 0;

    private:
        void AddValue(const Ref<String>& key, const Ref<ScriptObject>& value);
    };

    class TarvoAnalyticsHandler : public ScriptObject, public IDisposable
    {
        TARVO_CLASS_NAMED(TarvoAnalyticsHandler, ScriptObject, "TarvoAnalyticsHandler", "TarvoEngine.Analytics", kEngineImage, IDisposable)
    public:
        void Ctor() { InternalCreate(); }
        void Finalize() override { InternalDestroy(); }
        void Dispose() override { InternalDestroy(); }

        void InternalCreate();
        void InternalDestroy();
        int32_t SendCustomEventName(const Ref<String>& customEventName);
        int32_t SendCustomEvent(const Ref<CustomEventData>& eventData);

        // The analytics object; null when analytics is not available.
        intptr_t m_Ptr = 0;
    };

    class Analytics : public ScriptObject
    {
        TARVO_CLASS_NAMED(Analytics, ScriptObject, "Analytics", "TarvoEngine.Analytics", kEngineImage)
    public:
        // The analytics manager's result code; an empty or null name raises
        // ArgumentException before anything native is called, no parameters
        // send the name alone.
        static int32_t CustomEvent(const Ref<String>& customEventName, const Ref<EventParameters>& eventData);

        // Made on first use and kept.
        static inline StaticRef<TarvoAnalyticsHandler> s_Handler;
    };
}

void RegisterAnalyticsScriptClasses(ScriptRegistration& r);
