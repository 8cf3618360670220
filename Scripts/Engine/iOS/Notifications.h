#pragma once
// "TarvoEngine.iOS": the script side of local and remote notifications.
// Each property is an internal call into the shell's notification services;
// a script object holds its native record in its one pointer field, which
// the finalizer releases. Without the platform's notification class every
// local-notification property reads 0, false or null and ignores writes.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/System/DateTime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    namespace iOS
    {
        // The platform's calendar-unit bits, passed through unchanged.
        enum class CalendarUnit : int32_t
        {
            Era = 2,
            Year = 4,
            Month = 8,
            Day = 16,
            Hour = 32,
            Minute = 64,
            Second = 128,
            Week = 256,
            Weekday = 512,
            WeekdayOrdinal = 1024
        };

        // The calendar table's indices.
        enum class CalendarIdentifier : int32_t
        {
            GregorianCalendar = 0,
            BuddhistCalendar = 1,
            ChineseCalendar = 2,
            HebrewCalendar = 3,
            IslamicCalendar = 4,
            IslamicCivilCalendar = 5,
            JapaneseCalendar = 6,
            RepublicOfChinaCalendar = 7,
            PersianCalendar = 8,
            IndianCalendar = 9,
            ISO8601Calendar = 10
        };

        class LocalNotification : public ScriptObject
        {
            TARVO_CLASS_NAMED(LocalNotification, ScriptObject, "LocalNotification", "TarvoEngine.iOS", kEngineImage)
        public:
            static void StaticCtor();

            // A new platform notification behind the object.
            void Ctor() { InitWrapper(); }
            // Destroy, then the base finalizer; an exception from Destroy is
            // raised again after the base finalizer ran.
            void Finalize() override;

            // The instant as UTC ticks; a local time is made UTC first.
            DateTime get_fireDate();
            void set_fireDate(DateTime value);
            // Seconds since 2001-01-01 00:00 UTC.
            double GetFireDate();
            void SetFireDate(double seconds);
            Ref<String> get_timeZone();
            void set_timeZone(const Ref<String>& value);
            CalendarUnit get_repeatInterval();
            void set_repeatInterval(CalendarUnit value);
            CalendarIdentifier get_repeatCalendar();
            void set_repeatCalendar(CalendarIdentifier value);
            Ref<String> get_alertBody();
            void set_alertBody(const Ref<String>& value);
            Ref<String> get_alertAction();
            void set_alertAction(const Ref<String>& value);
            bool get_hasAction();
            void set_hasAction(bool value);
            Ref<String> get_alertLaunchImage();
            void set_alertLaunchImage(const Ref<String>& value);
            int32_t get_applicationIconBadgeNumber();
            void set_applicationIconBadgeNumber(int32_t value);
            Ref<String> get_soundName();
            void set_soundName(const Ref<String>& value);
            static Ref<String> get_defaultSoundName();
            Ref<IDictionary> get_userInfo();
            void set_userInfo(const Ref<IDictionary>& value);
            // Releases the native record; nothing once it is gone.
            void Destroy();
            void InitWrapper();

            // The native record (the shell's handle); 0 once destroyed.
            intptr_t notificationWrapper = 0;
            // 2001-01-01 00:00 UTC, set by the static constructor.
            static inline int64_t referenceDateTicks = 0;
        };

        // An arrived remote notification; native code attaches its record.
        class RemoteNotification : public ScriptObject
        {
            TARVO_CLASS_NAMED(RemoteNotification, ScriptObject, "RemoteNotification", "TarvoEngine.iOS", kEngineImage)
        public:
            void Finalize() override;

            // Empty, not null, without a body.
            Ref<String> get_alertBody();
            bool get_hasAction();
            int32_t get_applicationIconBadgeNumber();
            Ref<String> get_soundName();
            Ref<IDictionary> get_userInfo();
            void Destroy();

            intptr_t notificationWrapper = 0;
        };
    }
}

// The classes into "TarvoEngine.dll".
void RegisterNotificationScriptClasses(ScriptRegistration& r);
