#include "Scripts/Engine/iOS/Notifications.h"

#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ReleaseThenFinalize.h"

namespace TarvoEngine
{
    namespace iOS
    {
        void LocalNotification::StaticCtor()
        {
            referenceDateTicks = DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc).get_Ticks();
        }

        void LocalNotification::Finalize() { ReleaseThenFinalize(*this, [this] { Destroy(); }); }

        DateTime LocalNotification::get_fireDate()
        {
            EnsureClassInitialized<LocalNotification>();
            const double ticks = GetFireDate() * double(DateTime::kTicksPerSecond);
            return DateTime(referenceDateTicks + ScriptArithmetic::FloatToInteger<int64_t>(ticks));
        }

        void LocalNotification::set_fireDate(DateTime value)
        {
            EnsureClassInitialized<LocalNotification>();
            const int64_t ticks = value.ToUniversalTime().get_Ticks();
            SetFireDate(double(ticks - referenceDateTicks) / double(DateTime::kTicksPerSecond));
        }

        double LocalNotification::GetFireDate()
        {
            static ICall<double(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::GetFireDate()" };
            return s_Call(this);
        }

        void LocalNotification::SetFireDate(double seconds)
        {
            static ICall<void(Ref<LocalNotification>, double)> s_Call{ "TarvoEngine.iOS.LocalNotification::SetFireDate(System.Double)" };
            s_Call(this, seconds);
        }

        Ref<String> LocalNotification::get_timeZone()
        {
            static ICall<Ref<String>(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_timeZone()" };
            return s_Call(this);
        }

        void LocalNotification::set_timeZone(const Ref<String>& value)
        {
            static ICall<void(Ref<LocalNotification>, Ref<String>)> s_Call{ "TarvoEngine.iOS.LocalNotification::set_timeZone(System.String)" };
            s_Call(this, value);
        }

        CalendarUnit LocalNotification::get_repeatInterval()
        {
            static ICall<int32_t(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_repeatInterval()" };
            return CalendarUnit(s_Call(this));
        }

        void LocalNotification::set_repeatInterval(CalendarUnit value)
        {
            static ICall<void(Ref<LocalNotification>, int32_t)> s_Call{
                "TarvoEngine.iOS.LocalNotification::set_repeatInterval(TarvoEngine.iOS.CalendarUnit)"
            };
            s_Call(this, int32_t(value));
        }

        CalendarIdentifier LocalNotification::get_repeatCalendar()
        {
            static ICall<int32_t(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_repeatCalendar()" };
            return CalendarIdentifier(s_Call(this));
        }

        void LocalNotification::set_repeatCalendar(CalendarIdentifier value)
        {
            static ICall<void(Ref<LocalNotification>, int32_t)> s_Call{
                "TarvoEngine.iOS.LocalNotification::set_repeatCalendar(TarvoEngine.iOS.CalendarIdentifier)"
            };
            s_Call(this, int32_t(value));
        }

        Ref<String> LocalNotification::get_alertBody()
        {
            static ICall<Ref<String>(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_alertBody()" };
            return s_Call(this);
        }

        void LocalNotification::set_alertBody(const Ref<String>& value)
        {
            static ICall<void(Ref<LocalNotification>, Ref<String>)> s_Call{ "TarvoEngine.iOS.LocalNotification::set_alertBody(System.String)" };
            s_Call(this, value);
        }

        Ref<String> LocalNotification::get_alertAction()
        {
            static ICall<Ref<String>(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_alertAction()" };
            return s_Call(this);
        }

        void LocalNotification::set_alertAction(const Ref<String>& value)
        {
            static ICall<void(Ref<LocalNotification>, Ref<String>)> s_Call{ "TarvoEngine.iOS.LocalNotification::set_alertAction(System.String)" };
            s_Call(this, value);
        }

        bool LocalNotification::get_hasAction()
        {
            static ICall<bool(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_hasAction()" };
            return s_Call(this);
        }

        void LocalNotification::set_hasAction(bool value)
        {
            static ICall<void(Ref<LocalNotification>, bool)> s_Call{ "TarvoEngine.iOS.LocalNotification::set_hasAction(System.Boolean)" };
            s_Call(this, value);
        }

        Ref<String> LocalNotification::get_alertLaunchImage()
        {
            static ICall<Ref<String>(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_alertLaunchImage()" };
            return s_Call(this);
        }

        void LocalNotification::set_alertLaunchImage(const Ref<String>& value)
        {
            static ICall<void(Ref<LocalNotification>, Ref<String>)> s_Call{ "TarvoEngine.iOS.LocalNotification::set_alertLaunchImage(System.String)" };
            s_Call(this, value);
        }

        int32_t LocalNotification::get_applicationIconBadgeNumber()
        {
            static ICall<int32_t(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_applicationIconBadgeNumber()" };
            return s_Call(this);
        }

        void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
        {
            static ICall<void(Ref<LocalNotification>, int32_t)> s_Call{
                "TarvoEngine.iOS.LocalNotification::set_applicationIconBadgeNumber(System.Int32)"
            };
            s_Call(this, value);
        }

        Ref<String> LocalNotification::get_soundName()
        {
            static ICall<Ref<String>(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_soundName()" };
            return s_Call(this);
        }

        void LocalNotification::set_soundName(const Ref<String>& value)
        {
            static ICall<void(Ref<LocalNotification>, Ref<String>)> s_Call{ "TarvoEngine.iOS.LocalNotification::set_soundName(System.String)" };
            s_Call(this, value);
        }

        Ref<String> LocalNotification::get_defaultSoundName()
        {
            static ICall<Ref<String>()> s_Call{ "TarvoEngine.iOS.LocalNotification::get_defaultSoundName()" };
            return s_Call();
        }

        Ref<IDictionary> LocalNotification::get_userInfo()
        {
            static ICall<Ref<IDictionary>(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::get_userInfo()" };
            return s_Call(this);
        }

        void LocalNotification::set_userInfo(const Ref<IDictionary>& value)
        {
            static ICall<void(Ref<LocalNotification>, Ref<IDictionary>)> s_Call{
                "TarvoEngine.iOS.LocalNotification::set_userInfo(System.Collections.IDictionary)"
            };
            s_Call(this, value);
        }

        void LocalNotification::Destroy()
        {
            static ICall<void(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::Destroy()" };
            s_Call(this);
        }

        void LocalNotification::InitWrapper()
        {
            static ICall<void(Ref<LocalNotification>)> s_Call{ "TarvoEngine.iOS.LocalNotification::InitWrapper()" };
            s_Call(this);
        }

        void RemoteNotification::Finalize() { ReleaseThenFinalize(*this, [this] { Destroy(); }); }

        Ref<String> RemoteNotification::get_alertBody()
        {
            static ICall<Ref<String>(Ref<RemoteNotification>)> s_Call{ "TarvoEngine.iOS.RemoteNotification::get_alertBody()" };
            return s_Call(this);
        }

        bool RemoteNotification::get_hasAction()
        {
            static ICall<bool(Ref<RemoteNotification>)> s_Call{ "TarvoEngine.iOS.RemoteNotification::get_hasAction()" };
            return s_Call(this);
        }

        int32_t RemoteNotification::get_applicationIconBadgeNumber()
        {
            static ICall<int32_t(Ref<RemoteNotification>)> s_Call{ "TarvoEngine.iOS.RemoteNotification::get_applicationIconBadgeNumber()" };
            return s_Call(this);
        }

        Ref<String> RemoteNotification::get_soundName()
        {
            static ICall<Ref<String>(Ref<RemoteNotification>)> s_Call{ "TarvoEngine.iOS.RemoteNotification::get_soundName()" };
            return s_Call(this);
        }

        Ref<IDictionary> RemoteNotification::get_userInfo()
        {
            static ICall<Ref<IDictionary>(Ref<RemoteNotification>)> s_Call{ "TarvoEngine.iOS.RemoteNotification::get_userInfo()" };
            return s_Call(this);
        }

        void RemoteNotification::Destroy()
        {
            static ICall<void(Ref<RemoteNotification>)> s_Call{ "TarvoEngine.iOS.RemoteNotification::Destroy()" };
            s_Call(this);
        }
    }
}

void RegisterNotificationScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::iOS;
    r.Class<CalendarUnit>("TarvoEngine.iOS", "CalendarUnit")
        .Value("Era", CalendarUnit::Era)
        .Value("Year", CalendarUnit::Year)
        .Value("Month", CalendarUnit::Month)
        .Value("Day", CalendarUnit::Day)
        .Value("Hour", CalendarUnit::Hour)
        .Value("Minute", CalendarUnit::Minute)
        .Value("Second", CalendarUnit::Second)
        .Value("Week", CalendarUnit::Week)
        .Value("Weekday", CalendarUnit::Weekday)
        .Value("WeekdayOrdinal", CalendarUnit::WeekdayOrdinal);
    r.Class<CalendarIdentifier>("TarvoEngine.iOS", "CalendarIdentifier")
        .Value("GregorianCalendar", CalendarIdentifier::GregorianCalendar)
        .Value("BuddhistCalendar", CalendarIdentifier::BuddhistCalendar)
        .Value("ChineseCalendar", CalendarIdentifier::ChineseCalendar)
        .Value("HebrewCalendar", CalendarIdentifier::HebrewCalendar)
        .Value("IslamicCalendar", CalendarIdentifier::IslamicCalendar)
        .Value("IslamicCivilCalendar", CalendarIdentifier::IslamicCivilCalendar)
        .Value("JapaneseCalendar", CalendarIdentifier::JapaneseCalendar)
        .Value("RepublicOfChinaCalendar", CalendarIdentifier::RepublicOfChinaCalendar)
        .Value("PersianCalendar", CalendarIdentifier::PersianCalendar)
        .Value("IndianCalendar", CalendarIdentifier::IndianCalendar)
        .Value("ISO8601Calendar", CalendarIdentifier::ISO8601Calendar);
    r.Class<LocalNotification>("TarvoEngine.iOS", "LocalNotification")
        .Sealed()
        .TARVO_FIELD(LocalNotification, notificationWrapper, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(LocalNotification, get_fireDate)
        .TARVO_METHOD(LocalNotification, set_fireDate)
        .TARVO_METHOD(LocalNotification, GetFireDate)
        .TARVO_METHOD(LocalNotification, SetFireDate)
        .TARVO_METHOD(LocalNotification, get_timeZone)
        .TARVO_METHOD(LocalNotification, set_timeZone)
        .TARVO_METHOD(LocalNotification, get_repeatInterval)
        .TARVO_METHOD(LocalNotification, set_repeatInterval)
        .TARVO_METHOD(LocalNotification, get_repeatCalendar)
        .TARVO_METHOD(LocalNotification, set_repeatCalendar)
        .TARVO_METHOD(LocalNotification, get_alertBody)
        .TARVO_METHOD(LocalNotification, set_alertBody)
        .TARVO_METHOD(LocalNotification, get_alertAction)
        .TARVO_METHOD(LocalNotification, set_alertAction)
        .TARVO_METHOD(LocalNotification, get_hasAction)
        .TARVO_METHOD(LocalNotification, set_hasAction)
        .TARVO_METHOD(LocalNotification, get_alertLaunchImage)
        .TARVO_METHOD(LocalNotification, set_alertLaunchImage)
        .TARVO_METHOD(LocalNotification, get_applicationIconBadgeNumber)
        .TARVO_METHOD(LocalNotification, set_applicationIconBadgeNumber)
        .TARVO_METHOD(LocalNotification, get_soundName)
        .TARVO_METHOD(LocalNotification, set_soundName)
        .TARVO_METHOD(LocalNotification, get_defaultSoundName)
        .TARVO_METHOD(LocalNotification, get_userInfo)
        .TARVO_METHOD(LocalNotification, set_userInfo)
        .TARVO_METHOD(LocalNotification, Destroy)
        .TARVO_METHOD(LocalNotification, InitWrapper);
    r.Class<RemoteNotification>("TarvoEngine.iOS", "RemoteNotification")
        .Sealed()
        .TARVO_FIELD(RemoteNotification, notificationWrapper, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(RemoteNotification, get_alertBody)
        .TARVO_METHOD(RemoteNotification, get_hasAction)
        .TARVO_METHOD(RemoteNotification, get_applicationIconBadgeNumber)
        .TARVO_METHOD(RemoteNotification, get_soundName)
        .TARVO_METHOD(RemoteNotification, get_userInfo)
        .TARVO_METHOD(RemoteNotification, Destroy);
}
