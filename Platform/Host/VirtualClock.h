#pragma once
// The headless host's clock: seconds that move only when the run loop moves
// them, so that frames and timers are the same on every run and nothing
// sleeps.

// Current virtual seconds (0 until the run loop advances them).
double GetVirtualTime();
// Moves the clock forward to seconds; an earlier value is ignored (the clock
// never runs backwards).
void AdvanceVirtualTimeTo(double seconds);
// Installs the run loop's clock (HostClock.h: this one unless a window back
// end installed real time) as the platform clock (GetTimeSinceStartup).
void InstallVirtualClock();
