/*
 * Exercises the pooled heap and the TLSF allocator beneath it, checking returned pointers together
 * with the heap's own counters. Each fixture test gets a fresh heap, so reserved bytes start at
 * zero and a test can predict their exact growth. Several tests free everything and expect zero
 * again, which ties a pool's lifetime to the blocks inside it. Failure paths are checked through
 * captured log messages and console lines, and one workload drives a single heap from several
 * threads.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"
#include "Runtime/Core/Memory/Tlsf.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // A quarter of this is 256 KiB, so the 200 and 300 KiB requests below fall on either side of
    // it.
    const size_t kPoolSize = 1024 * 1024;
    const size_t kKB = 1024;

    class DynamicHeapAllocatorTest : public testing::Test
    {
    protected:
        // With a split threshold of 0 no rounded size is below it, so pooled requests all go to
        // the second list. Locking is on because some tests use the heap from other threads.
        DynamicHeapAllocator<LowLevelAllocator> m_Heap{kPoolSize, 0, true, "TEST_HEAP"};
    };

}

TEST_F(DynamicHeapAllocatorTest, RequestsOfAQuarterPoolOrMoreUseOnlyTheFrontPool)
{
    struct Step { size_t size; uint64_t reservedGrowth; const char* why; };
    // Each row depends on the pool state left by the rows before it, so the order matters. The
    // 1024 KiB pool takes 200 + 300 + 300 = 800 KiB, which leaves at most 224 KiB, too little for
    // the next 300 KiB.
    const Step steps[] = {
        {300 * kKB, 300 * kKB, "no pool yet: large path"},
        {200 * kKB, kPoolSize, "below a quarter: a new pool"},
        {300 * kKB, 0, "the front pool fits"},
        {300 * kKB, 0, "the front pool still fits"},
        {300 * kKB, 300 * kKB, "the front pool is full: large path, no new pool"},
        {kPoolSize, kPoolSize, "a whole pool's size is always large"},
    };
    std::vector<void*> blocks;
    for (const Step& step : steps)
    {
        const uint64_t reserved = m_Heap.GetReservedBytes();
        void* p = m_Heap.Allocate(step.size, 16);
        ASSERT_NE(nullptr, p) << step.why;
        EXPECT_TRUE(IsAligned(p, 16));
        EXPECT_TRUE(m_Heap.Contains(p));
        EXPECT_GE(m_Heap.GetPtrSize(p), step.size);
        memset(p, 0x5A, step.size);
        EXPECT_EQ(step.reservedGrowth, m_Heap.GetReservedBytes() - reserved) << step.why;
        blocks.push_back(p);
    }
    EXPECT_EQ(int(blocks.size()), m_Heap.GetAllocationCount());
    for (void* p : blocks)
        EXPECT_TRUE(m_Heap.TryDeallocate(p));
    EXPECT_EQ(0, m_Heap.GetAllocationCount());
    EXPECT_EQ(0u, m_Heap.GetUsedBytes());
    EXPECT_EQ(0u, m_Heap.GetReservedBytes());
    EXPECT_EQ(0u, m_Heap.GetBookkeepingBytes());
}

TEST_F(DynamicHeapAllocatorTest, APoolGoesBackWithItsLastBlock)
{
    std::vector<void*> blocks;
    // Sizes run from 100 to 590 bytes and add up to 17250, far below one pool.
    for (int i = 0; i < 50; ++i)
        blocks.push_back(m_Heap.Allocate(100 + i * 10, 16));
    EXPECT_EQ(kPoolSize, m_Heap.GetReservedBytes()) << "one pool serves them all";
    // One block is held back so that the pool stays alive while all the others are freed.
    void* last = blocks.back();
    blocks.pop_back();
    for (void* p : blocks)
        m_Heap.Deallocate(p);
    EXPECT_EQ(kPoolSize, m_Heap.GetReservedBytes());
    EXPECT_TRUE(m_Heap.Contains(blocks.front())) << "a freed address inside a live pool";
    int foreign = 0;
    EXPECT_FALSE(m_Heap.Contains(&foreign));
    EXPECT_FALSE(m_Heap.TryDeallocate(&foreign));
    m_Heap.Deallocate(last);
    EXPECT_EQ(0u, m_Heap.GetReservedBytes());
    // The pointer is dangling by now; only its address is looked up, nothing is read through it.
    EXPECT_FALSE(m_Heap.Contains(last));
}

TEST_F(DynamicHeapAllocatorTest, ReallocationStaysInPlaceWhenTheBlockIsAlignedAndFits)
{
    char* p = static_cast<char*>(m_Heap.Allocate(1000, 16));
    memset(p, 'a', 1000);
    EXPECT_EQ(p, m_Heap.Reallocate(p, 2000, 16)) << "grows into the free block after it";
    EXPECT_EQ(p, m_Heap.Reallocate(p, 500, 16)) << "shrinks in place";
    EXPECT_EQ(std::string(500, 'a'), std::string(p, 500));

    char* aligned = static_cast<char*>(m_Heap.Reallocate(p, 500, 4096));
    EXPECT_TRUE(IsAligned(aligned, 4096));
    EXPECT_EQ(std::string(500, 'a'), std::string(aligned, 500));

    // 600 KiB is above a quarter pool, so only the front pool or a system block of its own can
    // serve it. Either way the 500 old bytes must come along.
    char* large = static_cast<char*>(m_Heap.Reallocate(aligned, 600 * kKB, 16));
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(std::string(500, 'a'), std::string(large, 500));
    EXPECT_EQ(600 * kKB, m_Heap.GetPtrSize(large));
    char* back = static_cast<char*>(m_Heap.Reallocate(large, 100, 16));
    EXPECT_EQ(std::string(100, 'a'), std::string(back, 100));
    EXPECT_EQ(1, m_Heap.GetAllocationCount());

    int foreign = 0;
    EXPECT_EQ(nullptr, m_Heap.Reallocate(&foreign, 10, 16)) << "not this heap's block";
    // Size 0 acts as a free: null is the expected result, and the count below drops from 1 to 0.
    EXPECT_EQ(nullptr, m_Heap.Reallocate(back, 0, 16));
    EXPECT_EQ(0, m_Heap.GetAllocationCount());
}

TEST_F(DynamicHeapAllocatorTest, AnOverflowingSizeFailsWithTheLockReleased)
{
    {
        LogCapture log;
        EXPECT_EQ(nullptr, m_Heap.Allocate(SIZE_MAX - 100, 16));
        log.ExpectMessage("Size overflow in allocator.", kLogTypeError);
        EXPECT_EQ(1u, log.GetMessages().size());
    }
    void* fromOtherThread = nullptr;
    // If the failed call had kept the mutex, this thread would wait for it and the join would
    // never return, so a regression shows up as a hang.
    std::thread([&] { fromOtherThread = m_Heap.Allocate(64, 16); }).join();
    EXPECT_NE(nullptr, fromOtherThread);
    m_Heap.Deallocate(fromOtherThread);
}

TEST_F(DynamicHeapAllocatorTest, TheLargePathRetriesBeforeGivingUp)
{
    // Printed to the console as plain lines, not logged.
    LogCapture log;
    ConsoleCapture console;
    // 2^62 fits in size_t, so this is not the overflow case above: the request reaches the system
    // and is refused there.
    EXPECT_EQ(nullptr, m_Heap.Allocate(size_t(1) << 62, 16));
    std::vector<std::string> expected;
    for (int i = 1; i <= 4; ++i)
        expected.push_back("DynamicHeapAllocator allocation probe " + std::to_string(i) + " failed - Could not get memory for large allocation 4611686018427387904.\n");
    expected.push_back("DynamicHeapAllocator out of memory - Could not get memory for large allocation 4611686018427387904!\n");
    // This must be an ASSERT: the loop below indexes the captured lines by the expected count, 4
    // probes plus the final report.
    ASSERT_EQ(expected.size(), console.Lines().size()) << console.Text();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(kConsoleCategoryPlain, console.Lines()[i].category);
        EXPECT_EQ(expected[i], console.Lines()[i].text);
    }
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_EQ(0, m_Heap.GetAllocationCount());
}

// Random allocations, reallocations and frees at many alignments across
// several threads: every block keeps its bytes and the heap ends empty.
TEST_F(DynamicHeapAllocatorTest, RandomWorkloadKeepsEveryBlockIntact)
{
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 3; ++t)
        threads.emplace_back([this, t] {
            // Seeding with the thread index repeats each thread's sequence of random numbers from
            // run to run, though not how the threads interleave.
            std::mt19937 random(t);
            struct Live { unsigned char* p; size_t size; unsigned char tag; };
            std::vector<Live> live;
            for (int i = 0; i < 4000; ++i)
            {
                // Alignments are 16, 32, 64, 128 or 256. About one request in eight may reach
                // 60000 bytes, the others stop at 600, and the added 1 keeps size 0, which would
                // free on reallocation, out of the mix.
                const size_t alignment = size_t(16) << (random() % 5);
                const size_t size = 1 + random() % (random() % 8 == 0 ? 60000 : 600);
                // Of ten values, 0-4 allocate, 5-7 reallocate and 8-9 free, so the live set tends
                // to grow.
                const unsigned r = random() % 10;
                if (r < 5 || live.empty())
                {
                    unsigned char* p = static_cast<unsigned char*>(m_Heap.Allocate(size, alignment));
                    ASSERT_TRUE(p != nullptr && IsAligned(p, alignment));
                    const unsigned char tag = static_cast<unsigned char>(random());
                    memset(p, tag, size);
                    live.push_back({p, size, tag});
                    continue;
                }
                const size_t index = random() % live.size();
                Live& block = live[index];
                // The whole block is checked before it is changed or freed, so a write from a
                // neighbouring block or another thread is noticed here.
                for (size_t k = 0; k < block.size; ++k)
                    ASSERT_EQ(block.tag, block.p[k]);
                if (r < 8)
                {
                    unsigned char* p = static_cast<unsigned char*>(m_Heap.Reallocate(block.p, size, alignment));
                    ASSERT_TRUE(p != nullptr && IsAligned(p, alignment));
                    // Bytes gained by growing have no defined content, so the full new size is
                    // tagged again for the next check.
                    memset(p, block.tag, size);
                    block.p = p;
                    block.size = size;
                }
                else
                {
                    m_Heap.Deallocate(block.p);
                    // Erasing invalidates the `block` reference, so it has to follow the free that
                    // reads block.p.
                    live.erase(live.begin() + index);
                }
            }
            for (const Live& block : live)
                m_Heap.Deallocate(block.p);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, m_Heap.GetAllocationCount());
    EXPECT_EQ(0u, m_Heap.GetUsedBytes());
    EXPECT_EQ(0u, m_Heap.GetReservedBytes());
}

TEST(Tlsf, TheSmallestPoolHoldsOneMinimumBlock)
{
    alignas(16) static char memory[Tlsf::kMinPoolBytes + 64];
    // One byte short of the minimum must be refused, which pins the constant as the exact limit.
    EXPECT_EQ(nullptr, Tlsf::Create(memory, Tlsf::kMinPoolBytes - 1));
    Tlsf::Control* control = Tlsf::Create(memory, Tlsf::kMinPoolBytes);
    ASSERT_NE(nullptr, control);
    void* p = Tlsf::AllocateAligned(control, 8, 1);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(size_t(Tlsf::kMinBlockSize), Tlsf::BlockSize(p));
    // The single block took the whole pool, so even 8 bytes no longer fit; once it is freed, a
    // full minimum block does again.
    EXPECT_EQ(nullptr, Tlsf::AllocateAligned(control, 8, 1));
    Tlsf::Free(control, p);
    EXPECT_NE(nullptr, Tlsf::AllocateAligned(control, 8, Tlsf::kMinBlockSize));
}
