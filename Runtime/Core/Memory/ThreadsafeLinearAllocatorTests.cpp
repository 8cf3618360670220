/*
 * Drives a linear allocator to its limits: the largest request a block takes, all blocks full, bad
 * pointers, old allocations, resizing and several threads at once. The single-threaded tests get a
 * fresh allocator from the fixture, so block indices, offsets and the frame index start at zero
 * and exact values can be expected. Overflowed requests land in the memory manager's TempOverflow
 * allocator, which the tests tell apart from the blocks. Used bytes, the overflow count and the
 * captured log show what a free or a maintenance call did.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Tests/Support/LogSink.h"

namespace
{
    const char* const kInvalidPointer = "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!";
    const char* const kFourFrames = "Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak";
    const char* const kRemaining = "Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance";

    BaseAllocator& TempOverflowAllocator()
    {
        return *GetMemoryManager().GetAllocator(kMemTempOverflow);
    }

    // The engine's configuration: 256 KB blocks, at most 64 of them.
    class ThreadsafeLinearAllocatorTest : public testing::Test
    {
    protected:
        static const int kBlockSize = 256 * 1024;
        ThreadsafeLinearAllocator m_Allocator{kBlockSize, 64, "ALLOC_TEMP_JOB"};

        // Contains also answers true for live overflowed pointers, so the TempOverflow allocator
        // has to be ruled out.
        bool InBlock(const void* pointer) const
        {
            return m_Allocator.Contains(pointer) && !TempOverflowAllocator().Contains(pointer);
        }
    };
}

TEST_F(ThreadsafeLinearAllocatorTest, RequestsThatDoNotFitABlockOverflow)
{
    struct Case { size_t size; size_t alignment; bool inBlock; };
    // A request needs size + alignment + 15 bytes and stays in a block only below 262144. With
    // alignment 16, a size of 262112 needs 262143 and fits; one byte more reaches 262144 and
    // overflows.
    const Case cases[] = {
        {1, 16, true},
        {kBlockSize - 16 - 15 - 1, 16, true},
        {kBlockSize - 16 - 15, 16, false},
        {kBlockSize - 64 - 15 - 1, 64, true},
        {kBlockSize - 64 - 15, 64, false},
        {kBlockSize, 16, false},
    };
    for (const Case& c : cases)
    {
        void* p = m_Allocator.Allocate(c.size, c.alignment);
        ASSERT_NE(nullptr, p) << c.size;
        EXPECT_EQ(c.inBlock, InBlock(p)) << c.size;
        EXPECT_EQ(c.inBlock ? 0 : 1, m_Allocator.GetOverflowCount()) << c.size;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % c.alignment) << c.size;
        EXPECT_EQ(c.size, m_Allocator.GetPtrSize(p));
        memset(p, 0x5A, c.size);
        m_Allocator.Deallocate(p);
        EXPECT_EQ(0, m_Allocator.GetOverflowCount()) << c.size;
        EXPECT_FALSE(TempOverflowAllocator().Contains(p)) << c.size;
    }
}

TEST_F(ThreadsafeLinearAllocatorTest, AfterAllBlocksAreFullRequestsOverflowUntilABlockEmpties)
{
    // Each request takes a quarter of a block.
    const size_t size = kBlockSize / 4 - 16 - 15;
    // Each request needs 65505 + 31 = 65536 bytes, so four fill a block exactly and blocks[i] lies
    // in block i / 4.
    std::vector<void*> blocks;
    for (int i = 0; i < 64 * 4; ++i)
        blocks.push_back(m_Allocator.Allocate(size, 16));
    for (void* p : blocks)
        ASSERT_TRUE(InBlock(p));
    EXPECT_EQ(64, m_Allocator.GetBlockCount());
    EXPECT_EQ(64u * kBlockSize, m_Allocator.GetReservedBytes());
    // A fifth request pushes a full block's offset to 327680 before it moves on, and GetUsedBytes
    // caps that at the block size.
    EXPECT_EQ(64u * kBlockSize, m_Allocator.GetUsedBytes());

    void* overflowed = m_Allocator.Allocate(size, 16);
    EXPECT_FALSE(InBlock(overflowed));
    EXPECT_EQ(-1, m_Allocator.GetCurrentBlock());
    EXPECT_EQ(1, m_Allocator.GetOverflowCount());

    // Emptying block 5 makes it current again, from its start.
    for (int i = 5 * 4; i < 6 * 4; ++i)
        m_Allocator.Deallocate(blocks[i]);
    // Only the fourth free brings the live count to zero, and with no current block the emptied
    // one takes over.
    EXPECT_EQ(5, m_Allocator.GetCurrentBlock());
    void* reused = m_Allocator.Allocate(size, 16);
    EXPECT_EQ(blocks[5 * 4], reused);
    EXPECT_EQ(64, m_Allocator.GetBlockCount());

    m_Allocator.Deallocate(reused);
    m_Allocator.Deallocate(overflowed);
    // Block 5's pointers were freed above, and freeing them again would be refused with an error.
    for (int i = 0; i < 64 * 4; ++i)
    {
        if (i / 4 != 5)
            m_Allocator.Deallocate(blocks[i]);
    }
    EXPECT_EQ(0u, m_Allocator.GetUsedBytes());
    EXPECT_EQ(0, m_Allocator.GetOverflowCount());
}

TEST_F(ThreadsafeLinearAllocatorTest, InvalidPointersAreRefusedAndNothingIsFreed)
{
    void* p = m_Allocator.Allocate(100, 16);
    void* q = m_Allocator.Allocate(100, 16);
    // The header word of &foreign[2] is foreign[1], which is zero and so lacks the live magic;
    // pointing at element 2 keeps both header words inside the array.
    alignas(16) uint64_t foreign[4] = {};

    LogCapture log;
    m_Allocator.Deallocate(p);
    m_Allocator.Deallocate(p);
    m_Allocator.Deallocate(&foreign[2]);
    log.ExpectMessage(kInvalidPointer, kLogTypeError);
    log.ExpectMessage(kInvalidPointer, kLogTypeError);
    EXPECT_EQ(2u, log.GetMessages().size());
    // q keeps its block alive: the second free did not take its count off.
    EXPECT_GT(m_Allocator.GetUsedBytes(), 0u);
    m_Allocator.Deallocate(q);
    EXPECT_EQ(0u, m_Allocator.GetUsedBytes());
}

TEST_F(ThreadsafeLinearAllocatorTest, AnAllocationKeptOverFourFramesWarnsOnce)
{
    void* kept = m_Allocator.Allocate(100, 16);
    // The allocation belongs to frame 0. The maintenances move to frames 1, 2, 3 and back to 0,
    // where the fourth finds a count of 1, warns and resets it; the eighth finds zero and is
    // silent.
    for (int frame = 0; frame < 8; ++frame)
    {
        LogCapture log;
        m_Allocator.FrameMaintenance(false);
        if (frame == 3)
            log.ExpectMessage(kFourFrames, kLogTypeWarning);
        EXPECT_EQ(frame == 3 ? 1u : 0u, log.GetMessages().size()) << "maintenance " << frame + 1;
    }

    // Freed within its frames, nothing is reported.
    m_Allocator.Deallocate(kept);
    // The late free of kept left frame 0 at -1; this allocation raises it to 0 and its free lowers
    // it again. When maintenance comes round to frame 0, the negative count is reset without a
    // warning.
    void* shortLived = m_Allocator.Allocate(100, 16);
    LogCapture log;
    m_Allocator.FrameMaintenance(false);
    m_Allocator.Deallocate(shortLived);
    for (int i = 0; i < 4; ++i)
        m_Allocator.FrameMaintenance(false);
    EXPECT_TRUE(log.GetMessages().empty());
}

// The warned-about allocation, freed afterwards, takes its frame's count
// below zero; the next maintenance that reaches that frame must reset it, or
// a later allocation kept as long in that frame is not reported.
TEST_F(ThreadsafeLinearAllocatorTest, AWarnedAllocationFreedLateDoesNotHideALaterOne)
{
    // A round runs eight maintenances, so both rounds allocate in frame 0. Without the reset in
    // the second four, the -1 left by the late free would turn the next round's count into 0 and
    // hide it.
    for (int round = 0; round < 2; ++round)
    {
        void* kept = m_Allocator.Allocate(100, 16);
        LogCapture log;
        for (int i = 0; i < 4; ++i)
            m_Allocator.FrameMaintenance(false);
        log.ExpectMessage(kFourFrames, kLogTypeWarning);
        EXPECT_EQ(1u, log.GetMessages().size()) << "round " << round;
        m_Allocator.Deallocate(kept);
        for (int i = 0; i < 4; ++i)
            m_Allocator.FrameMaintenance(false);
        EXPECT_EQ(1u, log.GetMessages().size()) << "round " << round << ": a late free is not reported";
    }
}

TEST_F(ThreadsafeLinearAllocatorTest, ShutDownWithLiveAllocationsWarnsOnce)
{
    void* a = m_Allocator.Allocate(100, 16);
    void* b = m_Allocator.Allocate(kBlockSize / 2, 16);
    // The first two use 131 + 131103 = 131234 bytes and this one no longer fits beside them, so
    // two blocks are live; the shut-down check stops at the first.
    void* c = m_Allocator.Allocate(kBlockSize / 2, 16);
    {
        LogCapture log;
        m_Allocator.FrameMaintenance(true);
        log.ExpectMessage(kRemaining, kLogTypeWarning);
        EXPECT_EQ(1u, log.GetMessages().size()) << "once";
    }

    for (void* p : {a, b, c})
        m_Allocator.Deallocate(p);
    LogCapture log;
    m_Allocator.FrameMaintenance(true);
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(ThreadsafeLinearAllocatorTest, ReallocateKeepsSmallerRequestsInPlaceAndCopiesLargerOnes)
{
    char* p = static_cast<char*>(m_Allocator.Allocate(100, 16));
    memset(p, 'x', 100);
    EXPECT_EQ(p, m_Allocator.Reallocate(p, 40, 16));
    EXPECT_EQ(100u, m_Allocator.GetPtrSize(p)) << "the stored size is kept";

    char* grown = static_cast<char*>(m_Allocator.Reallocate(p, 400, 16));
    EXPECT_NE(p, grown);
    EXPECT_EQ(std::string(100, 'x'), std::string(grown, 100));
    char* realigned = static_cast<char*>(m_Allocator.Reallocate(grown, 400, 4096));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(realigned) % 4096);
    // Only the first 100 bytes were ever written; the rest of the 400 holds nothing to compare.
    EXPECT_EQ(std::string(100, 'x'), std::string(realigned, 100));
    m_Allocator.Deallocate(realigned);
    // The test freed only the last pointer, so zero shows that Reallocate freed the blocks it
    // moved from.
    EXPECT_EQ(0u, m_Allocator.GetUsedBytes());
}

// Several threads allocate, fill, check and free at once, across block
// switches and overflow; every byte must stay theirs and every block empty.
TEST(ThreadsafeLinearAllocator, ConcurrentUseKeepsBlocksApart)
{
    // Four blocks of 16 KB serve four threads, each with up to nine live allocations of at most
    // 3015 bytes, so requests can find every block full.
    ThreadsafeLinearAllocator allocator(16 * 1024, 4, "ALLOC_TEMP_JOB");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&allocator, t] {
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int i = 0; i < 4000; ++i)
            {
                const size_t size = 16 + (i * 37 + t * 101) % 3000;
                unsigned char* p = static_cast<unsigned char*>(allocator.Allocate(size, 16));
                ASSERT_NE(nullptr, p);
                // The thread goes in the high four bits and the step in the low: thread 3, step 21
                // writes 48 + 5 = 53, and 53 / 16 gives 3 back.
                memset(p, t * 16 + i % 16, size);
                live.emplace_back(p, size);
                if (live.size() > 8 || i % 3 == 0)
                {
                    auto [q, qSize] = live.front();
                    const unsigned char expected = q[0];
                    for (size_t k = 0; k < qSize; ++k)
                        ASSERT_EQ(expected, q[k]);
                    // Equal bytes alone would also pass if another thread had overwritten the
                    // whole block.
                    EXPECT_EQ(t, expected / 16);
                    allocator.Deallocate(q);
                    live.erase(live.begin());
                }
            }
            for (auto [q, qSize] : live)
                allocator.Deallocate(q);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0u, allocator.GetUsedBytes());
    EXPECT_EQ(0, allocator.GetOverflowCount());
}
