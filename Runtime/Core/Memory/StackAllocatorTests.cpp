/*
 * Checks the stack allocator and the thread-local allocator in front of it through their public
 * calls. The stack tests push, free and resize blocks on small stacks and compare addresses, sizes
 * and counters after the steps; requests that do not fit are followed into the kMemTempOverflow
 * allocator. The TLSAllocator tests that need a stack start their own threads, and each of these
 * calls ThreadInitialize before it expects memory and ThreadCleanup when it is done with the
 * stack.
 */
#include <gtest/gtest.h>
#include <barrier>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoMemoryTests::AllocatorOf;
    using TarvoMemoryTests::RunOnNewThread;

    // Every test gets a fresh, empty stack of 4096 bytes, so offsets and counters start from zero.
    class StackAllocatorTest : public testing::Test
    {
    protected:
        StackAllocator m_Stack{4096, kMemTempOverflow, "ALLOC_TEMP_THREAD"};

        // Contains also answers for blocks in the overflow allocator, so a pointer counts as on
        // the stack only when that allocator denies it.
        bool OnStack(const void* pointer) const
        {
            return m_Stack.Contains(pointer) && !AllocatorOf(kMemTempOverflow).Contains(pointer);
        }
    };
}

// A block freed below the top stops counting as used at once, but its space comes back only when
// everything above it is popped.
TEST_F(StackAllocatorTest, FreedBlocksBelowTheTopArePoppedWithIt)
{
    void* a = m_Stack.Allocate(100, 16);
    void* b = m_Stack.Allocate(200, 16);
    void* c = m_Stack.Allocate(300, 16);
    EXPECT_EQ(600u, m_Stack.GetUsedBytes());
    // Three live blocks at 16 header bytes each.
    EXPECT_EQ(48u, m_Stack.GetBookkeepingBytes());
    EXPECT_EQ(4096u, m_Stack.GetReservedBytes());

    m_Stack.Deallocate(b);
    EXPECT_EQ(c, m_Stack.GetTop());
    // B's 200 bytes are gone from the sum although C above it is still the top.
    EXPECT_EQ(400u, m_Stack.GetUsedBytes());
    m_Stack.Deallocate(c);
    // Popping C uncovers B, which is already marked freed, so the pop carries on down to A.
    EXPECT_EQ(a, m_Stack.GetTop());
    EXPECT_EQ(1, m_Stack.GetAllocationCount());

    // The space of B and C is reused right above A.
    EXPECT_EQ(b, m_Stack.Allocate(200, 16));
    m_Stack.Deallocate(b);
    m_Stack.Deallocate(a);
    EXPECT_EQ(nullptr, m_Stack.GetTop());
    EXPECT_EQ(0u, m_Stack.GetUsedBytes());
    EXPECT_EQ(0u, m_Stack.GetBookkeepingBytes());
    // The peak dates from the moment all three blocks were live; A and the second B together
    // reached only 300.
    EXPECT_EQ(600u, m_Stack.GetPeakUsedBytes());
}

// Each block must meet its own alignment and still leave 16 bytes for its header above the end of
// the block below.
TEST_F(StackAllocatorTest, BlocksAreAlignedBehindTheirHeader)
{
    const size_t alignments[] = {16, 32, 64, 256};
    std::vector<void*> blocks;
    char* previousEnd = nullptr;
    for (size_t alignment : alignments)
    {
        char* p = static_cast<char*>(m_Stack.Allocate(24, alignment));
        ASSERT_TRUE(OnStack(p)) << alignment;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % alignment) << alignment;
        EXPECT_EQ(24u, m_Stack.GetPtrSize(p));
        if (previousEnd != nullptr)
        {
            EXPECT_GE(p - 16, previousEnd) << "header overlaps the block below, alignment " << alignment;
        }
        previousEnd = p + 24;
        blocks.push_back(p);
    }
    // Freed from the top down, so each call pops exactly one block.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        m_Stack.Deallocate(*it);
    EXPECT_EQ(0, m_Stack.GetAllocationCount());
}

