#pragma once
// The counting semaphore the Metal device paces its frames with: Release
// raises the count by n but never above the maximum, and wakes one blocked
// waiter for each step of the raise that passes one; Wait lowers the count by
// one and blocks (without time-out) while it was not positive.
#include <cstdint>
#include "Runtime/Core/Threads/CountingSemaphore.h"

class CappedSemaphore
{
public:
    // Count 0; the OS semaphore is made here.
    explicit CappedSemaphore(int64_t maxCount = INT32_MAX)
        : m_Semaphore(0, maxCount < 0 ? 0 : (uint64_t)maxCount)
    {
    }

    void Release(int32_t n = 1) { m_Semaphore.Signal(n); }
    void Wait() { m_Semaphore.WaitForSignal(); }
    // Positive: banked releases; negative: minus the number of waiters.
    int32_t GetCount() const { return m_Semaphore.GetCount(); }

private:
    CountingSemaphore m_Semaphore;
};
