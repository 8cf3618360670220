/*
 * Tests the notification script classes through their registered native calls, together with the
 * conversion of user info between native property lists and script collections. The fixture
 * registers the calls first, since even constructing a LocalNotification needs one. Conversion
 * tests go through ToScript and ToNative, while the others use the script properties and so cover
 * the bindings and the handle or record behind them. Two tests change process-wide state, the time
 * zone and the host class table, and put it back themselves.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <string>
#include "Classes/Services/Notifications/NotificationBindings.h"
#include "Classes/Services/Notifications/RemoteNotificationRecord.h"
#include "Classes/Services/Notifications/UserInfoConversion.h"
#include "Platform/Host/HostCalendars.h"
#include "Platform/Host/HostClassTable.h"
#include "Platform/ScriptRuntime/Corlib/Collections/NonGenericCollections.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Scripts/Engine/iOS/Notifications.h"

namespace
{
using TarvoEngine::iOS::CalendarIdentifier;
using TarvoEngine::iOS::CalendarUnit;
using TarvoEngine::iOS::LocalNotification;
using TarvoEngine::iOS::RemoteNotification;

// Ticks are 100 nanoseconds long, so one second is 10,000,000 of them.
constexpr int64_t kReferenceTicks = 631139040000000000;

class NotificationBindings : public ::testing::Test
{
protected:
    // Runs before every test, so in one process the calls are registered repeatedly. The count of
    // 31 checked below relies on repeats adding no entries.
    void SetUp() override { RegisterNotificationBindings(); }
};

// The message of the script exception body raises; "" when none.
template<class Body>
std::string RaisedMessage(Body body)
{
    // Only script exceptions are caught here; anything else passes through and fails the test.
    try
    {
        body();
    }
    catch (Exception* exception)
    {
        HandledScriptException handled;
        return ScriptStringToUTF8(exception->GetMessage()).c_str();
    }
    return "";
}

Ref<ScriptObject> ToScript(const HostPlistValue& value)
{
    return Ref<ScriptObject>::FromObject(ToScriptObject(NativeToScriptValue(value)));
}

HostPlistValue ToNative(const Ref<ScriptObject>& value)
{
    HostPlistValue result;
    // Covers a conversion that returns false. One that raises leaves before this check, which the
    // byte list test relies on.
    EXPECT_TRUE(ScriptToNativeValue(ToScriptingObject(value.GetObject()), result));
    return result;
}

Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

TEST_F(NotificationBindings, ConversionsKeepDatesBytesAndNesting)
{
    // Dates: the reference date is tick 631139040000000000 either way.
    EXPECT_EQ(kReferenceTicks, Unbox<DateTime>(ToScript(HostPlistValue::Date(0.0))).get_Ticks());
    // 1.5 seconds are 15,000,000 ticks.
    EXPECT_EQ(kReferenceTicks + 15000000, Unbox<DateTime>(ToScript(HostPlistValue::Date(1.5))).get_Ticks());
    const HostPlistValue reference = ToNative(Box<DateTime>::New(DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc)));
    EXPECT_EQ(kHostPlistDate, reference.kind);
    EXPECT_EQ(0.0, reference.seconds);

    // Data reads as an ArrayList of Bytes, which goes back as data; an
    // empty list is an empty array.
    const Ref<ArrayList> bytes = Cast<ArrayList>(ToScript(HostPlistValue::Data("\x07\xff", 2)));
    ASSERT_EQ(2, bytes->get_Count());
    // 0xff must come back as 255, which shows that bytes are read as unsigned.
    EXPECT_EQ(255, Unbox<uint8_t>(bytes->get_Item(1)));
    EXPECT_TRUE(HostPlistValue::Data("\x07\xff", 2) == ToNative(bytes));
    EXPECT_TRUE(HostPlistValue::Array() == ToNative(New<ArrayList>()));

    // Numbers keep their type; another code is no value, so its pair goes.
    HostPlistValue numbers = HostPlistValue::Dictionary();
    numbers.SetString("short", HostPlistValue::Number("s", 3));
    numbers.SetString("flag", HostPlistValue::Boolean(true));
    const Ref<Hashtable> table = Cast<Hashtable>(ToScript(numbers));
    // Two pairs go in and one comes out: the number with code "s" is dropped together with its
    // key, without an exception.
    EXPECT_EQ(1, table->get_Count());
    EXPECT_TRUE(Unbox<bool>(table->get_Item(Text("flag"))));

    // Everything nested comes back as it was.
    HostPlistValue inner = HostPlistValue::Dictionary();
    // 0.25, 2.5 and -12.5 are exact in binary, so the round trip can be compared for plain
    // equality.
    inner.SetString("ratio", HostPlistValue::Float(0.25f));
    // 2 to the power of 40 does not fit in 32 bits, so narrowing to Int32 on the way would show.
    inner.SetString("big", HostPlistValue::Int64(int64_t(1) << 40));
    HostPlistValue list = HostPlistValue::Array();
    list.Append(HostPlistValue::String("one"));
    list.Append(HostPlistValue::Double(2.5));
    list.Append(inner);
    HostPlistValue nested = HostPlistValue::Dictionary();
    nested.SetString("level", HostPlistValue::Int32(3));
    nested.SetString("items", list);
    // A negative value lies before the reference date and must keep its sign and its half second.
    nested.SetString("when", HostPlistValue::Date(-12.5));
    nested.SetString("seen", HostPlistValue::Boolean(false));
    EXPECT_TRUE(nested == ScriptToNativeDictionary(NativeToScriptDictionary(nested)));
}

TEST_F(NotificationBindings, UnsupportedKeysAndValuesRaise)
{
    // Keys must be strings in both directions: first from native to script, then from script to
    // native.
    HostPlistValue numberKey = HostPlistValue::Dictionary();
    numberKey.Set(HostPlistValue::Int32(1), HostPlistValue::String("x"));
    EXPECT_EQ("Invalid key/value type.", RaisedMessage([&] { NativeToScriptDictionary(numberKey); }));

    const Ref<Hashtable> table = New<Hashtable>();
    table->Add(Box<int32_t>::New(1), Text("x"));
    EXPECT_EQ("Invalid key/value type.", RaisedMessage([&] { ScriptToNativeDictionary(ToScriptingObject(table.GetObject())); }));

    const Ref<Hashtable> badValue = New<Hashtable>();
    // A boxed Int16 from a script raises, whereas an unsupported number arriving from the native
    // side is only left out.
    badValue->Add(Text("key"), Box<int16_t>::New(1));
    EXPECT_EQ("Invalid key/value type.", RaisedMessage([&] { ScriptToNativeDictionary(ToScriptingObject(badValue.GetObject())); }));

    // A byte list must hold bytes only.
    const Ref<ArrayList> mixed = New<ArrayList>();
    mixed->Add(Box<uint8_t>::New(1));
    mixed->Add(Text("2"));
    EXPECT_EQ("Invalid key/value type.", RaisedMessage([&] { ToNative(mixed); }));
}

TEST_F(NotificationBindings, LocalNotificationPropertiesReachTheHandle)
{
    const Ref<LocalNotification> notification = New<LocalNotification>();
    // The constructor has already stored the native pointer, so the properties below have a handle
    // to reach.
    ASSERT_NE(0, notification->notificationWrapper);
    notification->set_applicationIconBadgeNumber(-3);
    EXPECT_EQ(0, notification->get_applicationIconBadgeNumber());
    // No calendar has been set yet, so the getter falls back to the host's current one.
    EXPECT_EQ(CalendarIdentifier::GregorianCalendar, notification->get_repeatCalendar()); // the current calendar
    notification->set_repeatCalendar(CalendarIdentifier::PersianCalendar);
    // 11 is the first index past the table. It is ignored, so the Persian calendar set just before
    // must still be there.
    notification->set_repeatCalendar(CalendarIdentifier(11));
    EXPECT_EQ(CalendarIdentifier::PersianCalendar, notification->get_repeatCalendar());
    notification->set_repeatInterval(CalendarUnit::Week);
    EXPECT_EQ(CalendarUnit::Week, notification->get_repeatInterval());
    notification->set_timeZone(Text("Europe/Helsinki"));
    EXPECT_EQ("Europe/Helsinki", std::string(ScriptStringToUTF8(notification->get_timeZone()).c_str()));
    notification->set_timeZone(Text("Mars/Olympus"));
    // An unknown zone clears the valid one set before it.
    EXPECT_TRUE(notification->get_timeZone().IsNull());
    notification->set_hasAction(false);
    EXPECT_FALSE(notification->get_hasAction());
    EXPECT_EQ(HostDefaultSoundName(), std::string(ScriptStringToUTF8(LocalNotification::get_defaultSoundName()).c_str()));

    using Getter = Ref<String> (LocalNotification::*)();
    using Setter = void (LocalNotification::*)(const Ref<String>&);
    // Pairs of member pointers let one loop put all four texts through the same checks, which also
    // catches a getter bound to another text's setter.
    const std::pair<Getter, Setter> texts[] = {
        { &LocalNotification::get_alertBody, &LocalNotification::set_alertBody },
        { &LocalNotification::get_alertAction, &LocalNotification::set_alertAction },
        { &LocalNotification::get_alertLaunchImage, &LocalNotification::set_alertLaunchImage },
        { &LocalNotification::get_soundName, &LocalNotification::set_soundName },
    };
    for (const auto& [get, set] : texts)
    {
        // Each text starts as null, holds what is set, and is null again after null is set. The
        // letter ä takes two bytes in UTF-8, so a conversion that handles only ASCII would fail.
        EXPECT_TRUE(((*notification).*get)().IsNull());
        ((*notification).*set)(Text("häive"));
        EXPECT_EQ("häive", std::string(ScriptStringToUTF8(((*notification).*get)()).c_str()));
        ((*notification).*set)(nullptr);
        EXPECT_TRUE(((*notification).*get)().IsNull());
    }

    // User info: an empty Hashtable until set, then what was set.
    EXPECT_EQ(0, Cast<Hashtable>(notification->get_userInfo())->get_Count());
    const Ref<Hashtable> info = New<Hashtable>();
    info->Add(Text("level"), Box<int32_t>::New(4));
    notification->set_userInfo(info);
    EXPECT_EQ(4, Unbox<int32_t>(Cast<Hashtable>(notification->get_userInfo())->get_Item(Text("level"))));

    // Every call the class makes resolves: 25 local, 6 remote.
    int32_t registered = 0;
    // The callback is a lambda without captures, so the counter reaches it through the void
    // pointer.
    InternalCalls::ForEach(
        [](const InternalCallEntry& entry, void* count) {
            // rfind from position 0 can match only at the start, so this is a prefix test.
            if (std::string(entry.name).rfind("TarvoEngine.iOS.", 0) == 0)
                ++*static_cast<int32_t*>(count);
        },
        &registered);
    EXPECT_EQ(31, registered);

    notification->Destroy();
    EXPECT_EQ(0, notification->notificationWrapper);
    notification->Destroy(); // nothing left to release
    // With the pointer cleared, a getter answers its default instead of reaching freed memory.
    EXPECT_EQ(0, notification->get_applicationIconBadgeNumber());
}

TEST_F(NotificationBindings, FireDateIsKeptInUniversalTime)
{
    const char* zone = getenv("TZ");
    // Copied before setenv, which may invalidate the text getenv returned.
    const std::string saved = zone != nullptr ? zone : "";
    setenv("TZ", "Europe/Helsinki", 1);
    // The C library reads a changed TZ only when told to, so this must follow setenv.
    tzset();
    const Ref<LocalNotification> notification = New<LocalNotification>();
    // Midsummer noon in Helsinki is 09:00 UTC.
    notification->set_fireDate(DateTime(2021, 6, 21, 12, 0, 0, DateTimeKind::Local));
    // Helsinki is three hours ahead of UTC in June, so 12:00 local becomes 09:00.
    const DateTime utc(2021, 6, 21, 9, 0, 0, DateTimeKind::Utc);
    // The native side keeps seconds since the reference date, hence the subtraction and the
    // division by ten million ticks per second.
    EXPECT_EQ(double(utc.get_Ticks() - kReferenceTicks) / 1e7, notification->GetFireDate());
    EXPECT_EQ(utc.get_Ticks(), notification->get_fireDate().get_Ticks());
    // An unset TZ is restored by unsetting it, as an empty value is not the same thing. The checks
    // above are EXPECT, not ASSERT, so a failure still gets here.
    if (zone != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(NotificationBindings, WithoutThePlatformClassEverythingReadsEmpty)
{
    // The class is missing only while the object is constructed. The box made then stays empty,
    // although the class is back before the properties are used.
    RemoveHostClass(kHostLocalNotificationClass);
    const Ref<LocalNotification> notification = New<LocalNotification>();
    RestoreHostClasses();
    notification->set_alertBody(Text("ignored"));
    notification->set_hasAction(true);
    notification->set_userInfo(New<Hashtable>());
    EXPECT_TRUE(notification->get_alertBody().IsNull());
    EXPECT_FALSE(notification->get_hasAction());
    // Null here, not the empty Hashtable that a real notification without user info gives.
    EXPECT_TRUE(notification->get_userInfo().IsNull());
    EXPECT_EQ(0.0, notification->GetFireDate());
    // The box itself exists even without a notification, so it still has to be freed.
    notification->Destroy();
}

TEST_F(NotificationBindings, RemoteNotificationsReadTheirRecord)
{
    HostPlistValue aps = HostPlistValue::Dictionary();
    aps.SetString("badge", HostPlistValue::Int32(7));
    // The payload holds only a badge of 7 under "aps", so the other properties show what a record
    // answers for missing entries.
    HostPlistValue payload = HostPlistValue::Dictionary();
    payload.SetString("aps", aps);
    const Ref<RemoteNotification> notification = New<RemoteNotification>();
    // Made with new because Destroy deletes it; from here on the script object owns the record.
    notification->notificationWrapper = reinterpret_cast<intptr_t>(new RemoteNotificationRecord(RemoteNotificationRecord::Parse(payload)));
    EXPECT_EQ("", std::string(ScriptStringToUTF8(notification->get_alertBody()).c_str()));
    // A missing alert gives an empty string, not null as for a local notification.
    EXPECT_FALSE(notification->get_alertBody().IsNull());
    EXPECT_TRUE(notification->get_hasAction());
    EXPECT_EQ(7, notification->get_applicationIconBadgeNumber());
    // The "aps" entry itself does not appear in the user info.
    EXPECT_EQ(0, Cast<Hashtable>(notification->get_userInfo())->get_Count());
    notification->Destroy();
    EXPECT_EQ(0, notification->notificationWrapper);
    // The pointer is already cleared, so repeating Destroy must do nothing.
    notification->Destroy();
}
}
