#include "Platform/Host/VirtualClock.h"

#include <atomic>
#include "Platform/Host/HostClock.h"
#include "Platform/Host/TimeSinceStartup.h"

static std::atomic<double> s_VirtualSeconds{ 0.0 };

double GetVirtualTime()
{
    return s_VirtualSeconds.load(std::memory_order_acquire);
}

void AdvanceVirtualTimeTo(double seconds)
{
    double current = s_VirtualSeconds.load(std::memory_order_acquire);
    while (seconds > current && !s_VirtualSeconds.compare_exchange_weak(current, seconds, std::memory_order_acq_rel))
    {
    }
}

void InstallVirtualClock()
{
    // The run loop's clock: virtual unless a window back end installed real
    // time, so the engine's time and the frames' dates always agree.
    SetTimeSinceStartupSource(&GetHostTime);
}
