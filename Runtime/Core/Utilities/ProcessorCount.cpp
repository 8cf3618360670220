#include "Runtime/Core/Utilities/ProcessorCount.h"
#include <atomic>
#include <sched.h>
#include <unistd.h>

static std::atomic<int32_t> s_CachedCount{0};
static std::atomic<int32_t> s_OverrideCount{0};

int32_t GetProcessorCount()
{
    const int32_t overridden = s_OverrideCount.load(std::memory_order_relaxed);
    if (overridden > 0)
        return overridden;
    int32_t count = s_CachedCount.load(std::memory_order_relaxed);
    if (count > 0)
        return count;
    count = QueryProcessorCount();
    s_CachedCount.store(count, std::memory_order_relaxed);
    return count;
}

int32_t QueryProcessorCount()
{
    // The processors this process may run on: a process pinned to some
    // cores, or given a set of cores by its container, that sized its workers from
    // every online processor would run several workers a core.
    cpu_set_t allowed;
    long available = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    if (available <= 0)
        available = sysconf(_SC_NPROCESSORS_ONLN);
    if (available <= 0)
        return 1;
    return available > INT32_MAX ? INT32_MAX : (int32_t)available;
}

void SetProcessorCountOverride(int32_t count)
{
    s_OverrideCount.store(count > 0 ? count : 0, std::memory_order_relaxed);
}
