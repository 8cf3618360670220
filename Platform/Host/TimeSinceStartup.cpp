/*
 * Answers the time from the installed source or, without one, from the monotonic counter less its
 * first reading. The source sits in an atomic pointer, so it can be exchanged while other threads
 * read the clock.
 */
#include "Platform/Host/TimeSinceStartup.h"

#include <atomic>
#include <ctime>

static double ReadMonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

static double MonotonicTimeSinceStartup()
{
    const double now = ReadMonotonicSeconds();
    // Taken from the first call's reading, so that call answers exactly 0.
    static const double s_Start = now;
    return now - s_Start;
}

static std::atomic<TimeSinceStartupSource> s_Source{ nullptr };

double GetTimeSinceStartup()
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the source in between.
    const TimeSinceStartupSource source = s_Source.load(std::memory_order_acquire);
    return source != nullptr ? source() : MonotonicTimeSinceStartup();
}

TimeSinceStartupSource SetTimeSinceStartupSource(TimeSinceStartupSource source)
{
    return s_Source.exchange(source, std::memory_order_acq_rel);
}