TEST_F(StackAllocatorTest, WhatDoesNotFitGoesToTheOverflowLabelAndIsFreedThroughTheStack)
{
    BaseAllocator& overflow = AllocatorOf(kMemTempOverflow);
    // Other blocks may live in the overflow allocator, so the count is compared with its starting
    // value and not with zero.
    const int overflowCount = overflow.GetAllocationCount();
    void* low = m_Stack.Allocate(3000, 16);
    // The first block ends at offset 3016, which rounds up to 3024. That leaves 1072 bytes, too
    // few for 2000.
    void* big = m_Stack.Allocate(2000, 16);
    ASSERT_NE(nullptr, big);
    EXPECT_TRUE(OnStack(low));
    EXPECT_TRUE(overflow.Contains(big));
    // The stack vouches for its overflow blocks too, so callers can ask and free through it
    // without knowing where a block went.
    EXPECT_TRUE(m_Stack.Contains(big));
    EXPECT_EQ(2000u, m_Stack.GetPtrSize(big));
    // An overflow block touches neither the top nor the stack's own byte count.
    EXPECT_EQ(low, m_Stack.GetTop());
    EXPECT_EQ(3000u, m_Stack.GetUsedBytes());

    m_Stack.Deallocate(big);
    EXPECT_FALSE(overflow.Contains(big));
    EXPECT_EQ(overflowCount, overflow.GetAllocationCount());
    m_Stack.Deallocate(low);
}

TEST(StackAllocator, WithoutABlockEverythingOverflows)
{
    // With size 0 the constructor asks the system for nothing and the block pointer stays null, as
    // it does after a failed system allocation.
    StackAllocator stack(0, kMemTempOverflow, "ALLOC_TEMP_THREAD");
    BaseAllocator& overflow = AllocatorOf(kMemTempOverflow);
    void* p = stack.Allocate(16, 16);
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(overflow.Contains(p));
    EXPECT_EQ(nullptr, stack.GetTop());
    EXPECT_EQ(0u, stack.GetReservedBytes());
    stack.Deallocate(p);
    EXPECT_FALSE(overflow.Contains(p));
}

TEST_F(StackAllocatorTest, ReallocateGrowsTheTopInPlaceAndMovesLowerBlocks)
{
    char* a = static_cast<char*>(m_Stack.Allocate(64, 16));
    char* b = static_cast<char*>(m_Stack.Allocate(64, 16));
    memset(a, 'a', 64);
    memset(b, 'b', 64);

    // B is the top, so it grows where it is; the used bytes become 64 + 1000 = 1064.
    EXPECT_EQ(b, m_Stack.Reallocate(b, 1000, 16));
    EXPECT_EQ(1000u, m_Stack.GetPtrSize(b));
    EXPECT_EQ(1064u, m_Stack.GetUsedBytes());
    EXPECT_EQ(a, m_Stack.Reallocate(a, 32, 16)) << "shrinking stays in place";

    // A holds 32 bytes by now and lies below B, so growing it means a new block on top. Only those
    // 32 bytes are copied, which is why the comparison stops there.
    char* moved = static_cast<char*>(m_Stack.Reallocate(a, 128, 16));
    EXPECT_GT(moved, b);
    EXPECT_EQ(moved, m_Stack.GetTop());
    EXPECT_EQ(std::string(32, 'a'), std::string(moved, 32));
    // B's 1000 plus the new 128; the old place of A no longer counts, although B still keeps it
    // from being popped.
    EXPECT_EQ(1128u, m_Stack.GetUsedBytes());

    // Too large for what is left: the top moves to the overflow allocator.
    char* overflowed = static_cast<char*>(m_Stack.Reallocate(moved, 8000, 16));
    ASSERT_NE(nullptr, overflowed);
    EXPECT_TRUE(AllocatorOf(kMemTempOverflow).Contains(overflowed));
    EXPECT_EQ(std::string(32, 'a'), std::string(overflowed, 32));
    // The move released the old top, which makes B the top again.
    EXPECT_EQ(b, m_Stack.GetTop());
    EXPECT_EQ(std::string(64, 'b'), std::string(b, 64));

    m_Stack.Deallocate(overflowed);
    m_Stack.Deallocate(b);
    // A needs no free of its own: its old place was marked freed by the move and is popped
    // together with B.
    EXPECT_EQ(nullptr, m_Stack.GetTop());
    EXPECT_EQ(0u, m_Stack.GetUsedBytes());
}

TEST_F(StackAllocatorTest, FreeingTwiceOrAfterThePopChangesNothing)
{
    void* a = m_Stack.Allocate(100, 16);
    void* b = m_Stack.Allocate(100, 16);
    void* c = m_Stack.Allocate(100, 16);
    m_Stack.Deallocate(b);
    // B still lies below C here, so the second free is caught by the freed mark.
    m_Stack.Deallocate(b);
    EXPECT_EQ(2, m_Stack.GetAllocationCount());
    m_Stack.Deallocate(c);
    // The first free of C popped B as well and left A on top. C now lies above the top, which is
    // how this repeated free is recognised.
    m_Stack.Deallocate(c);
    EXPECT_EQ(a, m_Stack.GetTop());
    EXPECT_EQ(100u, m_Stack.GetUsedBytes());
    m_Stack.Deallocate(a);
}

