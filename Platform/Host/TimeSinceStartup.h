#pragma once
// The platform clock: seconds since its first use, from a monotonic counter
// that setting the wall clock does not move. Frame timing, graphics and
// analytics read it from any thread.

// Seconds since the first call (which answers exactly 0).
double GetTimeSinceStartup();

// A replacement clock answers seconds since startup itself. Tests install a
// manual clock, and a headless host its virtual clock, so nothing that is
// timed has to sleep.
typedef double (*TimeSinceStartupSource)();
// Null restores the monotonic clock. Returns the previous replacement (null
// for the monotonic clock).
TimeSinceStartupSource SetTimeSinceStartupSource(TimeSinceStartupSource source);
