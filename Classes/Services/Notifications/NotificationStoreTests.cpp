/*
 * Checks the notification classes against plain host values, without a running application.
 * Payload builds the remote payloads that the parsing and store tests share. The store test works
 * on a local store, so nothing reaches the process's own one. The handle test changes the host
 * class table for a moment and puts it back before it checks anything.
 */
#include <gtest/gtest.h>
#include <string>
#include "Classes/Services/Notifications/CalendarTable.h"
#include "Classes/Services/Notifications/NotificationStore.h"
#include "Platform/Host/HostCalendars.h"
#include "Platform/Host/HostClassTable.h"

namespace
{
// A number as the alert means "leave the alert key out", which lets one table row cover a payload
// without an alert. The sound is always there, so each row can expect "chime".
HostPlistValue Payload(const HostPlistValue& alert, bool withBadge, bool withUserKey)
{
    HostPlistValue aps = HostPlistValue::Dictionary();
    if (alert.kind != kHostPlistNumber)
        aps.SetString("alert", alert);
    if (withBadge)
        aps.SetString("badge", HostPlistValue::Int32(7));
    aps.SetString("sound", HostPlistValue::String("chime"));
    HostPlistValue payload = HostPlistValue::Dictionary();
    payload.SetString("aps", aps);
    if (withUserKey)
        payload.SetString("level", HostPlistValue::Int32(3));
    return payload;
}

TEST(RemoteNotificationRecord, PayloadsGiveAlertActionBadgeAndUserInfo)
{
    HostPlistValue dictionaryAlert = HostPlistValue::Dictionary();
    dictionaryAlert.SetString("body", HostPlistValue::String("from a dictionary"));
    dictionaryAlert.SetString("show-view", HostPlistValue::Boolean(false));
    HostPlistValue bodyOnly = HostPlistValue::Dictionary();
    bodyOnly.SetString("body", HostPlistValue::String("body only"));
    // Each row gives the alert and the two switches, then the expected body, action flag and
    // badge. The second row has no badge and show-view false, so it expects 0 for both; the third
    // leaves show-view out and expects the default action of 1.
    const struct
    {
        HostPlistValue alert;
        bool withBadge;
        bool withUserKey;
        const char* body;
        int32_t hasAction;
        int32_t badge;
    } cases[] = {
        { HostPlistValue::String("plain"), true, false, "plain", 1, 7 },
        { dictionaryAlert, false, true, "from a dictionary", 0, 0 },
        { bodyOnly, true, true, "body only", 1, 7 },
        { HostPlistValue::Int32(0), false, false, "", 1, 0 }, // no alert at all
    };
    for (const auto& c : cases)
    {
        RemoteNotificationRecord record = RemoteNotificationRecord::Parse(Payload(c.alert, c.withBadge, c.withUserKey));
        EXPECT_EQ(c.body, record.alertBody);
        EXPECT_EQ(c.hasAction, record.hasAction) << c.body;
        EXPECT_EQ(c.badge, record.badgeNumber) << c.body;
        EXPECT_EQ("chime", record.soundName);
        EXPECT_EQ(c.withUserKey, record.hasUserInfo) << c.body;
        if (c.withUserKey)
        {
            // One entry, not two: "aps" must not be copied into the user info beside "level".
            ASSERT_EQ(1u, record.userInfo.entries.size());
            EXPECT_EQ(3, record.userInfo.Find("level")->IntegerValue());
        }
    }
    // A payload that is a bare string returns before any pair is read, so the user info flag keeps
    // its default.
    EXPECT_FALSE(RemoteNotificationRecord::Parse(HostPlistValue::String("x")).hasUserInfo);
}

TEST(NotificationStore, KeepsWhatArrivesAndTheErrorText)
{
    NotificationStore store;
    HostLocalNotification local;
    local.alertBody.Assign("arrived");
    store.AddReceivedLocalNotification(local);
    // Changing the source after the add shows whether the store shares it or holds its own copy.
    local.alertBody.Assign("changed later");
    ASSERT_EQ(1u, store.GetLocalNotificationCount());
    EXPECT_STREQ("arrived", store.GetLocalNotification(0)->GetAlertBody()); // a copy
    EXPECT_EQ(nullptr, store.GetLocalNotification(1));

    store.AddReceivedRemoteNotification(Payload(HostPlistValue::String("hello"), false, false));
    ASSERT_EQ(1u, store.GetRemoteNotificationCount());
    EXPECT_EQ("hello", store.GetRemoteNotification(0)->alertBody);

    store.SetRemoteNotificationDeviceToken(HostPlistValue::Data("\x01\x02\x03", 3));
    // The second token replaces the first instead of extending it: 3 bytes, then 1, must leave 1.
    store.SetRemoteNotificationDeviceToken(HostPlistValue::Data("\x04", 1));
    EXPECT_EQ(1u, store.GetDeviceToken().data.size());

    store.SetRemoteNotificationRegistrationError("offline");
    EXPECT_EQ("offline", store.GetRegistrationError());
    store.SetRemoteNotificationRegistrationError(nullptr);
    EXPECT_EQ("unknown error", store.GetRegistrationError());
}

TEST(CalendarTable, LaterCalendarsNeedVersionFour)
{
    const CalendarTable old("3.2"), current("10.3");
    EXPECT_EQ(7, old.GetEnteredCount());
    EXPECT_EQ(11, current.GetEnteredCount());
    // Seven entries make 0 to 6 the valid indices, so 7 is the first one outside; with eleven
    // entries the last is 10.
    EXPECT_EQ(nullptr, old.CalendarIndexToIdentifier(7));
    EXPECT_STREQ(kHostISO8601Calendar, current.CalendarIndexToIdentifier(10));
    EXPECT_EQ(nullptr, current.CalendarIndexToIdentifier(11));
    EXPECT_EQ(nullptr, current.CalendarIndexToIdentifier(-1));
    EXPECT_EQ(8, current.CalendarIdentifierToIndex(kHostPersianCalendar));
    // An identifier the table does not hold gives 0, not -1. The Persian calendar is at 8 in the
    // larger table, past the end of the smaller one.
    EXPECT_EQ(0, old.CalendarIdentifierToIndex(kHostPersianCalendar));
    EXPECT_EQ(0, current.CalendarIdentifierToIndex("lunar"));
}

TEST(LocalNotificationHandle, FieldsFollowTheirRules)
{
    LocalNotificationHandle* handle = LocalNotificationHandle::Create();
    ASSERT_NE(nullptr, handle->GetNotification());
    handle->SetApplicationIconBadgeNumber(-3);
    EXPECT_EQ(0, handle->GetApplicationIconBadgeNumber());
    handle->SetApplicationIconBadgeNumber(4);
    EXPECT_EQ(4, handle->GetApplicationIconBadgeNumber());

    EXPECT_EQ(0, handle->GetRepeatCalendar()); // the current calendar
    handle->SetRepeatCalendar(6);
    EXPECT_EQ(6, handle->GetRepeatCalendar());
    // Both 11 and -1 lie outside the table's 0 to 10, and a refused index must leave the earlier 6
    // in place.
    handle->SetRepeatCalendar(11);
    EXPECT_EQ(6, handle->GetRepeatCalendar());
    handle->SetRepeatCalendar(-1);
    EXPECT_EQ(6, handle->GetRepeatCalendar());

    handle->SetTimeZone("Europe/Helsinki");
    EXPECT_STREQ("Europe/Helsinki", handle->GetTimeZone());
    // Unlike a refused calendar, an unknown zone name clears the zone that was set before.
    handle->SetTimeZone("Mars/Olympus");
    EXPECT_EQ(nullptr, handle->GetTimeZone());

    handle->SetFireDate(-12.5);
    EXPECT_EQ(-12.5, handle->GetFireDate());
    handle->SetHasAction(false);
    EXPECT_FALSE(handle->GetHasAction());
    handle->SetSoundName(HostDefaultSoundName());
    EXPECT_STREQ(HostDefaultSoundName(), handle->GetSoundName());
    handle->SetAlertAction(nullptr);
    EXPECT_EQ(nullptr, handle->GetAlertAction());
    LocalNotificationHandle::Release(handle);

    // Without the platform's class: reads are empty, writes ignored.
    RemoveHostClass(kHostLocalNotificationClass);
    // The class is missing only while Create runs. The handle keeps its null notification after
    // the classes return, so the checks below test the handle and not the class table.
    LocalNotificationHandle* absent = LocalNotificationHandle::Create();
    RestoreHostClasses();
    EXPECT_EQ(nullptr, absent->GetNotification());
    absent->SetAlertBody("x");
    absent->SetApplicationIconBadgeNumber(5);
    absent->SetHasAction(true);
    absent->SetRepeatCalendar(3);
    EXPECT_EQ(nullptr, absent->GetAlertBody());
    EXPECT_EQ(0, absent->GetApplicationIconBadgeNumber());
    EXPECT_FALSE(absent->GetHasAction());
    EXPECT_EQ(0, absent->GetRepeatCalendar());
    EXPECT_EQ(0.0, absent->GetFireDate());
    LocalNotificationHandle::Release(absent);
}
}