// Whatever was pushed and popped in between, including padding for a wide
// alignment, blocks freed out of order and a block resized below the top,
// the next block starts right after the live top's current size.
TEST_F(StackAllocatorTest, PoppingGivesBackExactlyTheSpaceAboveTheTop)
{
    // The function between runs after the base is pushed and before the block whose address is
    // checked. It may resize the base, but must leave it in place and as the top.
    struct Case
    {
        const char* name;
        std::function<void(char* base)> between;
    };
    StackAllocator& stack = m_Stack;
    const Case cases[] = {
        {"a wide alignment", [&](char*) { stack.Deallocate(stack.Allocate(24, 256)); }},
        {"a block freed below another",
         [&](char*) {
             void* low = stack.Allocate(40, 64);
             void* high = stack.Allocate(8, 16);
             stack.Deallocate(low);
             stack.Deallocate(high);
         }},
        {"the base shrunk below the top",
         [&](char* base) {
             void* above = stack.Allocate(8, 16);
             EXPECT_EQ(base, stack.Reallocate(base, 20, 16));
             stack.Deallocate(above);
         }},
        {"the base grown as the top", [&](char* base) { EXPECT_EQ(base, stack.Reallocate(base, 300, 16)); }},
    };
    for (const Case& c : cases)
    {
        char* base = static_cast<char*>(m_Stack.Allocate(100, 16));
        c.between(base);
        // Read after the step, since some cases change the base's size.
        const size_t size = m_Stack.GetPtrSize(base);
        char* next = static_cast<char*>(m_Stack.Allocate(8, 16));
        // The base's end is rounded up to 16 and a 16-byte header follows. A base of 100 bytes
        // puts the next data at 112 + 16 = 128, one shrunk to 20 at 32 + 16 = 48, and one grown to
        // 300 at 304 + 16 = 320.
        EXPECT_EQ(base + ((size + 15) & ~size_t(15)) + 16, next) << c.name;
        EXPECT_EQ(next, m_Stack.GetTop()) << c.name;
        m_Stack.Deallocate(next);
        m_Stack.Deallocate(base);
        EXPECT_EQ(nullptr, m_Stack.GetTop()) << c.name;
        EXPECT_EQ(0u, m_Stack.GetUsedBytes()) << c.name;
    }
}

// A block whose end is not a multiple of 16: a top grown into its last bytes
// leaves no room, so the next request overflows instead of running past it.
TEST(StackAllocator, ATopGrownToAnUnalignedEndLeavesNoRoom)
{
    StackAllocator stack(4104, kMemTempOverflow, "ALLOC_TEMP_THREAD");
    // The first block sits behind its header at the block's start, so it
    // can grow to 4087 bytes, one short of the end.
    char* top = static_cast<char*>(stack.Allocate(16, 16));
    // The limit for growth is exclusive: the old 16 bytes plus 4072 free ones make 4088, and the
    // new size must stay below that.
    ASSERT_EQ(top, stack.Reallocate(top, 4087, 16));
    // The top ends at offset 4103, which rounds up to 4112 and so past the 4104 bytes of the
    // block. Even a single byte has to overflow.
    void* next = stack.Allocate(1, 16);
    EXPECT_TRUE(AllocatorOf(kMemTempOverflow).Contains(next));
    EXPECT_EQ(top, stack.GetTop());
    stack.Deallocate(next);
    stack.Deallocate(top);
}

namespace
{
    // A TLS allocator of the test's own; it shares the per-thread binding
    // with the memory manager's, so it is only used on threads the test
    // starts, which the manager never gave a stack.
    typedef TLSAllocator<StackAllocator> ThreadTempAllocator;
    // Logged by every instance made while the manager's own exists.
    const char* const kOnlyOneInstance = "Only one instance of the TLS allocator is allowed because of TLS implementation";

    // Made under the kMemManager label because ThreadCleanup deletes the stack under that label.
    // The TLS allocator owns the result once it is passed to ThreadInitialize.
    StackAllocator* NewThreadStack(size_t size)
    {
        return NewWithLabel<StackAllocator>(kMemManager, size, kMemTempOverflow, "ALLOC_TEMP_THREAD");
    }

}

TEST(TLSAllocator, OnlyOneInstanceIsExpected)
{
    // The capture has to exist before the allocators, since their constructors log the message.
    LogCapture log;
    ThreadTempAllocator first("first");
    ThreadTempAllocator second("second");
    // The instance count spans the whole process and the manager's allocator is already in it, so
    // the first instance made here logs as well as the second.
    log.ExpectMessage(kOnlyOneInstance, kLogTypeError);
    log.ExpectMessage(kOnlyOneInstance, kLogTypeError);
    EXPECT_EQ(2u, log.GetMessages().size());
}

