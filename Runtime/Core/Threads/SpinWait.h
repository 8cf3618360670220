#pragma once
// Waiting on another thread by polling for a short while before blocking:
// when the other thread answers within the spin, neither side pays for the
// kernel's sleep and wake.
#include <chrono>
#include <cstdint>
#include "Runtime/Core/Threads/AtomicOperations.h"

// Polls ready() until it answers true (then true) or about `limit` has
// passed (then false).
template<class Ready>
bool SpinUntil(Ready ready, std::chrono::nanoseconds limit)
{
    const int kPollsPerClockRead = 16;
    if (ready())
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        for (int i = 0; i < kPollsPerClockRead; ++i)
        {
            if (ready())
                return true;
            CpuYield();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return ready();
    }
}
