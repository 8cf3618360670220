/*
 * Parse walks the payload's pairs once: ReadAps fills the record's fields from the "aps"
 * dictionary, and the remaining pairs are copied into the user info. A field whose key is absent
 * keeps its default.
 */
#include "Classes/Services/Notifications/RemoteNotificationRecord.h"
#include <cstring>

static void ReadAps(const HostPlistValue& aps, RemoteNotificationRecord& record)
{
    if (const HostPlistValue* alert = aps.Find("alert"))
    {
        if (alert->kind == kHostPlistDictionary)
        {
            const HostPlistValue* body = alert->Find("body");
            // The body and "show-view" are read independently, so a dictionary without a usable
            // body can still turn the action off.
            if (body != nullptr && body->kind == kHostPlistString)
                record.alertBody = body->text;
            if (const HostPlistValue* showView = alert->Find("show-view"))
                record.hasAction = showView->BoolValue() ? 1 : 0;
        }
        else if (alert->kind == kHostPlistString)
        {
            record.alertBody = alert->text;
        }
    }
    if (const HostPlistValue* badge = aps.Find("badge"))
        record.badgeNumber = (int32_t)badge->IntegerValue();
    const HostPlistValue* sound = aps.Find("sound");
    if (sound != nullptr && sound->kind == kHostPlistString)
        record.soundName = sound->text;
}

RemoteNotificationRecord RemoteNotificationRecord::Parse(const HostPlistValue& payload)
{
    RemoteNotificationRecord record;
    if (payload.kind != kHostPlistDictionary)
        return record;
    for (const HostPlistEntry& entry : payload.entries)
    {
        // The key's kind is tested before its text, since keys need not be strings. An "aps" that
        // is not a dictionary is skipped and does not land in the user info.
        if (entry.key.kind == kHostPlistString && entry.key.text == "aps")
        {
            if (entry.value.kind == kHostPlistDictionary)
                ReadAps(entry.value, record);
            continue;
        }
        record.hasUserInfo = true;
        record.userInfo.Set(entry.key, entry.value);
    }
    return record;
}
