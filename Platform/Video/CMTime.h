#pragma once
// Media times as the framework gives them: a value over a time scale, and a
// flag word whose low bit says the time is valid (an all-zero time is not).
#include <cmath>
#include <cstdint>

struct CMTime
{
    int64_t value;
    int32_t timescale;
    uint32_t flags;
};

constexpr uint32_t kCMTimeFlags_Valid = 1;
constexpr CMTime kCMTimeZero = {0, 1, kCMTimeFlags_Valid};
constexpr CMTime kCMTimeInvalid = {0, 0, 0};

inline bool CMTimeIsValid(CMTime time)
{
    return (time.flags & kCMTimeFlags_Valid) != 0 && time.timescale > 0;
}

// The nearest value at the time scale (a scale of 0 or less gives an
// invalid time).
inline CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    if (timescale <= 0 || !std::isfinite(seconds))
        return kCMTimeInvalid;
    return CMTime{int64_t(std::llround(seconds * timescale)), timescale, kCMTimeFlags_Valid};
}

inline double CMTimeGetSeconds(CMTime time)
{
    return CMTimeIsValid(time) ? double(time.value) / time.timescale : 0.0;
}
