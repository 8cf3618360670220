#pragma once
// A local notification: what to show, and when. Made only where the
// platform has the class (HostClassTable.h); copied whole when it arrives.
// Unset texts are null, unlike empty ones.
#include <cstdint>
#include <memory>
#include "Platform/Host/HostPropertyList.h"
#include "Runtime/Core/Strings/CoreString.h"

struct HostOptionalText
{
    bool set = false;
    core::string text;

    const char* Get() const { return set ? text.c_str() : nullptr; }
    void Assign(const char* value)
    {
        set = value != nullptr;
        text = value != nullptr ? value : "";
    }
};

struct HostLocalNotification
{
    bool hasFireDate = false;
    // Seconds since the reference date 2001-01-01 00:00 UTC.
    double fireDate = 0.0;
    // A zone name HostTimeZoneExists accepts, when set.
    HostOptionalText timeZone;
    // Calendar-unit bits.
    int32_t repeatInterval = 0;
    // A calendar identifier (HostCalendars.h), when set.
    HostOptionalText repeatCalendar;
    HostOptionalText alertBody;
    HostOptionalText alertAction;
    HostOptionalText alertLaunchImage;
    HostOptionalText soundName;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    // A dictionary, when set.
    bool hasUserInfo = false;
    HostPlistValue userInfo;

    // A new notification; null when the platform lacks the class.
    static std::unique_ptr<HostLocalNotification> Create();
};
