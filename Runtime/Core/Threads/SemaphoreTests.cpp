/*
 * Checks how Semaphore and CountingSemaphore bank signals and hand them between threads. The
 * threads share the tests' locals by reference or pointer, so each test joins its threads before
 * those locals go away.
 */
#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/CountingSemaphore.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"

namespace
{
TEST(Semaphore, BanksSignalsAndHandsThemBetweenThreads)
{
    Semaphore semaphore;
    for (int i = 0; i < 3; ++i)
        semaphore.Signal();
    for (int i = 0; i < 2; ++i)
        semaphore.WaitForSignal();
    EXPECT_TRUE(semaphore.TryWaitForSignal());
    EXPECT_FALSE(semaphore.TryWaitForSignal()); // none left: it does not wait

    // Ping-pong with a fixed number of rounds: each side waits for the other.
    Semaphore ping, pong;
    // A plain int is enough: one thread writes it, and the test reads it after RunOnThreads has
    // joined both.
    int rounds = 0;
    RunOnThreads(2, [&](int index) {
        for (int i = 0; i < 1000; ++i)
        {
            if (index == 0)
            {
                ping.Signal();
                pong.WaitForSignal();
            }
            else
            {
                // Waiting first keeps the sides in step: ping opens round i for this side, and
                // pong lets the other side go on to round i + 1.
                ping.WaitForSignal();
                ++rounds;
                pong.Signal();
            }
        }
    });
    EXPECT_EQ(1000, rounds);
}

TEST(Semaphore, TimedWaitTakesABankedSignalOrGivesUp)
{
    Semaphore semaphore;
    // Nothing is banked, so this gives up after about 1 ms.
    EXPECT_FALSE(semaphore.WaitForSignal(1000u));
    semaphore.Signal();
    EXPECT_TRUE(semaphore.WaitForSignal(1000u));
    EXPECT_FALSE(semaphore.TryWaitForSignal()); // the signal was taken

    // A signal from another thread ends the wait; the bound only keeps a
    // lost one from hanging the test.
    bool woken = false;
    RunOnThreads(2, [&](int index) {
        if (index == 0)
            woken = semaphore.WaitForSignal(60000000u);
        else
            semaphore.Signal();
    });
    EXPECT_TRUE(woken);
}

TEST(Semaphore, ResetGivesAFreshUsableHandle)
{
    // A handle the reset or the re-creation broke would never wake.
    FinishWithin(60, "waiting on the reset and the re-created semaphore", [] {
        Semaphore semaphore;
        semaphore.Reset();
        semaphore.Signal();
        semaphore.WaitForSignal();
        // Create does nothing while a handle exists, so Destroy has to come first for a new one to
        // be made.
        semaphore.Destroy();
        semaphore.Create();
        semaphore.Signal();
        semaphore.WaitForSignal();
    });
}

TEST(CountingSemaphore, SignalBanksUpToTheMaximum)
{
    struct SignalCase
    {
        int32_t count;
        uint64_t maxCount;
        int32_t signals;
        int32_t expected;
    };
    // Start count, maximum, signals sent and expected count: 2 + 3 stops at 4, and zero or
    // negative signals leave 1 unchanged.
    const SignalCase cases[] = {
        { 4, 4, 3, 4 },
        { 2, 4, 3, 4 },
        { 0, 4, 3, 3 },
        { 1, 4, 0, 1 },
        { 1, 4, -2, 1 },
        // A count above the maximum is capped at construction.
        { 9, 4, 1, 4 },
    };
    for (const SignalCase& c : cases)
    {
        CountingSemaphore semaphore(c.count, c.maxCount);
        semaphore.Signal(c.signals);
        EXPECT_EQ(c.expected, semaphore.GetCount()) << c.count << " + " << c.signals << " capped at " << c.maxCount;
    }
}

TEST(CountingSemaphore, SignalWakesEveryBlockedWaiterItMeets)
{
    CountingSemaphore semaphore(0, 4);
    std::atomic<int> woken{ 0 };
    Thread waiters[2];
    struct Context
    {
        CountingSemaphore* semaphore;
        std::atomic<int>* woken;
    } context = { &semaphore, &woken };
    for (Thread& waiter : waiters)
    {
        waiter.Run([](void* data) -> void* {
            Context* c = static_cast<Context*>(data);
            c->semaphore->WaitForSignal();
            ++*c->woken;
            return nullptr;
        }, &context);
    }
    // At -2 both waiters are counted in. Signalling earlier could let one of them find a banked
    // signal and never block.
    while (semaphore.GetCount() != -2)
        CpuYield();
    semaphore.Signal(3);
    // Two of the three signals pay for the waiters and one stays banked: -2 + 3 = 1.
    EXPECT_EQ(1, semaphore.GetCount());
    for (Thread& waiter : waiters)
        waiter.WaitForExit();
    EXPECT_EQ(2, woken.load());
}

TEST(CountingSemaphore, EverySignalReachesOneWaiterUnderContention)
{
    CountingSemaphore semaphore;
    const int perThread = 2000;
    // Four threads signal and four wait, 2000 times each, so 8000 signals meet 8000 waits and the
    // count ends at 0. An odd number of threads would leave the two sides unequal.
    RunOnThreads(8, [&](int index) {
        for (int i = 0; i < perThread; ++i)
        {
            if (index % 2 == 0)
                semaphore.Signal();
            else
                semaphore.WaitForSignal();
        }
    });
    EXPECT_EQ(0, semaphore.GetCount());
}
}
