/*
 * Builds dates from calendar fields or ticks, reads the fields back, and converts between UTC and
 * local time. Ticks are 100-nanosecond units from 1 January of year 1. The constructors check
 * their input and pack ticks and kind into one value; the getters work back from the day number.
 * Conversions go through Unix seconds, which localtime_r needs to find the offset.
 */
#include "Platform/ScriptRuntime/Corlib/System/DateTime.h"

#include <chrono>
#include <ctime>
#include "Platform/ScriptRuntime/ScriptExceptions.h"

namespace
{
    // Takes the parameter name first, while the exception takes the message first.
    [[noreturn]] void RaiseOutOfRange(const char* paramName, const char* message)
    {
        Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8(message), String::NewFromUTF8(paramName)));
    }

    // 2024 and 2000 are leap years, 1900 is not.
    bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

    // Days before each month (index 0..12) of a common and of a leap year.
    constexpr int32_t kDaysBeforeMonth[2][13] = {
        { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365 },
        { 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366 },
    };

    // Month m has before[m] - before[m - 1] days; the thirteenth entry makes this work for
    // December too.
    const int32_t* DaysBeforeMonth(int64_t year) { return kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0]; }

    // Counts the days of the y full years before 1 January of year: 0 for year 1, and 729635 + 499
    // - 19 + 4 = 730119 for year 2000.
    int64_t DaysBeforeYear(int64_t year)
    {
        const int64_t y = year - 1;
        return y * 365 + y / 4 - y / 100 + y / 400;
    }

    struct CivilDate
    {
        int32_t year, month, day;
    };

    CivilDate DateOfDayNumber(int64_t days)
    {
        // 400-year cycles of 146097 days, then 100-, 4- and 1-year ones; the
        // last century and year of a cycle are one day longer.
        const int64_t cycles400 = days / 146097;
        days -= cycles400 * 146097;
        int64_t cycles100 = days / 36524;
        // Four centuries of 36524 days are one short of the cycle, so its last day would start a
        // fifth. Day 146096 gives 4, is put back to 3, and comes out as 31 December 400.
        if (cycles100 == 4)
            cycles100 = 3;
        days -= cycles100 * 36524;
        const int64_t cycles4 = days / 1461;
        days -= cycles4 * 1461;
        int64_t years = days / 365;
        // The same for the last day of a four-year cycle: 1460 / 365 is 4, but the day belongs to
        // the fourth year.
        if (years == 4)
            years = 3;
        days -= years * 365;
        const int64_t year = cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1;
        const int32_t* before = DaysBeforeMonth(year);
        int32_t month = 1;
        // Ends by month 12, since days is less than the length of the year, before[12].
        while (days >= before[month])
            ++month;
        return CivilDate{ static_cast<int32_t>(year), month, static_cast<int32_t>(days - before[month - 1] + 1) };
    }

    // Seconds to add to UTC for local time, 3600 for one hour ahead. If the time can't be
    // converted, the offset is 0.
    int64_t LocalOffsetSecondsAt(time_t unixSeconds)
    {
        tm local;
        if (localtime_r(&unixSeconds, &local) == nullptr)
            return 0;
        return local.tm_gmtoff;
    }

    // Rounded down: a local reading before 1970 still names its own second.
    int64_t UnixSecondsOf(int64_t ticks)
    {
        const int64_t sinceEpoch = ticks - DateTime::kUnixEpochTicks;
        // Integer division cuts toward zero, so negative values are rounded up in size first: one
        // tick before the epoch gives -1, not 0.
        return sinceEpoch >= 0 ? sinceEpoch / DateTime::kTicksPerSecond : -((-sinceEpoch + DateTime::kTicksPerSecond - 1) / DateTime::kTicksPerSecond);
    }

    int64_t UtcNowTicks()
    {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return DateTime::kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    }

    // Near either end of the range an offset can carry the ticks outside it, and the constructor
    // would raise; conversions stop at the limit instead.
    int64_t ClampTicks(int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks); }
}

void DateTime::Ctor(int64_t ticks, DateTimeKind kind)
{
    // Must precede the packing: the sign bits of negative ticks would spill into the bits that
    // hold the kind.
    if (ticks < 0 || ticks > kMaxTicks)
        RaiseOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    if (kind < DateTimeKind::Unspecified || kind > DateTimeKind::Local)
        RaiseOutOfRange("kind", "Invalid DateTimeKind value.");
    m_DateData = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << kKindShift);
}

void DateTime::Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind)
{
    // The month has to be valid before it indexes the table below.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        RaiseOutOfRange("year", "Year, Month, and Day parameters describe an un-representable DateTime.");
    const int32_t* before = DaysBeforeMonth(year);
    // The limit depends on the year: February has 60 - 31 = 29 days in 2024 but 28 in 2023.
    if (day < 1 || day > before[month] - before[month - 1])
        RaiseOutOfRange("day", "Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        RaiseOutOfRange("second", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    const int64_t days = DaysBeforeYear(year) + before[month - 1] + day - 1;
    Ctor(days * kTicksPerDay + (hour * 3600 + minute * 60 + second) * kTicksPerSecond, kind);
}

DateTime DateTime::get_UtcNow() { return DateTime(UtcNowTicks(), DateTimeKind::Utc); }

DateTime DateTime::get_Now() { return DateTime(UtcNowTicks(), DateTimeKind::Utc).ToLocalTime(); }

int32_t DateTime::get_Year() const { return DateOfDayNumber(get_Ticks() / kTicksPerDay).year; }
int32_t DateTime::get_Month() const { return DateOfDayNumber(get_Ticks() / kTicksPerDay).month; }
int32_t DateTime::get_Day() const { return DateOfDayNumber(get_Ticks() / kTicksPerDay).day; }

DateTime DateTime::ToUniversalTime() const
{
    // An Unspecified time is taken as local here, but as UTC in ToLocalTime.
    if (get_Kind() == DateTimeKind::Utc)
        return *this;
    // The offset in force at that local time: the one at the instant the
    // local reading, taken as UTC, names, corrected once.
    const int64_t ticks = get_Ticks();
    const int64_t guess = LocalOffsetSecondsAt(static_cast<time_t>(UnixSecondsOf(ticks)));
    // Matters near a clock change. If clocks go from one to two hours ahead at 01:00 UTC, a local
    // 01:30 first finds two hours; looking again at 23:30 UTC finds the right one hour, giving
    // 00:30 UTC.
    const int64_t offset = LocalOffsetSecondsAt(static_cast<time_t>(UnixSecondsOf(ticks) - guess));
    return DateTime(ClampTicks(ticks - offset * kTicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (get_Kind() == DateTimeKind::Local)
        return *this;
    const int64_t ticks = get_Ticks();
    // One lookup is enough here, as the ticks are already read as UTC.
    const int64_t offset = LocalOffsetSecondsAt(static_cast<time_t>(UnixSecondsOf(ticks)));
    return DateTime(ClampTicks(ticks + offset * kTicksPerSecond), DateTimeKind::Local);
}
