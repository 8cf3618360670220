#include "Runtime/Core/Threads/CountingSemaphore.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include <algorithm>

static int32_t CapOf(uint64_t maxCount)
{
    return (int32_t)std::min<uint64_t>(maxCount, INT32_MAX);
}

CountingSemaphore::CountingSemaphore(int32_t count, uint64_t maxCount)
    : m_Count(std::min(count, CapOf(maxCount))), m_MaxCount(maxCount)
{
}

void CountingSemaphore::Signal(int32_t n)
{
    if (n <= 0)
        return;
    MemoryBarrier();
    int32_t count = m_Count.load();
    int32_t target;
    do
    {
        target = (int32_t)std::min<int64_t>((int64_t)count + n, CapOf(m_MaxCount));
        // Never lowers the count: signalling only banks or wakes.
        if (target <= count)
            return;
    }
    while (!m_Count.compare_exchange_weak(count, target));
    // Every step taken while the count was negative meets one blocked waiter.
    for (int32_t step = count; step < target && step < 0; ++step)
        m_Semaphore.Signal();
}

void CountingSemaphore::WaitForSignal()
{
    if (m_Count.fetch_sub(1) <= 0)
        m_Semaphore.WaitForSignal();
    MemoryBarrier();
}
