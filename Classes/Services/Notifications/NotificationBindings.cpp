/*
 * Connects the script classes for local and remote notifications to their native objects. A
 * registered function receives the script object, takes the native pointer out of its first field
 * and forwards to a LocalNotificationHandle or reads a RemoteNotificationRecord. InitWrapper fills
 * that field for local notifications, and the two Destroy functions free the native object and
 * null the field. Calls on a null object or after Destroy thus find no native object and answer
 * with a default or do nothing.
 */
#include "Classes/Services/Notifications/NotificationBindings.h"

#include "Classes/Services/Notifications/LocalNotificationHandle.h"
#include "Classes/Services/Notifications/RemoteNotificationRecord.h"
#include "Classes/Services/Notifications/UserInfoConversion.h"
#include "Platform/Host/HostCalendars.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    // The script object's native pointer, its one field.
    template<class T>
    T*& NativeOf(ScriptObject* self)
    {
        // Returns a reference to the field itself, so callers can also store or clear the pointer.
        // Nothing checks the type: T must be what was stored there, and the pointer must stay the
        // script class's first field. Callers rule out a null self beforehand.
        return *ScriptObjectFirstField<T*>(ToScriptingObject(self));
    }

    LocalNotificationHandle* HandleOf(ScriptObject* self)
    {
        return self != nullptr ? NativeOf<LocalNotificationHandle>(self) : nullptr;
    }

    const RemoteNotificationRecord* RecordOf(ScriptObject* self)
    {
        return self != nullptr ? NativeOf<RemoteNotificationRecord>(self) : nullptr;
    }

    ScriptObject* NewStringOrNull(const char* text)
    {
        // Null and empty stay distinct: an unset text gives a null string, while "" gives a string
        // object of length 0.
        return text != nullptr ? ToScriptObject(Scripting::NewString(text)) : nullptr;
    }

    ScriptObject* NewString(const core::string& text)
    {
        // The length is passed along, so it does not have to be found from a terminating zero.
        return ToScriptObject(Scripting::NewStringWithLength(text.c_str(), text.size()));
    }

    // The getter is a template argument, not a parameter, so each instantiation is a plain
    // function taking only the script object and can be registered by address. Without a handle
    // T{} answers 0, 0.0 or false.
    template<class T, T (LocalNotificationHandle::*Get)() const>
    T GetField(ScriptObject* self)
    {
        const LocalNotificationHandle* handle = HandleOf(self);
        return handle != nullptr ? (handle->*Get)() : T{};
    }

    // The counterpart of GetField; without a handle the value is dropped silently.
    template<class T, void (LocalNotificationHandle::*Set)(T)>
    void SetField(ScriptObject* self, T value)
    {
        if (LocalNotificationHandle* handle = HandleOf(self))
            (handle->*Set)(value);
    }

    template<const char* (LocalNotificationHandle::*Get)() const>
    ScriptObject* GetText(ScriptObject* self)
    {
        // A missing handle and a text that is not set look the same to the script: both give null.
        const LocalNotificationHandle* handle = HandleOf(self);
        return NewStringOrNull(handle != nullptr ? (handle->*Get)() : nullptr);
    }

    template<void (LocalNotificationHandle::*Set)(const char*)>
    void SetText(ScriptObject* self, ScriptObject* text)
    {
        LocalNotificationHandle* handle = HandleOf(self);
        if (handle == nullptr)
            return;
        // Null needs its own branch, because it means "no text" to the setter and must not turn
        // into an empty string. In the other branch the setter should treat the UTF-8 pointer as
        // good only for the length of the call.
        if (text == nullptr)
            (handle->*Set)(nullptr);
        else
            (handle->*Set)(Scripting::StringToUTF8(ToScriptingObject(text)).c_str());
    }

    ScriptObject* GetDefaultSoundName()
    {
        return NewStringOrNull(HostDefaultSoundName());
    }

    // Null without a notification; an empty Hashtable without user info.
    ScriptObject* GetLocalUserInfo(ScriptObject* self)
    {
        const LocalNotificationHandle* handle = HandleOf(self);
        // Two things can be missing here: the handle, after Destroy, or the notification inside
        // it, where the platform lacks the class.
        const HostLocalNotification* notification = handle != nullptr ? handle->GetNotification() : nullptr;
        if (notification == nullptr)
            return nullptr;
        // The table is converted from the native values on each call, so changes a script makes to
        // it reach the notification only through set_userInfo.
        return ToScriptObject(NativeToScriptDictionary(notification->hasUserInfo ? notification->userInfo : HostPlistValue::Dictionary()));
    }

    // A null dictionary clears the user info.
    void SetLocalUserInfo(ScriptObject* self, ScriptObject* dictionary)
    {
        LocalNotificationHandle* handle = HandleOf(self);
        HostLocalNotification* notification = handle != nullptr ? handle->GetNotification() : nullptr;
        if (notification == nullptr)
            return;
        // Converting comes before both writes because it raises a script exception on an
        // unsupported key or value. A refused dictionary then leaves the earlier user info as it
        // was.
        HostPlistValue userInfo = ScriptToNativeDictionary(ToScriptingObject(dictionary));
        // This flag decides what the getter shows; while it is false, userInfo is not read there.
        notification->hasUserInfo = dictionary != nullptr;
        notification->userInfo = userInfo;
    }

    void DestroyLocal(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // Taken by reference so that the null written below lands in the script object. A second
        // Destroy then releases null, which is ignored.
        LocalNotificationHandle*& handle = NativeOf<LocalNotificationHandle>(self);
        LocalNotificationHandle::Release(handle);
        handle = nullptr;
    }

    void InitWrapper(ScriptObject* self)
    {
        // The field gets a box even where the platform lacks the class, so the later calls find a
        // handle and rely on its own checks. The box belongs to the script object until Destroy.
        if (self != nullptr)
            NativeOf<LocalNotificationHandle>(self) = LocalNotificationHandle::Create();
    }

    ScriptObject* GetRemoteAlertBody(ScriptObject* self)
    {
        const RemoteNotificationRecord* record = RecordOf(self);
        // Remote texts are never null, unlike local ones: a missing record gives an empty string.
        return NewString(record != nullptr ? record->alertBody : core::string());
    }

    bool GetRemoteHasAction(ScriptObject* self)
    {
        const RemoteNotificationRecord* record = RecordOf(self);
        // The record keeps the flag as a number, and any value but 0 counts as true.
        return record != nullptr && record->hasAction != 0;
    }

    int32_t GetRemoteBadgeNumber(ScriptObject* self)
    {
        const RemoteNotificationRecord* record = RecordOf(self);
        return record != nullptr ? record->badgeNumber : 0;
    }

    ScriptObject* GetRemoteSoundName(ScriptObject* self)
    {
        const RemoteNotificationRecord* record = RecordOf(self);
        return NewString(record != nullptr ? record->soundName : core::string());
    }

    // An empty Hashtable without user info.
    ScriptObject* GetRemoteUserInfo(ScriptObject* self)
    {
        const RemoteNotificationRecord* record = RecordOf(self);
        const bool hasUserInfo = record != nullptr && record->hasUserInfo;
        // A missing record also gives an empty Hashtable here, where the local getter gives null.
        return ToScriptObject(NativeToScriptDictionary(hasUserInfo ? record->userInfo : HostPlistValue::Dictionary()));
    }

    void DestroyRemote(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        RemoteNotificationRecord*& record = NativeOf<RemoteNotificationRecord>(self);
        // The record must have been made with new, since the script object owns it and this is
        // where it is freed. Deleting null does nothing, so Destroy may be repeated.
        delete record;
        record = nullptr;
    }
}

