#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include <time.h>

uint64_t GetAbsoluteTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}

uint64_t ConvertTicksToNanoseconds(uint64_t ticks, uint32_t numer, uint32_t denom)
{
    if (denom == 0)
        return 0;
    // Wide product: ticks of a long run times numer may pass 64 bits.
    return (uint64_t)((unsigned __int128)ticks * numer / denom);
}

uint64_t MachTicksToNanoseconds(uint64_t ticks)
{
    // The monotonic clock already counts nanoseconds.
    static const uint32_t kTimebaseNumer = 1;
    static const uint32_t kTimebaseDenom = 1;
    return ConvertTicksToNanoseconds(ticks, kTimebaseNumer, kTimebaseDenom);
}
