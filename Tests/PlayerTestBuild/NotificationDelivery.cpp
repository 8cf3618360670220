/*
 * Feeds fixed notifications into the host layer and prints what arrives at two places, the
 * notification centre and the notification store. PrepareNotificationDelivery sets the launch
 * notification and adds WritePost as observer, so it has to run before the posts it is to catch.
 * DeliverNotificationsAtFrame then sends one delivery per chosen frame, and WriteStore prints what
 * the store holds after them.
 */
#include "Tests/PlayerTestBuild/NotificationDelivery.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "Classes/Services/Notifications/NotificationStore.h"
#include "Classes/TarvoAppControllerNotifications.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/HostLocalNotification.h"
#include "Platform/Host/HostNotificationDelivery.h"
#include "Platform/Host/NotificationCenter.h"

namespace
{
    // The keys of a dictionary, in order, joined by commas.
    std::string Keys(const HostPlistValue& dictionary)
    {
        std::string keys;
        // The comma goes in front of a key once the text is no longer empty, so entries a, b and c
        // give "a,b,c" without a trailing comma; an empty dictionary gives an empty string.
        for (const HostPlistEntry& entry : dictionary.entries)
            keys += (keys.empty() ? "" : ",") + std::string(entry.key.text.c_str());
        return keys;
    }

    void WritePost(void*, const HostNotification& notification)
    {
        // The post's userInfo is untyped, so its name decides the cast. The last branch takes
        // whatever name is left as an error, which holds while the observed names are the four in
        // PrepareNotificationDelivery; a fifth would need a branch of its own.
        std::string detail;
        if (strcmp(notification.name, kTarvoDidReceiveLocalNotification) == 0)
            detail = static_cast<const HostLocalNotification*>(notification.userInfo)->alertBody.Get();
        else if (strcmp(notification.name, kTarvoDidReceiveRemoteNotification) == 0)
            detail = Keys(*static_cast<const HostPlistValue*>(notification.userInfo));
        else if (strcmp(notification.name, kTarvoDidRegisterForRemoteNotificationsWithDeviceToken) == 0)
            detail = std::to_string(static_cast<const HostPlistValue*>(notification.userInfo)->data.size()) + " bytes";
        else
        {
            // Assigning a null pointer to a std::string is undefined, so a missing description is
            // replaced by a fixed text.
            const char* description = static_cast<const HostError*>(notification.userInfo)->localizedDescription;
            detail = description != nullptr ? description : "(no description)";
        }
        printf("posted %s %s\n", notification.name, detail.c_str());
        // Flushed so the line leaves the stdio buffer at once, even when the output goes to a file
        // or pipe.
        fflush(stdout);
    }

    HostPlistValue RemotePayload()
    {
        // Built from the inside out: each dictionary is complete before it goes into its parent,
        // and the user keys sit beside "aps", not in it.
        HostPlistValue alert = HostPlistValue::Dictionary();
        alert.SetString("body", HostPlistValue::String("Rematch?"));
        alert.SetString("show-view", HostPlistValue::Boolean(false));
        HostPlistValue aps = HostPlistValue::Dictionary();
        aps.SetString("alert", alert);
        aps.SetString("badge", HostPlistValue::Int32(2));
        aps.SetString("sound", HostPlistValue::String("horn"));
        HostPlistValue payload = HostPlistValue::Dictionary();
        payload.SetString("aps", aps);
        payload.SetString("rival", HostPlistValue::String("p7"));
        payload.SetString("laps", HostPlistValue::Int32(3));
        return payload;
    }

    void WriteStore()
    {
        // The whole report is one line put together by several printf calls, so nothing else
        // should print before the newline at the end.
        const NotificationStore& store = GetNotificationStore();
        printf("store local %zu", store.GetLocalNotificationCount());
        for (size_t i = 0; i < store.GetLocalNotificationCount(); ++i)
            printf(" \"%s\"", store.GetLocalNotification(i)->GetAlertBody());
        printf(" remote %zu", store.GetRemoteNotificationCount());
        for (size_t i = 0; i < store.GetRemoteNotificationCount(); ++i)
        {
            const RemoteNotificationRecord& record = *store.GetRemoteNotification(i);
            // Only the keys of the user dictionary are written, not their values.
            printf(" \"%s\" hasAction %d badge %d sound %s user %s", record.alertBody.c_str(), record.hasAction, record.badgeNumber,
                record.soundName.c_str(), Keys(record.userInfo).c_str());
        }
        printf(" token %zu bytes error \"%s\"\n", store.GetDeviceToken().data.size(), store.GetRegistrationError().c_str());
        fflush(stdout);
    }
}

void PrepareNotificationDelivery()
{
    HostLocalNotification launch;
    launch.alertBody.Assign("Welcome back");
    SetHostLaunchLocalNotification(&launch);
    // Only the address matters: it identifies the observer, and WritePost ignores the pointer it
    // gets.
    static int s_Listener;
    for (const char* name : { kTarvoDidReceiveLocalNotification, kTarvoDidReceiveRemoteNotification,
             kTarvoDidRegisterForRemoteNotificationsWithDeviceToken, kTarvoDidFailToRegisterForRemoteNotificationsWithError })
        HostNotificationCenter::Default().AddObserver(&s_Listener, &WritePost, name);
}

void DeliverNotificationsAtFrame(int frame)
{
    // Frames are matched exactly, so a skipped number loses its delivery and a repeated one
    // delivers again. The store is written at 6, after the deliveries of 3, 4 and 5.
    switch (frame)
    {
        case 3: PostHostRemoteNotification(RemotePayload()); break;
        // The explicit length 4 leaves out the literal's terminating zero.
        case 4: PostHostDeviceToken(HostPlistValue::Data("\x0a\x0b\x0c\x0d", 4)); break;
        case 5: PostHostRegistrationError(nullptr); break;
        case 6: WriteStore(); break;
        default: break;
    }
}
