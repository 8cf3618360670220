#pragma once
// Test support for anything that reads the clocks: a manual platform clock
// that moves only when a test moves it (no test sleeps), and a time manager
// placed in its manager slot for the test's duration.
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Time/TimeManager.h"

// Installed for the scope's life, starting at 0 s.
class ManualClock
{
public:
    ManualClock() : m_Previous(SetTimeSinceStartupSource(&Read)) { s_Seconds = 0.0; }
    ~ManualClock() { SetTimeSinceStartupSource(m_Previous); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Set(double seconds) { s_Seconds = seconds; }
    void Advance(double seconds) { s_Seconds += seconds; }
    double Now() const { return s_Seconds; }

private:
    static double Read() { return s_Seconds; }
    static inline double s_Seconds = 0.0;
    TimeSinceStartupSource m_Previous;
};

// A fresh time manager (reset at the clock's current time) in slot 7; the
// slot's previous occupant comes back at the end. Create the ManualClock
// first.
class ScopedTimeManager : public ScopedGlobalManager<TimeManager>
{
public:
    ScopedTimeManager() : ScopedGlobalManager(kTimeManagerSlot, &TypeRecords::TimeManager) {}
};

// Resets time at clock 0 and runs two frames (clock 0 s, then 1 s) with
// every fixed step they are due, so frame and fixed time have started.
inline void StartClockAndFixedSteps(ManualClock& clock, TimeManager& time)
{
    clock.Set(0.0);
    time.ResetTime(true);
    for (double now : { 0.0, 1.0 })
    {
        clock.Set(now);
        time.Update();
        while (time.StepFixedTime())
        {
        }
    }
}
