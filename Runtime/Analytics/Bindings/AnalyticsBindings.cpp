#include "Runtime/Analytics/Bindings/AnalyticsBindings.h"

#include <cstdint>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Analytics/Manager/TarvoAnalyticsManager.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Scripts/Engine/Analytics/Analytics.h"

namespace
{
using TarvoEngine::Analytics::TarvoAnalytics;
using TarvoEngine::Analytics::UserCustomEvent;

using TarvoEngine::Analytics::CustomEventData;
using TarvoEngine::Analytics::TarvoAnalyticsHandler;

// The script objects' native pointers (their m_Ptr).
template<class T, class ScriptClass>
T* NativeOf(ScriptObject* self)
{
    return reinterpret_cast<T*>(static_cast<ScriptClass*>(self)->m_Ptr);
}
template<class ScriptClass>
void SetNative(ScriptObject* self, void* native)
{
    static_cast<ScriptClass*>(self)->m_Ptr = reinterpret_cast<intptr_t>(native);
}

core::string TextOf(ScriptObject* text) { return Scripting::StringToUTF8(ToScriptingObject(text)); }

void CreateEvent(ScriptObject* self, ScriptObject* name)
{
    if (self != nullptr)
        SetNative<CustomEventData>(self, NewWithLabel<UserCustomEvent>(kMemDefault, TextOf(name)));
}

void DestroyEvent(ScriptObject* self)
{
    if (self == nullptr)
        return;
    UserCustomEvent* event = NativeOf<UserCustomEvent, CustomEventData>(self);
    SetNative<CustomEventData>(self, nullptr);
    if (event != nullptr)
        DeleteWithLabel(event, kMemDefault);
}

UserCustomEvent& LiveEvent(ScriptObject* self)
{
    UserCustomEvent* event = self != nullptr ? NativeOf<UserCustomEvent, CustomEventData>(self) : nullptr;
    if (event == nullptr)
        Scripting::RaiseNullException("UserCustomEvent has already been destroyed");
    return *event;
}

bool AddString(ScriptObject* self, ScriptObject* key, ScriptObject* value) { return LiveEvent(self).AddString(TextOf(key), TextOf(value)); }
bool AddBool(ScriptObject* self, ScriptObject* key, bool value) { return LiveEvent(self).AddBool(TextOf(key), value); }
template<class Value>
bool AddSigned32(ScriptObject* self, ScriptObject* key, Value value)
{
    return LiveEvent(self).AddInt32(TextOf(key), static_cast<int32_t>(value));
}
bool AddUInt32(ScriptObject* self, ScriptObject* key, uint32_t value) { return LiveEvent(self).AddUInt32(TextOf(key), value); }
// Both 64-bit kinds are stored signed: an unsigned value above the signed
// range keeps its bits and reads as negative.
template<class Value>
bool AddSigned64(ScriptObject* self, ScriptObject* key, Value value)
{
    return LiveEvent(self).AddInt64(TextOf(key), static_cast<int64_t>(value));
}
bool AddDouble(ScriptObject* self, ScriptObject* key, double value) { return LiveEvent(self).AddDouble(TextOf(key), value); }

void CreateHandler(ScriptObject* self)
{
    if (self == nullptr)
        return;
    TarvoAnalytics* analytics = nullptr;
    if (TarvoAnalyticsManager* manager = GetTarvoAnalyticsManager())
    {
        analytics = manager->GetAnalytics();
        analytics->AddRef();
    }
    SetNative<TarvoAnalyticsHandler>(self, analytics);
}

void DestroyHandler(ScriptObject* self)
{
    if (self == nullptr)
        return;
    TarvoAnalytics* analytics = NativeOf<TarvoAnalytics, TarvoAnalyticsHandler>(self);
    SetNative<TarvoAnalyticsHandler>(self, nullptr);
    if (analytics != nullptr)
        analytics->Release();
}

TarvoAnalytics* HandlerAnalytics(ScriptObject* self) { return self != nullptr ? NativeOf<TarvoAnalytics, TarvoAnalyticsHandler>(self) : nullptr; }

int32_t SendEventName(ScriptObject* self, ScriptObject* name)
{
    if (name == nullptr)
        Scripting::RaiseNullException("customEventName is null");
    TarvoAnalytics* analytics = HandlerAnalytics(self);
    return analytics != nullptr ? analytics->SendCustomEventName(TextOf(name)) : TarvoEngine::Analytics::kAnalyticsResultNotInitialized;
}

int32_t SendEvent(ScriptObject* self, ScriptObject* data)
{
    UserCustomEvent* event = data != nullptr ? NativeOf<UserCustomEvent, CustomEventData>(data) : nullptr;
    if (event == nullptr)
        Scripting::RaiseNullException("UserCustomEvent is null");
    TarvoAnalytics* analytics = HandlerAnalytics(self);
    return analytics != nullptr ? analytics->SendCustomEvent(*event) : TarvoEngine::Analytics::kAnalyticsResultNotInitialized;
}
} // namespace

void RegisterAnalyticsBindings()
{
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::InternalCreate", &CreateEvent);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::InternalDestroy", &DestroyEvent);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddString", &AddString);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddBool", &AddBool);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddChar", &AddSigned32<char16_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddByte", &AddSigned32<uint8_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddSByte", &AddSigned32<int8_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddInt16", &AddSigned32<int16_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddUInt16", &AddSigned32<uint16_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddInt32", &AddSigned32<int32_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddUInt32", &AddUInt32);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddInt64", &AddSigned64<int64_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddUInt64", &AddSigned64<uint64_t>);
    RegisterInternalCall("TarvoEngine.Analytics.CustomEventData::AddDouble", &AddDouble);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::InternalCreate", &CreateHandler);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::InternalDestroy", &DestroyHandler);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::SendCustomEventName", &SendEventName);
    RegisterInternalCall("TarvoEngine.Analytics.TarvoAnalyticsHandler::SendCustomEvent", &SendEvent);
}
