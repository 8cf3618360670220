/*
 * Adds a process-wide offset to the system's seconds; it is atomic, so threads may read and
 * advance it concurrently.
 */
#include "Runtime/Network/NetworkClock.h"

#include <atomic>
#include <ctime>

namespace
{
std::atomic<int64_t> s_NetworkClockOffset{ 0 };
} // namespace

int64_t GetNetworkSeconds() { return int64_t(std::time(nullptr)) + s_NetworkClockOffset.load(std::memory_order_relaxed); }

void AdvanceNetworkClock(int64_t seconds) { s_NetworkClockOffset.fetch_add(seconds, std::memory_order_relaxed); }
