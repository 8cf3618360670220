/*
 * Checks the pool's reuse order, its trimming schedule and its starting and cancelling of the
 * timer. Most cases use a timer that only counts calls, with the test calling Trim itself, so a
 * tick takes no real time. The last case runs the real thread timer and polls until the pool
 * reports it stopped.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Classes/Services/Video/MediaReadBufferPool.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
// Ticks only when the test says so.
class HandTimer : public MediaReadBufferTrimTimer
{
public:
    // Called from Release with the pool's lock held, so it must not call back into the pool.
    void Start(MediaReadBufferPool&) override { ++starts; }
    void Cancel() override { ++cancels; }
    int starts = 0;
    int cancels = 0;
};

// The tick on which the pool's last buffer goes, for a pool that starts
// with count buffers returned together; 0 when it never empties.
int TickThatEmpties(MediaReadBufferPool& pool, HandTimer& timer, size_t count)
{
    std::vector<void*> buffers;
    // All are acquired before any is returned; returning each at once would hand the same buffer
    // out again and hold only one.
    for (size_t i = 0; i < count; ++i)
        buffers.push_back(pool.Acquire());
    for (void* buffer : buffers)
        pool.Release(buffer);
    for (int tick = 1; tick <= 20; ++tick)
    {
        pool.Trim();
        // A negative tick marks a pool that emptied without cancelling its timer exactly once, so
        // the caller's comparison fails and still shows the tick.
        if (pool.GetCount() == 0)
            return timer.cancels == 1 && !pool.IsTrimTimerRunning() ? tick : -tick;
    }
    return 0;
}
} // namespace

TEST(MediaReadBufferPool, TheBufferReturnedLastIsHandedOutFirst)
{
    HandTimer timer;
    MediaReadBufferPool pool(timer);
    void* first = pool.Acquire();
    void* second = pool.Acquire();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(first, second);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 16);
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(1, timer.starts) << "the first buffer of an empty pool starts the timer, the second does not";
    EXPECT_EQ(second, pool.Acquire());
    EXPECT_EQ(first, pool.Acquire());
    EXPECT_EQ(0u, pool.GetCount());
    // Both buffers were taken out, but no Trim saw the pool empty, so the timer was never
    // cancelled.
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(1, timer.starts) << "still running: nothing emptied it";
}

TEST(MediaReadBufferPool, IdleBuffersAreFreedSoonerTheMoreThePoolHolds)
{
    const struct
    {
        size_t held;
        // For 9 buffers the limit is 10 - 9 = 1, the same as the special case for 10, so both go
        // on tick 2.
        int tick;
    } cases[] = {{1, 10}, {3, 8}, {9, 2}, {10, 2}, {11, 1}, {16, 1}};
    for (const auto& c : cases)
    {
        HandTimer timer;
        MediaReadBufferPool pool(timer);
        EXPECT_EQ(c.tick, TickThatEmpties(pool, timer, c.held)) << c.held << " buffers";
        // Emptied, a returned buffer starts the timer again.
        pool.Release(pool.Acquire());
        EXPECT_EQ(2, timer.starts) << c.held;
    }
}

TEST(MediaReadBufferPool, AnAcquiredBufferIsNoLongerAged)
{
    HandTimer timer;
    MediaReadBufferPool pool(timer);
    void* buffer = pool.Acquire();
    pool.Release(buffer);
    // Nine ticks bring a lone buffer to its limit of 9; a tenth would free it.
    for (int tick = 0; tick < 9; ++tick)
        pool.Trim();
    // Taken and given back, it starts idle again.
    pool.Release(pool.Acquire());
    for (int tick = 0; tick < 9; ++tick)
        pool.Trim();
    EXPECT_EQ(1u, pool.GetCount());
    pool.Trim();
    EXPECT_EQ(0u, pool.GetCount());
}

TEST(MediaReadBufferPool, TheThreadTimerEmptiesThePoolAndStops)
{
    MediaReadBufferThreadTimer timer;
    // Declared after the timer it refers to, and so destroyed before it.
    MediaReadBufferPool pool(timer);
    // Eleven go on the first tick, which comes at once.
    std::vector<void*> buffers;
    for (int i = 0; i < 11; ++i)
        buffers.push_back(pool.Acquire());
    for (void* buffer : buffers)
        pool.Release(buffer);
    // The thread may tick while buffers are still being returned and find fewer than eleven. Those
    // only age, and the next tick, about a second later, frees all eleven, so the loop allows for
    // more than one tick.
    for (int wait = 0; wait < 500 && pool.IsTrimTimerRunning(); ++wait)
        Thread::Sleep(0.01);
    EXPECT_EQ(0u, pool.GetCount());
    EXPECT_FALSE(pool.IsTrimTimerRunning());
}
