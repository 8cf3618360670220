/*
 * Exercises the recursive mutex, its scope guard and the read-write spin lock. Whether the mutex
 * is free is probed from a second thread, since the owner's own attempt succeeds on a recursive
 * mutex. The contention tests guard plain integers, so lost updates would show in the final
 * totals.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"

namespace
{
// Unlocks on the probing thread, because a mutex must be released by the thread that holds it. The
// plain bool relies on RunOnThreads returning only after its threads have finished.
bool TryLockFromAnotherThread(Mutex& mutex)
{
    bool acquired = false;
    RunOnThreads(1, [&](int) {
        acquired = mutex.TryLock();
        if (acquired)
            mutex.Unlock();
    });
    return acquired;
}

TEST(Mutex, IsRecursiveAndExcludesOtherThreads)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_FALSE(TryLockFromAnotherThread(mutex));
    mutex.Unlock();
    // Two levels were taken, so one Unlock still leaves the mutex owned.
    EXPECT_FALSE(TryLockFromAnotherThread(mutex));
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(Mutex, ScopedLockReleasesWhenAnExceptionLeavesTheScope)
{
    Mutex mutex;
    try
    {
        ScopedMutexLock lock(mutex);
        throw std::runtime_error("script exception");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(Mutex, GuardsAPlainCounterAcrossThreads)
{
    Mutex mutex;
    int counter = 0;
    RunOnThreads(8, [&](int) {
        for (int i = 0; i < 10000; ++i)
        {
            ScopedMutexLock lock(mutex);
            ++counter;
        }
    });
    EXPECT_EQ(80000, counter);
}

TEST(Mutex, BlockUntilUnlockedWaitsForTheHolder)
{
    Mutex mutex;
    Semaphore aboutToBlock;
    std::atomic<bool> released{ false };
    bool sawRelease = false;
    mutex.Lock();
    Thread waiter;
    // The thread body is a lambda without captures, so the locals reach it through this struct,
    // which must outlive the waiter.
    struct Context
    {
        Mutex* mutex;
        Semaphore* aboutToBlock;
        std::atomic<bool>* released;
        bool* sawRelease;
    } context = { &mutex, &aboutToBlock, &released, &sawRelease };
    waiter.Run([](void* data) -> void* {
        Context* c = static_cast<Context*>(data);
        c->aboutToBlock->Signal();
        c->mutex->BlockUntilUnlocked();
        *c->sawRelease = c->released->load();
        return nullptr;
    }, &context);
    aboutToBlock.WaitForSignal();
    // Set before Unlock, so a waiter that gets past BlockUntilUnlocked must read true. The
    // semaphore only shows that it is about to block; arriving after the Unlock gives the same
    // result.
    released = true;
    mutex.Unlock();
    waiter.WaitForExit();
    EXPECT_TRUE(sawRelease);
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

// Writers keep two plain fields equal; readers must never see them differ.
TEST(ReadWriteSpinLock, ReadersNeverSeeAHalfFinishedWrite)
{
    ReadWriteSpinLock lock;
    int64_t first = 0, second = 0;
    std::atomic<int> tornReads{ 0 };
    const int iterations = 5000;
    RunOnThreads(8, [&](int index) {
        for (int i = 0; i < iterations; ++i)
        {
            if (index % 2 == 0)
            {
                // The guard lives to the end of this block, so both increments fall within one
                // write section.
                ReadWriteSpinLock::ScopedWrite write = lock.LockWrite();
                ++first;
                ++second;
            }
            else
            {
                lock.LockRead();
                if (first != second)
                    ++tornReads;
                lock.UnlockRead();
            }
        }
    });
    EXPECT_EQ(0, tornReads.load());
    // Indexes 0, 2, 4 and 6 write, which makes 4 * 5000 = 20000 increments.
    EXPECT_EQ(4 * iterations, first);
    EXPECT_EQ(first, second);
}
}
