/*
 * Tests handover and exclusion of the reader-writer lock. The first two tests fix the interleaving
 * by spinning on the lock's own counts, which change before a thread blocks, so each step starts
 * from a known queue. The last one lets threads mix reads and writes freely and looks for torn
 * pairs.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"

namespace
{
    // Waits, without timing, until the lock's state shows what a test needs.
    template<class Condition>
    void SpinUntil(Condition condition)
    {
        while (!condition())
            std::this_thread::yield();
    }

    void JoinAll(std::vector<std::thread>& threads)
    {
        for (std::thread& thread : threads)
            thread.join();
    }
}

TEST(ReadWriteLockTests, ReadersWaitingBehindAWriterAllEnterTogetherWhenItLeaves)
{
    const int kReaders = 4;
    ReadWriteLock lock;
    std::atomic<int> entered(0);
    // Released only once every reader holds the lock at the same time.
    std::latch allInside(kReaders);

    lock.WriteLock();
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&] {
            lock.ReadLock();
            entered.fetch_add(1);
            // Waits while holding the read lock, so readers admitted one at a time would never get
            // past this point.
            allInside.arrive_and_wait();
            lock.ReadUnlock();
        });
    SpinUntil([&] { return lock.GetWaitingReaderCount() == kReaders; });
    EXPECT_EQ(0, entered.load());
    EXPECT_EQ(0, lock.GetActiveReaderCount());

    // Turns 4 waiting readers into 4 active ones in a single swap, then signals once for each.
    lock.WriteUnlock();
    JoinAll(readers);
    EXPECT_EQ(kReaders, entered.load());
    EXPECT_EQ(0, lock.GetActiveReaderCount());
    EXPECT_EQ(0, lock.GetWaitingReaderCount());
    EXPECT_EQ(0, lock.GetWriterCount());
}

TEST(ReadWriteLockTests, AWaitingWriterEntersAfterTheLastReaderAndKeepsNewReadersOut)
{
    ReadWriteLock lock;
    std::atomic<bool> writerDone(false);
    std::atomic<bool> writerSawLateReader(false);
    std::atomic<bool> lateReaderEntered(false);

    lock.ReadLock();
    std::thread writer([&] {
        lock.WriteLock();
        // Read under the write lock: true would mean that the late reader overtook the waiting
        // writer.
        writerSawLateReader.store(lateReaderEntered.load());
        writerDone.store(true);
        lock.WriteUnlock();
    });
    // The read lock held by this thread keeps the writer out, so a count of 1 here means waiting,
    // not active.
    SpinUntil([&] { return lock.GetWriterCount() == 1; });

    // A reader arriving now queues behind the waiting writer.
    std::thread lateReader([&] {
        lock.ReadLock();
        lateReaderEntered.store(true);
        lock.ReadUnlock();
    });
    SpinUntil([&] { return lock.GetWaitingReaderCount() == 1; });
    EXPECT_FALSE(writerDone.load());

    // The last active reader wakes the writer, whose WriteUnlock in turn admits the late reader.
    lock.ReadUnlock();
    writer.join();
    lateReader.join();
    EXPECT_TRUE(writerDone.load());
    EXPECT_FALSE(writerSawLateReader.load());
    EXPECT_TRUE(lateReaderEntered.load());
}

TEST(ReadWriteLockTests, WritersExcludeEachOtherAndReaders)
{
    const int kThreads = 4;
    const int kRounds = 2000;
    ReadWriteLock lock;
    // Plain fields: only the lock orders the accesses.
    int64_t first = 0;
    int64_t second = 0;
    std::atomic<int> tornReads(0);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
            {
                // In the same round, threads with even and odd t take opposite roles, and each
                // thread writes in half of its rounds.
                if ((round + t) % 2 == 0)
                {
                    ScopedWriteLock write(lock);
                    ++first;
                    // Stretches the moment in which the fields differ, so a reader wrongly let in
                    // is more likely to notice.
                    CpuYield();
                    ++second;
                }
                else
                {
                    ScopedReadLock read(lock);
                    if (first != second)
                        tornReads.fetch_add(1);
                }
            }
        });
    JoinAll(threads);
    // 4 threads * 2000 rounds / 2 = 4000 writes.
    EXPECT_EQ(kThreads * kRounds / 2, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(0, tornReads.load());
}
