/*
 * Checks capping, waking and blocking through the semaphore's count. A negative count tells how
 * many threads have registered as waiters, so the threaded tests spin on it until the wanted state
 * is reached instead of sleeping.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/CappedSemaphore.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"

namespace
{
TEST(CappedSemaphore, ReleaseBanksUpToTheMaximum)
{
    const struct
    {
        int64_t maxCount;
        int32_t banked;
        int32_t released;
        int32_t expected;
    } cases[] = {
        { 3, 0, 2, 2 },
        { 3, 2, 5, 3 },
        { 3, 3, 1, 3 },
        { 3, 1, 0, 1 },
        { 0, 0, 4, 0 },
    };
    for (const auto& c : cases)
    {
        CappedSemaphore semaphore(c.maxCount);
        semaphore.Release(c.banked);
        // For { 3, 2, 5, 3 } the first call banks 2 and this one gives min(2 + 5, 3) = 3. A
        // release of 0 leaves the count alone.
        semaphore.Release(c.released);
        EXPECT_EQ(c.expected, semaphore.GetCount()) << c.banked << " + " << c.released << " capped at " << c.maxCount;
    }
}

TEST(CappedSemaphore, ReleaseWakesOnlyTheWaitersItPasses)
{
    CappedSemaphore semaphore(2);
    std::atomic<int> woken{ 0 };
    FinishWithin(60, "the waiters of the capped semaphore", [&] {
        RunOnThreads(4, [&](int index) {
            if (index < 3)
            {
                semaphore.Wait();
                ++woken;
                return;
            }
            // Releasing before all three waiters are counted would bank steps instead of waking
            // threads, and the figures below would differ.
            while (semaphore.GetCount() != -3)
                CpuYield();
            // Two steps of three waiters: two wake, one still waits.
            semaphore.Release(2);
            while (woken.load() != 2)
                CpuYield();
            EXPECT_EQ(-1, semaphore.GetCount());
            // The last waiter is passed, and the bank stops at the maximum.
            semaphore.Release(9);
            // From -1 the target is min(-1 + 9, 2) = 2: the step from -1 to 0 wakes the last
            // waiter and the other two are banked.
            EXPECT_EQ(2, semaphore.GetCount());
        });
    });
    EXPECT_EQ(3, woken.load());
}

TEST(CappedSemaphore, WaitBlocksUntilARelease)
{
    CappedSemaphore semaphore(1);
    std::atomic<bool> passed{ false };
    FinishWithin(60, "a wait on the capped semaphore", [&] {
        RunOnThreads(2, [&](int index) {
            if (index == 0)
            {
                semaphore.Wait();
                passed = true;
                return;
            }
            while (semaphore.GetCount() != -1)
                CpuYield();
            // The waiter may be counted but not yet asleep; either way it needs a signal to get
            // past Wait.
            EXPECT_FALSE(passed.load());
            semaphore.Release();
        });
    });
    EXPECT_TRUE(passed.load());
    EXPECT_EQ(0, semaphore.GetCount());
}
}