// Each name must match the script method exactly, and the function's parameter and return types
// must fit that method's declaration.
void RegisterNotificationBindings()
{
    using Handle = LocalNotificationHandle;
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::GetFireDate", &GetField<double, &Handle::GetFireDate>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::SetFireDate", &SetField<double, &Handle::SetFireDate>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_timeZone", &GetText<&Handle::GetTimeZone>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_timeZone", &SetText<&Handle::SetTimeZone>);
    // The script's calendar units and calendar identifiers cross as int32_t. Only the calendar
    // index is checked on the native side; the interval is stored as given.
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_repeatInterval", &GetField<int32_t, &Handle::GetRepeatInterval>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_repeatInterval", &SetField<int32_t, &Handle::SetRepeatInterval>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_repeatCalendar", &GetField<int32_t, &Handle::GetRepeatCalendar>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_repeatCalendar", &SetField<int32_t, &Handle::SetRepeatCalendar>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_alertBody", &GetText<&Handle::GetAlertBody>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_alertBody", &SetText<&Handle::SetAlertBody>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_alertAction", &GetText<&Handle::GetAlertAction>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_alertAction", &SetText<&Handle::SetAlertAction>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_hasAction", &GetField<bool, &Handle::GetHasAction>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_hasAction", &SetField<bool, &Handle::SetHasAction>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_alertLaunchImage", &GetText<&Handle::GetAlertLaunchImage>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_alertLaunchImage", &SetText<&Handle::SetAlertLaunchImage>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_applicationIconBadgeNumber", &GetField<int32_t, &Handle::GetApplicationIconBadgeNumber>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_applicationIconBadgeNumber", &SetField<int32_t, &Handle::SetApplicationIconBadgeNumber>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_soundName", &GetText<&Handle::GetSoundName>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_soundName", &SetText<&Handle::SetSoundName>);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_defaultSoundName", &GetDefaultSoundName);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::get_userInfo", &GetLocalUserInfo);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::set_userInfo", &SetLocalUserInfo);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::Destroy", &DestroyLocal);
    RegisterInternalCall("TarvoEngine.iOS.LocalNotification::InitWrapper", &InitWrapper);
    // Remote notifications can only be read and destroyed, so there are no setters and no
    // InitWrapper among their calls.
    RegisterInternalCall("TarvoEngine.iOS.RemoteNotification::get_alertBody", &GetRemoteAlertBody);
    RegisterInternalCall("TarvoEngine.iOS.RemoteNotification::get_hasAction", &GetRemoteHasAction);
    RegisterInternalCall("TarvoEngine.iOS.RemoteNotification::get_applicationIconBadgeNumber", &GetRemoteBadgeNumber);
    RegisterInternalCall("TarvoEngine.iOS.RemoteNotification::get_soundName", &GetRemoteSoundName);
    RegisterInternalCall("TarvoEngine.iOS.RemoteNotification::get_userInfo", &GetRemoteUserInfo);
    RegisterInternalCall("TarvoEngine.iOS.RemoteNotification::Destroy", &DestroyRemote);
}
