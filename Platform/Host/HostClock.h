#pragma once
// The clock that the run loop, its timers and the display link read, and how
// the run loop waits for the next due date. Without an installed clock it is
// the virtual clock: waiting jumps the clock, nothing sleeps. A window back
// end installs real time, and waits that return early when its events come.
// Main thread only, except reading the time.

struct HostClock
{
    // Seconds, never running backwards.
    double (*now)();
    // Waits until date, or less when input arrives first.
    void (*waitUntil)(double date);
    // Waits for input when nothing is queued or timed; null waits for a
    // termination signal.
    void (*waitForInput)();
};

double GetHostTime();
void WaitForHostTime(double date);
// The installed clock's idle wait; null when it has none.
typedef void (*HostIdleWait)();
HostIdleWait GetHostIdleWait();
// Installs clock (null restores the virtual clock). The clock is not copied.
void SetHostClock(const HostClock* clock);
