#pragma once
// Semaphore with a capped count and a lock-free fast path: it touches the
// kernel only when its count crosses zero.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Threads/Semaphore.h"

// count > 0: banked signals (at most maxCount); count < 0: minus the number of
// blocked waiters.
class CountingSemaphore
{
public:
    explicit CountingSemaphore(int32_t count = 0, uint64_t maxCount = INT32_MAX);

    // Banks up to n signals (capped by maxCount) and wakes one blocked waiter
    // per signal that meets one.
    void Signal(int32_t n = 1);
    void WaitForSignal();
    int32_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_Count;
    uint64_t m_MaxCount;
    PaddedSemaphore m_Semaphore;
};
