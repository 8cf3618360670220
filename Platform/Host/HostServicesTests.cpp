/*
 * Checks the small host services through their public functions: the class table, local
 * notifications, property lists, and calendar and time zone names. The class table is state shared
 * by the tests in the process, so the test that removes a class restores it before it ends. The
 * property-list and zone checks run over tables of cases, and a failing row prints its code or
 * name.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "Platform/Host/HostCalendars.h"
#include "Platform/Host/HostClassTable.h"
#include "Platform/Host/HostLocalNotification.h"
#include "Platform/Host/HostPropertyList.h"

TEST(HostClassTable, AClassIsFoundByNameUntilRemoved)
{
    EXPECT_TRUE(HostClassExists("UILocalNotification"));
    EXPECT_FALSE(HostClassExists("UINoSuchClass"));
    EXPECT_FALSE(HostClassExists(nullptr));
    EXPECT_NE(nullptr, HostLocalNotification::Create());

    // Removing one class must leave the others findable, and it also makes Create return null, the
    // way code under test sees that a class is absent.
    RemoveHostClass(kHostLocalNotificationClass);
    EXPECT_FALSE(HostClassExists("UILocalNotification"));
    EXPECT_TRUE(HostClassExists(kHostAlertViewClass));
    EXPECT_EQ(nullptr, HostLocalNotification::Create());
    // Without this, tests that run later in the same process would get null from
    // HostLocalNotification::Create.
    RestoreHostClasses();
    EXPECT_NE(nullptr, HostLocalNotification::Create());
}

TEST(HostLocalNotification, StartsWithAnActionAndNothingElse)
{
    std::unique_ptr<HostLocalNotification> notification = HostLocalNotification::Create();
    ASSERT_NE(nullptr, notification);
    EXPECT_TRUE(notification->hasAction);
    EXPECT_FALSE(notification->hasFireDate);
    EXPECT_FALSE(notification->hasUserInfo);
    EXPECT_EQ(nullptr, notification->alertBody.Get());
    // An empty body and an unset one are different states: Get answers "" for the first and null
    // for the second, and assigning null goes back to unset.
    notification->alertBody.Assign("");
    EXPECT_STREQ("", notification->alertBody.Get()); // empty, not unset
    notification->alertBody.Assign(nullptr);
    EXPECT_EQ(nullptr, notification->alertBody.Get());
}

TEST(HostPropertyList, DictionariesKeepTheOrderOfTheirFirstSetAndNumbersTheirCode)
{
    HostPlistValue dictionary = HostPlistValue::Dictionary();
    dictionary.SetString("b", HostPlistValue::Int32(1));
    dictionary.SetString("a", HostPlistValue::String("x"));
    // The pair for "b" stays at index 0, ahead of "a", while its value turns from code "i" with 1
    // into code "q" with 2.
    dictionary.SetString("b", HostPlistValue::Int64(2)); // replaces in place
    // A key need not be a string; this one becomes the third entry, which Find can't reach because
    // it looks at string keys alone.
    dictionary.Set(HostPlistValue::Int32(5), HostPlistValue::Boolean(true));
    ASSERT_EQ(3u, dictionary.entries.size());
    EXPECT_EQ("b", dictionary.entries[0].key.text);
    EXPECT_EQ("q", dictionary.entries[0].value.numberCode);
    EXPECT_EQ(2, dictionary.entries[0].value.IntegerValue());
    EXPECT_EQ("a", dictionary.entries[1].key.text);
    EXPECT_EQ(kHostPlistNumber, dictionary.entries[2].key.kind);
    EXPECT_EQ(nullptr, dictionary.Find("c"));
    ASSERT_NE(nullptr, dictionary.Find("a"));

    const struct
    {
        HostPlistValue number;
        const char* code;
        bool boolean;
    } numbers[] = {
        { HostPlistValue::Boolean(true), "c", true },
        { HostPlistValue::Double(0.5), "d", true },
        { HostPlistValue::Float(0.0f), "f", false },
        { HostPlistValue::Int32(-7), "i", true },
        { HostPlistValue::Int64(0), "q", false },
        { HostPlistValue::Number("s", 3), "s", true },
    };
    for (const auto& n : numbers)
    {
        EXPECT_EQ(n.code, n.number.numberCode);
        // The row for 0.5 is the telling one: its integer field is 0, so true comes out only if
        // the real field is read.
        EXPECT_EQ(n.boolean, n.number.BoolValue()) << n.code;
    }

    HostPlistValue copy = dictionary;
    EXPECT_TRUE(copy == dictionary);
    // Data("x", 1) holds the same byte as the string "x" it replaces, yet the kinds differ, which
    // is enough to make the copies unequal. The original keeps its string.
    copy.SetString("a", HostPlistValue::Data("x", 1));
    EXPECT_FALSE(copy == dictionary);
}

TEST(HostCalendars, ElevenCalendarsAndZonesOfTheSystemDatabase)
{
    const char* calendars[] = {
        kHostGregorianCalendar, kHostBuddhistCalendar, kHostChineseCalendar, kHostHebrewCalendar,
        kHostIslamicCalendar, kHostIslamicCivilCalendar, kHostJapaneseCalendar, kHostRepublicOfChinaCalendar,
        kHostPersianCalendar, kHostIndianCalendar, kHostISO8601Calendar,
    };
    for (const char* calendar : calendars)
        EXPECT_TRUE(IsHostCalendarIdentifier(calendar)) << calendar;
    EXPECT_FALSE(IsHostCalendarIdentifier("lunar"));
    EXPECT_FALSE(IsHostCalendarIdentifier(nullptr));
    EXPECT_STREQ(kHostGregorianCalendar, HostCurrentCalendarIdentifier());
    EXPECT_STREQ("UILocalNotificationDefaultSoundName", HostDefaultSoundName());

    // Several of the refused names could still reach an existing file if they were just joined to
    // the zone folder's path, such as "Europe//Helsinki" with its doubled slash. The name itself
    // has to be well formed, and finding something on disk is not enough.
    const struct
    {
        const char* name;
        bool exists;
    } zones[] = {
        { "Europe/Helsinki", true },
        { "UTC", true },
        { "Etc/GMT+2", true },
        { "Europe/Nowhere", false },
        { "Europe", false }, // a folder, not a zone
        { "../zoneinfo/UTC", false },
        { "/etc/passwd", false },
        { "Europe//Helsinki", false },
        { "Europe/Helsinki/", false },
        { "", false },
        { nullptr, false },
    };
    for (const auto& zone : zones)
        EXPECT_EQ(zone.exists, HostTimeZoneExists(zone.name)) << (zone.name != nullptr ? zone.name : "null");
}
