/*
 * Keeps a native record of a script custom event's name and keys, reached through the script
 * object's first field. CreateEvent stores the record there, the typed adds all go through
 * AddParameter, and DestroyEvent deletes it and clears the field. The send calls read that same
 * field only to tell a live event from a destroyed one, then answer with the fixed result. The
 * registration function at the end ties each script method name to its native function.
 */
#include "Runtime/Scripting/Bindings/AnalyticsBindings.h"

#include <cstdint>
#include <set>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    // The send result without an analytics object.
    constexpr int32_t kNotInitialized = 1;

    // A custom event: its name and the keys added, each once.
    struct UserCustomEvent
    {
        explicit UserCustomEvent(const core::string& eventName) : name(eventName) {}

        // False when the key is there already.
        bool Add(const core::string& key) { return keys.insert(key).second; }

        core::string name;
        // Holds keys alone, whatever the type of their values, so one name cannot be used for both
        // a number and a string.
        std::set<core::string, std::less<core::string>, stl_allocator<core::string, kMemSTL>> keys;
    };

    // The script object's native pointer, its one field.
    template<class T>
    T*& NativeOf(ScriptObject* self)
    {
        // The result refers to the field itself, so callers can assign through it. T is not
        // checked against what was stored, and self must not be null.
        return *ScriptObjectFirstField<T*>(ToScriptingObject(self));
    }

    // The script object's field owns the new event until DestroyEvent deletes it, under the same
    // memory label.
    void CreateEvent(ScriptObject* self, ScriptObject* name)
    {
        if (self != nullptr)
            NativeOf<UserCustomEvent>(self) = NewWithLabel<UserCustomEvent>(kMemDefault, Scripting::StringToUTF8(ToScriptingObject(name)));
    }

    void DestroyEvent(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // Taken by reference so that the field itself is cleared after the delete; a later add or
        // send then finds null and raises instead of reading freed memory.
        UserCustomEvent*& event = NativeOf<UserCustomEvent>(self);
        DeleteWithLabel(event, kMemDefault);
        event = nullptr;
    }

    // A null receiver and a destroyed event raise the same error. The raise must not return,
    // because event is used right after it.
    bool AddParameter(ScriptObject* self, ScriptObject* key)
    {
        UserCustomEvent* event = self != nullptr ? NativeOf<UserCustomEvent>(self) : nullptr;
        if (event == nullptr)
            Scripting::RaiseNullException("UserCustomEvent has already been destroyed");
        return event->Add(Scripting::StringToUTF8(ToScriptingObject(key)));
    }

    // One instantiation per value type gives each script method a matching native signature; the
    // value itself is dropped. After an int32 "xp" of 10, a string "xp" answers false, because
    // only the key counts.
    template<class Value>
    bool AddValue(ScriptObject* self, ScriptObject* key, Value)
    {
        return AddParameter(self, key);
    }

    // No analytics manager: the handler keeps no analytics object.
    void CreateHandler(ScriptObject* self)
    {
        if (self != nullptr)
            NativeOf<void>(self) = nullptr;
    }

    // Nothing to free, since CreateHandler stored null.
    void DestroyHandler(ScriptObject*) {}

    int32_t SendEventName(ScriptObject*, ScriptObject* name)
    {
        if (name == nullptr)
            Scripting::RaiseNullException("customEventName is null");
        return kNotInitialized;
    }

    int32_t SendEvent(ScriptObject*, ScriptObject* data)
    {
        // The null test comes first, as NativeOf would otherwise read a field of a null object.
        if (data == nullptr || NativeOf<UserCustomEvent>(data) == nullptr)
            Scripting::RaiseNullException("UserCustomEvent is null");
        return kNotInitialized;
    }
}

// The type in angle brackets has to agree with the value parameter of the script method named
// beside it.
void RegisterAnalyticsBindings()
{
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::InternalCreate", &CreateEvent);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::InternalDestroy", &DestroyEvent);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddString", &AddValue<ScriptObject*>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddBool", &AddValue<bool>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddChar", &AddValue<char16_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddByte", &AddValue<uint8_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddSByte", &AddValue<int8_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddInt16", &AddValue<int16_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddUInt16", &AddValue<uint16_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddInt32", &AddValue<int32_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddUInt32", &AddValue<uint32_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddInt64", &AddValue<int64_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddUInt64", &AddValue<uint64_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddDouble", &AddValue<double>);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::InternalCreate", &CreateHandler);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::InternalDestroy", &DestroyHandler);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::SendCustomEventName", &SendEventName);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::SendCustomEvent", &SendEvent);
}
