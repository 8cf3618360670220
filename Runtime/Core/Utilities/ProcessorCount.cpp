#include "Runtime/Core/Utilities/ProcessorCount.h"
#include <atomic>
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
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online <= 0)
        return 1;
    count = online > INT32_MAX ? INT32_MAX : (int32_t)online;
    s_CachedCount.store(count, std::memory_order_relaxed);
    return count;
}

void SetProcessorCountOverride(int32_t count)
{
    s_OverrideCount.store(count > 0 ? count : 0, std::memory_order_relaxed);
}
