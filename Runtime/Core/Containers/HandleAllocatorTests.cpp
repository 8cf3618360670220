/*
 * Checks the handles the allocator gives out, partly by building the expected 32-bit value by hand
 * and comparing it whole. Each test starts from a fresh allocator, whose first handle is slot 1
 * with generation 1. The expected values depend on the exact order of calls, because freed slots
 * are reused last freed first.
 */
#include "Runtime/Core/Containers/HandleAllocator.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // The shift binds tighter than the or, so MakeHandle(1, 2) is 0x02000001. The index must fit
    // in 24 bits or it would spill into the generation.
    uint32_t MakeHandle(uint32_t index, uint32_t generation) { return index | generation << HandleAllocator::kIndexBits; }
}

TEST(HandleAllocator, ReusingASlotBumpsItsGenerationAndInvalidatesOldHandles)
{
    HandleAllocator allocator(kMemDefault);
    const uint32_t first = allocator.Allocate();
    EXPECT_EQ(MakeHandle(1, 1), first);
    EXPECT_TRUE(allocator.IsValid(first));

    // Freeing rewrites the low 24 bits of slot 1 to the next free index, 2, so the handle stops
    // matching at once, before the generation changes.
    allocator.Free(first);
    EXPECT_FALSE(allocator.IsValid(first));
    const uint32_t second = allocator.Allocate();
    EXPECT_EQ(MakeHandle(1, 2), second);
    EXPECT_FALSE(allocator.IsValid(first));
    EXPECT_TRUE(allocator.IsValid(second));
    EXPECT_EQ(2u, allocator.AllocateIndex());

    // 0 and the reserved slot's pattern never count as handles.
    EXPECT_FALSE(allocator.IsValid(HandleAllocator::kInvalidHandle));
    EXPECT_FALSE(allocator.IsValid(HandleAllocator::kIndexMask));
}

TEST(HandleAllocator, GenerationWrapsAfter256Reuses)
{
    HandleAllocator allocator(kMemDefault);
    uint32_t handle = 0;
    // Each pass takes slot 1 again and adds 1 to its generation: 1, 2, up to 255, then 0 on pass
    // 256 as the carry drops out of the 32 bits.
    for (int i = 0; i < 256; ++i)
    {
        handle = allocator.Allocate();
        allocator.Free(handle);
    }
    EXPECT_EQ(MakeHandle(1, 0), handle);
    EXPECT_EQ(MakeHandle(1, 1), allocator.Allocate());
}

TEST(HandleAllocator, FreeAllReturnsEveryUsedSlotAndKeepsSlotZeroReserved)
{
    HandleAllocator allocator(kMemDefault);
    uint32_t handles[5];
    for (uint32_t& handle : handles)
        handle = allocator.Allocate();
    allocator.Free(handles[1]);
    allocator.Free(handles[3]);
    // The free list starts 4, 2 before this call; slots 1, 3 and 5 go on top, so the allocations
    // below return 5, 3, 1, 4, 2.
    allocator.FreeAll();

    std::set<uint32_t> indices;
    for (const uint32_t handle : handles)
    {
        EXPECT_FALSE(allocator.IsValid(handle));
        indices.insert(HandleAllocator::GetIndex(allocator.Allocate()));
    }
    EXPECT_EQ((std::set<uint32_t>{1, 2, 3, 4, 5}), indices);
    EXPECT_EQ(6u, allocator.AllocateIndex());
}

// Freeing something that is not a live handle must not put a slot on the
// free list twice, or two later allocations would share it.
TEST(HandleAllocator, FreeingWhatIsNotInUseIsIgnored)
{
    struct Case { const char* what; void (*freeIt)(HandleAllocator&, uint32_t stale); };
    const Case cases[] = {
        { "stale handle", [](HandleAllocator& a, uint32_t stale) { a.Free(stale); } },
        { "handle of another generation", [](HandleAllocator& a, uint32_t) { a.Free(MakeHandle(1, 7)); } },
        { "index 0", [](HandleAllocator& a, uint32_t) { a.FreeIndex(0); a.Free(HandleAllocator::kIndexMask); } },
        { "index past the slots", [](HandleAllocator& a, uint32_t) { a.FreeIndex(40); a.Free(MakeHandle(40, 1)); } },
        { "handle freed already", [](HandleAllocator& a, uint32_t) { a.Free(MakeHandle(2, 1)); } },
        { "free slot by index", [](HandleAllocator& a, uint32_t) { a.FreeIndex(2); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HandleAllocator allocator(kMemDefault);
        const uint32_t stale = allocator.Allocate();
        allocator.Free(stale);
        const uint32_t live = allocator.Allocate(); // reuses slot 1
        allocator.Free(allocator.Allocate());       // slot 2 now heads the free list

        // At this point slot 1 is live with generation 2, slot 2 is free and index 3 has no slot
        // yet. A free accepted by mistake would change the indices 2 and 3 expected below.
        c.freeIt(allocator, stale);

        EXPECT_TRUE(allocator.IsValid(live));
        const uint32_t a = allocator.Allocate();
        const uint32_t b = allocator.Allocate();
        EXPECT_EQ(2u, HandleAllocator::GetIndex(a));
        EXPECT_EQ(3u, HandleAllocator::GetIndex(b));
        EXPECT_TRUE(allocator.IsValid(live));
    }
}

TEST(HandleAllocator, ClearedOrExhaustedAllocatorHandsOutNothing)
{
    HandleAllocator cleared(kMemDefault);
    const uint32_t handle = cleared.Allocate();
    cleared.Clear();
    EXPECT_FALSE(cleared.IsValid(handle));
    EXPECT_EQ(HandleAllocator::kInvalidHandle, cleared.Allocate());
    cleared.FreeAll();
    EXPECT_EQ(HandleAllocator::kInvalidHandle, cleared.Allocate());

    // Every index up to 2^24 - 1 is handed out once, then the index space is
    // used up instead of wrapping onto the reserved slot 0.
    HandleAllocator full(kMemDefault);
    uint32_t last = 0;
    for (uint32_t i = 1; i <= HandleAllocator::kIndexMask; ++i)
        last = full.Allocate();
    EXPECT_EQ(MakeHandle(HandleAllocator::kIndexMask, 1), last);
    EXPECT_EQ(HandleAllocator::kInvalidHandle, full.Allocate());
    // Slot 5 becomes the only free one, with 0 as its next index. Taking it brings the head back
    // to 0, so the allocator is exhausted again.
    full.Free(MakeHandle(5, 1));
    EXPECT_EQ(MakeHandle(5, 2), full.Allocate());
    EXPECT_EQ(HandleAllocator::kInvalidHandle, full.Allocate());
}
