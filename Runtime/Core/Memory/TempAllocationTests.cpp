// TempAlloc through the memory manager: the per-thread stacks, their
// overflow routes and the scoped scratch arrays.
#include <gtest/gtest.h>
#include <cstring>
#include <stdexcept>
#include <thread>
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

    // Looks up the stack of whichever thread calls it, so inside RunOnNewThread it answers for the
    // new thread, not for the test's own.
    StackAllocator* CurrentThreadStack()
    {
        return TLSAllocator<StackAllocator>::GetCurrentAllocator();
    }

}

TEST(TempAlloc, AThreadWithoutAStackIsServedByTempOverflow)
{
    RunOnNewThread([] {
        ASSERT_EQ(nullptr, CurrentThreadStack());
        BaseAllocator& overflow = AllocatorOf(kMemTempOverflow);
        // Other blocks may already live in this shared allocator, so the test compares with this
        // count instead of with 0.
        const int count = overflow.GetAllocationCount();
        char* p = static_cast<char*>(MallocWithLabel(100, 16, kMemTempAlloc));
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(overflow.Contains(p));
        memset(p, 7, 100);
        p = static_cast<char*>(ReallocWithLabel(p, 5000, 16, kMemTempAlloc));
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(overflow.Contains(p));
        // Byte 99 is the last of the original 100, so the growth carried the whole old content
        // over.
        EXPECT_EQ(7, p[99]);
        FreeWithLabel(p, kMemTempAlloc);
        EXPECT_EQ(count, overflow.GetAllocationCount());
    });
}

TEST(TempAlloc, AFullThreadStackOverflowsToTempOverflow)
{
    RunOnNewThread([] {
        GetMemoryManager().ThreadInitialize(64 * 1024);
        StackAllocator* stack = CurrentThreadStack();
        ASSERT_NE(nullptr, stack);
        EXPECT_EQ(64u * 1024, stack->GetBlockSize());
        EXPECT_EQ(kMemTempOverflow, stack->GetOverflowLabel());

        void* fits = MallocWithLabel(60000, 16, kMemTempAlloc);
        // The first block takes 60000 bytes plus a 16-byte header, which leaves at most 5520 of
        // the 65536, too few for 8000.
        void* overflowed = MallocWithLabel(8000, 16, kMemTempAlloc);
        // The overflowing request must leave the stack untouched, with the first block still on
        // top.
        EXPECT_EQ(fits, stack->GetTop());
        EXPECT_TRUE(AllocatorOf(kMemTempOverflow).Contains(overflowed));
        // The caller frees with the label it allocated with; finding the allocator that really
        // holds the block is the memory manager's work.
        FreeWithLabel(overflowed, kMemTempAlloc);
        EXPECT_FALSE(AllocatorOf(kMemTempOverflow).Contains(overflowed));
        FreeWithLabel(fits, kMemTempAlloc);
        EXPECT_EQ(nullptr, stack->GetTop());

        GetMemoryManager().ThreadCleanup();
        EXPECT_EQ(nullptr, CurrentThreadStack());
    });
}

TEST(TempAlloc, TheMainThreadStackOverflowsToTheJobAllocator)
{
    StackAllocator* stack = CurrentThreadStack();
    ASSERT_NE(nullptr, stack);
    EXPECT_EQ(1024u * 1024, stack->GetBlockSize());
    EXPECT_EQ(kMemTempJobAlloc, stack->GetOverflowLabel());

    // Takes 960 KB of the 1 MB stack, so at most 64 KB remain and the 128 KB request below cannot
    // fit.
    void* fill = MallocWithLabel(1024 * 1024 - 64 * 1024, 16, kMemTempAlloc);
    void* overflowed = MallocWithLabel(128 * 1024, 16, kMemTempAlloc);
    EXPECT_EQ(fill, stack->GetTop());
    EXPECT_TRUE(AllocatorOf(kMemTempJobAlloc).Contains(overflowed));
    EXPECT_FALSE(AllocatorOf(kMemTempOverflow).Contains(overflowed)) << "served from a job block";
    FreeWithLabel(overflowed, kMemTempAlloc);
    FreeWithLabel(fill, kMemTempAlloc);
    EXPECT_EQ(0u, AllocatorOf(kMemTempJobAlloc).GetUsedBytes());
}

TEST(TempAlloc, GrowingTheTopInPlaceKeepsThePointer)
{
    void* p = MallocWithLabel(100, 16, kMemTempAlloc);
    // Growth in place needs the block on top, where only free space follows it.
    ASSERT_EQ(p, CurrentThreadStack()->GetTop());
    EXPECT_EQ(p, ReallocWithLabel(p, 5000, 16, kMemTempAlloc));
    EXPECT_EQ(5000u, CurrentThreadStack()->GetPtrSize(p));
    FreeWithLabel(p, kMemTempAlloc);
    // A pop restores the block below as top, so null also requires that the stack was empty when
    // the test began.
    EXPECT_EQ(nullptr, CurrentThreadStack()->GetTop());
}

