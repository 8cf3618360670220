/*
 * Readers and the writer contend for one atomic word by compare-and-swap. Acquire on taking the
 * lock pairs with release on leaving it, so a new holder sees what the last writer wrote.
 */
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/Core/Threads/AtomicOperations.h"

void ReadWriteSpinLock::LockRead()
{
    int64_t readers = m_Word.load(std::memory_order_relaxed);
    for (;;)
    {
        if (readers == kWriterHeld)
        {
            CpuYield();
            readers = m_Word.load(std::memory_order_relaxed);
            continue;
        }
        if (m_Word.compare_exchange_weak(readers, readers + 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;
    }
}

void ReadWriteSpinLock::UnlockRead()
{
    m_Word.fetch_sub(1, std::memory_order_release);
}

ReadWriteSpinLock::ScopedWrite ReadWriteSpinLock::LockWrite()
{
    int64_t expected = 0;
    while (!m_Word.compare_exchange_weak(expected, kWriterHeld, std::memory_order_acquire, std::memory_order_relaxed))
    {
        // A failed exchange stores the word it saw in expected. Without this reset the next try
        // could turn a count of 2 readers into kWriterHeld.
        expected = 0;
        CpuYield();
    }
    return ScopedWrite(*this);
}

void ReadWriteSpinLock::UnlockWrite()
{
    m_Word.store(0, std::memory_order_release);
}
