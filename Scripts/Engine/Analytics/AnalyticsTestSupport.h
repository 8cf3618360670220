/*
 * Replaces the natives with functions that write into one shared AnalyticsRecord, so tests can
 * check what would have been sent. Creating an event numbers it and opens an entry, the adds find
 * that entry through m_Ptr, and sending moves it from open to sent. EnsureAnalyticsRecorders has
 * to run before each test, because it also drops the kept handler and empties the record.
 */
#pragma once
// Tests of custom analytics events: recording natives under the analytics
// internal-call names. Events are numbered through their native pointer
// field; the parameters of each are kept as "key=kind:value" in add order.
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Analytics/Analytics.h"

namespace AnalyticsTests
{
    using TarvoEngine::Analytics::CustomEventData;
    using TarvoEngine::Analytics::TarvoAnalyticsHandler;

    struct RecordedEvent
    {
        std::string name;
        std::vector<std::string> parameters;
        // Sent by name alone, without parameters.
        bool nameOnly = false;
    };

    struct AnalyticsRecord
    {
        std::vector<RecordedEvent> sent;
        // Events created but not yet sent, keyed by the number in m_Ptr.
        std::map<intptr_t, RecordedEvent> open;
        // Raised before use, so the first event is 1 and 0 keeps its meaning of no event.
        intptr_t lastEvent = 0;
        // Counts creations, adds and sends. Destruction is left out, so a late finalizer does not
        // disturb a test that expects 0.
        int32_t nativeCalls = 0;
        // Without it the handler gets no analytics object.
        bool available = true;

        // Also makes analytics available again and restarts the event numbers at 1.
        void Clear() { *this = AnalyticsRecord(); }
    };

    inline AnalyticsRecord& Recorded()
    {
        static AnalyticsRecord s_Record;
        return s_Record;
    }

    // A null text gets its own marker, distinct from the plain word null that AddValue sends for a
    // null value.
    inline std::string RecorderUTF8(ScriptObject* text) { return text == nullptr ? "<null>" : Ref<String>::FromObject(text)->ToUTF8().c_str(); }

    inline void CreateEventRecord(ScriptObject* self, ScriptObject* name)
    {
        ++Recorded().nativeCalls;
        Ref<CustomEventData> data = Ref<CustomEventData>::FromObject(self);
        data->m_Ptr = ++Recorded().lastEvent;
        Recorded().open[data->m_Ptr] = RecordedEvent{ RecorderUTF8(name), {}, false };
    }

    // Clears the pointer but leaves the open entry in place until the record is cleared.
    inline void DestroyEventRecord(ScriptObject* self)
    {
        if (self != nullptr)
            Ref<CustomEventData>::FromObject(self)->m_Ptr = 0;
    }

    // False when the key is there already, as the native event answers.
    inline bool AddParameter(ScriptObject* self, ScriptObject* key, const std::string& kindAndValue)
    {
        ++Recorded().nativeCalls;
        // Throws std::out_of_range if the event was never created, was destroyed or has been sent.
        RecordedEvent& event = Recorded().open.at(Ref<CustomEventData>::FromObject(self)->m_Ptr);
        // The equals sign belongs to the prefix, so the key "int" does not match a stored
        // "integer=...".
        const std::string prefix = RecorderUTF8(key) + "=";
        for (const std::string& parameter : event.parameters)
            if (parameter.compare(0, prefix.size(), prefix) == 0)
                return false;
        event.parameters.push_back(prefix + kindAndValue);
        return true;
    }

    // Labels the value by its type. bool and char16_t are promoted to int by std::to_string, so
    // true is kept as "bool:1" and u'A' as "uint:65".
    template<class T>
    bool AddNumber(ScriptObject* self, ScriptObject* key, T value)
    {
        const char* kind = std::is_same_v<T, double> ? "double:" : (std::is_same_v<T, bool> ? "bool:" : (std::is_signed_v<T> ? "int:" : "uint:"));
        if constexpr (std::is_same_v<T, double>)
        {
            // Seventeen significant digits tell any two doubles apart, so 0.1 shows as
            // 0.10000000000000001. The longest such text has 24 characters and fits the buffer.
            char text[32];
            snprintf(text, sizeof(text), "%.17g", value);
            return AddParameter(self, key, std::string(kind) + text);
        }
        else
            return AddParameter(self, key, std::string(kind) + std::to_string(value));
    }