namespace
{
    // Its alignment of 64 exceeds the 16 of ordinary blocks, so the scratch array has to be
    // rounded up inside its stack memory.
    struct alignas(64) Wide
    {
        char bytes[64];
    };

    // Runs ALLOC_TEMP with `count` elements and reports where they went.
    template<class T>
    void ProbeScratchArray(size_t count, bool& onCallerStack, bool& inTempAllocBlock, uint64_t& tempBytesInScope)
    {
        // Its address marks this function's frame for the distance test below.
        int local = 0;
        ALLOC_TEMP(scratch, T, count);
        // ASSERT_NE returns without a value, so the function must be void and reports through
        // references.
        ASSERT_NE(nullptr, scratch);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(scratch) % alignof(T));
        memset(static_cast<void*>(scratch), 1, sizeof(T) * count);
        const ptrdiff_t distance = reinterpret_cast<char*>(scratch) - reinterpret_cast<char*>(&local);
        // Stack scratch may lie on either side of the local; 4096 leaves room for the 2000-byte
        // limit plus alignment.
        onCallerStack = scratchTempGuard.GetHeapPointer() == nullptr && distance > -4096 && distance < 4096;
        inTempAllocBlock = scratchTempGuard.GetHeapPointer() == scratch && scratchTempGuard.GetLabel() == kMemTempAlloc;
        // Read while the guard still holds the block; once the function returns, the bytes are
        // given back.
        tempBytesInScope = CurrentThreadStack()->GetUsedBytes();
    }
}

TEST(ScopedTempAlloc, SmallArraysLiveOnTheCallersStackLargeOnesInTempAlloc)
{
    struct Case { size_t count; bool onStack; };
    // With 4-byte ints, 499 elements are 1996 bytes and stay on the stack, while 500 are exactly
    // 2000, which is no longer below the limit.
    const Case cases[] = {{1, true}, {499, true}, {500, false}, {5000, false}};
    for (const Case& c : cases)
    {
        const uint64_t before = CurrentThreadStack()->GetUsedBytes();
        bool onStack = false, inBlock = false;
        uint64_t during = 0;
        ProbeScratchArray<int>(c.count, onStack, inBlock, during);
        EXPECT_EQ(c.onStack, onStack) << c.count;
        EXPECT_EQ(!c.onStack, inBlock) << c.count;
        // Used bytes count the requested size without header or rounding: 500 elements add 2000.
        EXPECT_EQ(c.onStack ? before : before + c.count * 4, during) << c.count;
        EXPECT_EQ(before, CurrentThreadStack()->GetUsedBytes()) << "freed at scope end, " << c.count;
    }

    bool onStack = false, inBlock = false;
    uint64_t during = 0;
    // Three elements are 192 bytes; alloca gets 256, so rounding up by as much as 63 still leaves
    // room for the array.
    ProbeScratchArray<Wide>(3, onStack, inBlock, during);
    EXPECT_TRUE(onStack);
}

TEST(ScopedTempAlloc, ZeroElementsGiveNull)
{
    ALLOC_TEMP(none, int, 0);
    // Zero bytes neither qualify for the stack nor reach the heap: Acquire returns null before it
    // allocates.
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(nullptr, noneTempGuard.GetHeapPointer());
}

TEST(ScopedTempAlloc, ABlockIsFreedWhenAnExceptionLeavesTheScope)
{
    const uint64_t before = CurrentThreadStack()->GetUsedBytes();
    try
    {
        // 3000 bytes are over the stack limit, so the guard has a real block to free.
        ALLOC_TEMP(scratch, char, 3000);
        ASSERT_NE(nullptr, scratch);
        throw std::runtime_error("leave");
    }
    catch (const std::runtime_error&)
    {
    }
    // Unwinding destroys the guard before the handler runs, so the count is already back.
    EXPECT_EQ(before, CurrentThreadStack()->GetUsedBytes());
}

TEST(ScopedTempAlloc, AnOverflowingElementCountFailsWithoutAllocating)
{
    LogCapture log;
    {
        // Four times SIZE_MAX / 2 does not fit, so the byte size becomes SIZE_MAX and the request
        // goes to the heap, which refuses it. The guard then holds null and frees nothing.
        ALLOC_TEMP(huge, int, SIZE_MAX / 2);
        EXPECT_EQ(nullptr, huge);
    }
    log.ExpectMessage("Overflow in memory allocator.", kLogTypeError);
    EXPECT_EQ(1u, log.GetMessages().size()) << "no out-of-memory report";
}
