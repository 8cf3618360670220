#pragma once
// An arrived remote notification, parsed from its payload: "aps" gives the
// alert body ("alert" as a string, or a dictionary's "body" with
// "show-view" as hasAction), the badge and the sound; every other key goes
// into the user info, which exists only when there is one.
#include <cstdint>
#include "Platform/Host/HostPropertyList.h"
#include "Runtime/Core/Strings/CoreString.h"

struct RemoteNotificationRecord
{
    core::string alertBody;
    int32_t hasAction = 1;
    int32_t badgeNumber = 0;
    core::string soundName;
    bool hasUserInfo = false;
    HostPlistValue userInfo;

    // A payload that is not a dictionary gives the empty record.
    static RemoteNotificationRecord Parse(const HostPlistValue& payload);
};