    inline bool AddStringRecord(ScriptObject* self, ScriptObject* key, ScriptObject* value) { return AddParameter(self, key, "string:" + RecorderUTF8(value)); }

    inline void CreateHandlerRecord(ScriptObject* self)
    {
        ++Recorded().nativeCalls;
        // Availability is read at creation; changing it later affects only handlers made
        // afterwards.
        Ref<TarvoAnalyticsHandler>::FromObject(self)->m_Ptr = Recorded().available ? 1 : 0;
    }

    inline void DestroyHandlerRecord(ScriptObject* self) { Ref<TarvoAnalyticsHandler>::FromObject(self)->m_Ptr = 0; }

    inline int32_t SendNameRecord(ScriptObject* self, ScriptObject* name)
    {
        ++Recorded().nativeCalls;
        // Without an analytics object the result is 1 and nothing is recorded, though the call has
        // been counted.
        if (Ref<TarvoAnalyticsHandler>::FromObject(self)->m_Ptr == 0)
            return 1;
        Recorded().sent.push_back(RecordedEvent{ RecorderUTF8(name), {}, true });
        return 0;
    }

    inline int32_t SendEventRecord(ScriptObject* self, ScriptObject* data)
    {
        ++Recorded().nativeCalls;
        if (Ref<TarvoAnalyticsHandler>::FromObject(self)->m_Ptr == 0)
            return 1;
        const intptr_t id = Ref<CustomEventData>::FromObject(data)->m_Ptr;
        // Copied before the erase below, which would otherwise destroy the entry. Sending the same
        // event twice throws here.
        Recorded().sent.push_back(Recorded().open.at(id));
        Recorded().open.erase(id);
        return 0;
    }

    // Puts the recorders in place of the engine's natives, once per process.
    inline void EnsureAnalyticsRecorders()
    {
        // The names carry no parameter lists, unlike the signatures in the wrappers. The &=
        // evaluates every call, so one failed override does not skip the rest.
        static const bool s_Registered = [] {
            const std::string event = "TarvoEngine.Analytics.CustomEventData::";
            const std::string handler = "TarvoEngine.Analytics.TarvoAnalyticsHandler::";
            bool ok = OverrideInternalCall((event + "InternalCreate").c_str(), &CreateEventRecord);
            ok &= OverrideInternalCall((event + "InternalDestroy").c_str(), &DestroyEventRecord);
            ok &= OverrideInternalCall((event + "AddString").c_str(), &AddStringRecord);
            ok &= OverrideInternalCall((event + "AddBool").c_str(), &AddNumber<bool>);
            ok &= OverrideInternalCall((event + "AddChar").c_str(), &AddNumber<char16_t>);
            ok &= OverrideInternalCall((event + "AddByte").c_str(), &AddNumber<uint8_t>);
            ok &= OverrideInternalCall((event + "AddSByte").c_str(), &AddNumber<int8_t>);
            ok &= OverrideInternalCall((event + "AddInt16").c_str(), &AddNumber<int16_t>);
            ok &= OverrideInternalCall((event + "AddUInt16").c_str(), &AddNumber<uint16_t>);
            ok &= OverrideInternalCall((event + "AddInt32").c_str(), &AddNumber<int32_t>);
            ok &= OverrideInternalCall((event + "AddUInt32").c_str(), &AddNumber<uint32_t>);
            ok &= OverrideInternalCall((event + "AddInt64").c_str(), &AddNumber<int64_t>);
            ok &= OverrideInternalCall((event + "AddUInt64").c_str(), &AddNumber<uint64_t>);
            ok &= OverrideInternalCall((event + "AddDouble").c_str(), &AddNumber<double>);
            ok &= OverrideInternalCall((handler + "InternalCreate").c_str(), &CreateHandlerRecord);
            ok &= OverrideInternalCall((handler + "InternalDestroy").c_str(), &DestroyHandlerRecord);
            ok &= OverrideInternalCall((handler + "SendCustomEventName").c_str(), &SendNameRecord);
            ok &= OverrideInternalCall((handler + "SendCustomEvent").c_str(), &SendEventRecord);
            return ok;
        }();
        // Runs on each call although registration happens once, so a failed registration shows in
        // every test that uses the recorders.
        EXPECT_TRUE(s_Registered);
        // A handler kept from an earlier test would carry that test's m_Ptr; dropping it makes the
        // next event create a new one.
        TarvoEngine::Analytics::Analytics::s_Handler = Ref<TarvoAnalyticsHandler>();
        Recorded().Clear();
    }
}
