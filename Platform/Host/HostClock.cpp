/*
 * Routes time reading and waiting through one atomically swapped table of functions, which starts
 * as the virtual clock.
 */
#include "Platform/Host/HostClock.h"

#include <atomic>
#include "Platform/Host/VirtualClock.h"

// The null idle wait comes back from GetHostIdleWait as null, so callers must check it before
// calling.
static const HostClock kVirtualClock = { &GetVirtualTime, &AdvanceVirtualTimeTo, nullptr };
static std::atomic<const HostClock*> s_Clock{ &kVirtualClock };

double GetHostTime()
{
    return s_Clock.load(std::memory_order_acquire)->now();
}

void WaitForHostTime(double date)
{
    s_Clock.load(std::memory_order_acquire)->waitUntil(date);
}

HostIdleWait GetHostIdleWait()
{
    return s_Clock.load(std::memory_order_acquire)->waitForInput;
}

void SetHostClock(const HostClock* clock)
{
    s_Clock.store(clock != nullptr ? clock : &kVirtualClock, std::memory_order_release);
}