TEST(TLSAllocator, ServesTheCallingThreadsStackAndNothingWithoutOne)
{
    LogCapture log;
    ThreadTempAllocator allocator("ALLOC_TEMP_THREAD");
    log.ExpectMessage(kOnlyOneInstance, kLogTypeError);

    RunOnNewThread([&] {
        int local = 0;
        EXPECT_FALSE(allocator.IsAvailable());
        EXPECT_EQ(nullptr, allocator.Allocate(64, 16));
        // The address of a local will do as a pointer: without a stack these calls return before
        // they look at it.
        EXPECT_EQ(nullptr, allocator.Reallocate(&local, 64, 16));
        EXPECT_FALSE(allocator.TryDeallocate(&local));
        EXPECT_FALSE(allocator.Contains(&local));

        allocator.ThreadInitialize(NewThreadStack(2048));
        ASSERT_TRUE(allocator.IsAvailable());
        StackAllocator* stack = ThreadTempAllocator::GetCurrentAllocator();
        void* p = allocator.Allocate(100, 16);
        EXPECT_EQ(p, stack->GetTop());
        EXPECT_EQ(100u, allocator.GetUsedBytes());
        EXPECT_EQ(2048u, allocator.GetReservedBytes());
        EXPECT_EQ(16u, allocator.GetBookkeepingBytes());
        EXPECT_EQ(100u, allocator.GetPtrSize(p));
        // TLSAllocator overrides neither the count nor the peak, so both stay at 0 even while a
        // block is live.
        EXPECT_EQ(0, allocator.GetAllocationCount());
        EXPECT_EQ(0u, allocator.GetPeakUsedBytes());
        EXPECT_TRUE(allocator.TryDeallocate(p));
        EXPECT_EQ(0u, allocator.GetUsedBytes());

        // This destroys the stack, so the local pointer to it must not be used afterwards.
        allocator.ThreadCleanup();
        EXPECT_FALSE(allocator.IsAvailable());
        EXPECT_EQ(0u, allocator.GetReservedBytes());
    });
}

TEST(TLSAllocator, StacksPastTheTableWorkButAreNotCounted)
{
    LogCapture log;
    ThreadTempAllocator allocator("ALLOC_TEMP_THREAD");
    log.ExpectMessage(kOnlyOneInstance, kLogTypeError);

    // One thread more than the table has slots, so exactly one stack stays unregistered.
    const int threadCount = ThreadTempAllocator::kMaxThreadAllocators + 1;
    // Both barriers also count the main thread. The first opens once every stack is bound and
    // holds its block; the second keeps the stacks alive until the sums have been read.
    std::barrier allBound(threadCount + 1);
    std::barrier checked(threadCount + 1);
    std::atomic<int> served{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
    {
        threads.emplace_back([&] {
            allocator.ThreadInitialize(NewThreadStack(1024));
            void* p = allocator.Allocate(16, 16);
            if (p != nullptr && ThreadTempAllocator::GetCurrentAllocator()->GetTop() == p)
                ++served;
            allBound.arrive_and_wait();
            checked.arrive_and_wait();
            allocator.Deallocate(p);
            allocator.ThreadCleanup();
        });
    }
    allBound.arrive_and_wait();
    // Every thread was served from its own stack, including the one without a slot.
    EXPECT_EQ(threadCount, served.load());
    // The sums cover only the registered stacks, one fewer than there are threads.
    EXPECT_EQ(1024u * ThreadTempAllocator::kMaxThreadAllocators, allocator.GetReservedBytes());
    EXPECT_EQ(16u * ThreadTempAllocator::kMaxThreadAllocators, allocator.GetUsedBytes());
    checked.arrive_and_wait();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0u, allocator.GetReservedBytes());
}

// The statistics are read from other threads while threads come and go.
TEST(TLSAllocator, StatisticsCanBeReadWhileThreadsEnd)
{
    LogCapture log;
    ThreadTempAllocator allocator("ALLOC_TEMP_THREAD");
    log.ExpectMessage(kOnlyOneInstance, kLogTypeError);

    std::atomic<bool> done{false};
    std::thread reader([&] {
        // A thread has at most one stack registered, with at most one 64-byte block on it, so four
        // threads can never add up to more than 256.
        while (!done.load())
            EXPECT_LE(allocator.GetUsedBytes(), 4u * 64);
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([&] {
            // Each round registers and destroys a whole stack, so the table keeps changing while
            // the reader sums it.
            for (int round = 0; round < 200; ++round)
            {
                allocator.ThreadInitialize(NewThreadStack(512));
                allocator.Deallocate(allocator.Allocate(64, 16));
                allocator.ThreadCleanup();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The reader is stopped only after the workers have been joined, so it can keep reading until
    // the last stack is gone.
    done = true;
    reader.join();
    EXPECT_EQ(0u, allocator.GetReservedBytes());
}
