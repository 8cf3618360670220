#pragma once
// "System.DateTime": a count of 100-nanosecond ticks since 0001-01-01 00:00
// of the proleptic Gregorian calendar, with a kind (unspecified, UTC or
// local) in the top two bits, as the base library lays it out. Out-of-range
// arguments raise ArgumentOutOfRangeException.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"

// "System.DateTimeKind".
enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2
};

struct DateTime
{
    TARVO_STRUCT_NAMED(DateTime, "DateTime", "System", kCorlibImageName)

    static constexpr int64_t kTicksPerSecond = 10000000;
    static constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
    // 9999-12-31 23:59:59.9999999.
    static constexpr int64_t kMaxTicks = 3155378975999999999;
    // 1970-01-01 00:00.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;

    DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) { Ctor(ticks, kind); }
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
        DateTimeKind kind = DateTimeKind::Unspecified)
    {
        Ctor(year, month, day, hour, minute, second, kind);
    }

    // The script constructors (".ctor").
    void Ctor(int64_t ticks) { Ctor(ticks, DateTimeKind::Unspecified); }
    void Ctor(int64_t ticks, DateTimeKind kind);
    void Ctor(int32_t year, int32_t month, int32_t day) { Ctor(year, month, day, 0, 0, 0, DateTimeKind::Unspecified); }
    void Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    {
        Ctor(year, month, day, hour, minute, second, DateTimeKind::Unspecified);
    }
    void Ctor(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind);

    static DateTime get_Now();
    static DateTime get_UtcNow();

    int64_t get_Ticks() const { return static_cast<int64_t>(m_DateData & kTicksMask); }
    DateTimeKind get_Kind() const { return static_cast<DateTimeKind>(m_DateData >> kKindShift); }
    int32_t get_Year() const;
    int32_t get_Month() const;
    int32_t get_Day() const;
    int32_t get_Hour() const { return static_cast<int32_t>(get_Ticks() / (3600 * kTicksPerSecond) % 24); }
    int32_t get_Minute() const { return static_cast<int32_t>(get_Ticks() / (60 * kTicksPerSecond) % 60); }
    int32_t get_Second() const { return static_cast<int32_t>(get_Ticks() / kTicksPerSecond % 60); }
    int32_t get_Millisecond() const { return static_cast<int32_t>(get_Ticks() / 10000 % 1000); }

    // A UTC time stays; a local or unspecified one is read as local time.
    DateTime ToUniversalTime() const;
    // A local time stays; a UTC or unspecified one is read as UTC.
    DateTime ToLocalTime() const;

    uint64_t m_DateData = 0;

private:
    static constexpr int kKindShift = 62;
    static constexpr uint64_t kTicksMask = (uint64_t(1) << kKindShift) - 1;
};
