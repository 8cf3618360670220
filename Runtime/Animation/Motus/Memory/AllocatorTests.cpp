/*
 * Exercises the three runtime allocators through the addresses they return, the blocks they open
 * and the heap usage they leave behind. The chained allocator's tests follow its block list from
 * the first block to the current one and check data starts, capacities and links. The in-place
 * tests watch the cursor inside a stack buffer, where a refused request must not move it. Heap
 * checks take the label's used bytes first and expect the same figure after freeing, so other live
 * allocations under that label must not change in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Animation/Motus/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Motus/Memory/InPlaceAllocator.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"

namespace
{
using motus::memory::ChainedAllocator;

uintptr_t Address(const void* pointer)
{
    return reinterpret_cast<uintptr_t>(pointer);
}

// The block holds [p, p + size) within what the memory manager gave it.
void ExpectInsideBlock(const ChainedAllocator::Block* block, const void* p, size_t size)
{
    // The size comes from the heap, not from the block's own header, so a data start pushed too
    // far by alignment is caught even when the recorded capacity looks right.
    const size_t blockBytes = GetMemoryManager().FindOwningAllocator(block)->GetPtrSize(block);
    EXPECT_GE(Address(p), Address(block->dataStart));
    EXPECT_LE(Address(p) + size, Address(block->dataStart) + block->capacity);
    EXPECT_LE(Address(p) + size, Address(block) + blockBytes);
}
}

// Each case: requests in order, with the block each lands in (0 the first)
// and that block's capacity.
TEST(MotusChainedAllocator, RequestsFillBlocksAndOversizedOnesGetTheirOwn)
{
    struct Request { size_t size; size_t alignment; int block; size_t capacity; };
    struct Case { const char* name; Request requests[3]; };
    // In the second case 100 bytes end at 100, the 3000 start at 104 and end at 3104, and 1000
    // more would reach 4104, past 4096, so a new block opens. In the third, the 16-byte request
    // goes to a third block although the first still has room: only the current block is tried.
    const Case cases[] = {
        { "a large first request sizes its block", { { 10000, 16, 0, 10000 }, { 64, 16, 1, 4096 }, { 64, 16, 1, 4096 } } },
        { "small requests share the block", { { 100, 16, 0, 4096 }, { 3000, 8, 0, 4096 }, { 1000, 16, 1, 4096 } } },
        { "a large later request starts a block of its size", { { 100, 16, 0, 4096 }, { 5000, 16, 1, 5000 }, { 16, 4, 2, 4096 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChainedAllocator allocator(4096, kMemAnimation);
        const ChainedAllocator::Block* blocks[3] = {};
        int blockCount = 0;
        for (const Request& request : c.requests)
        {
            void* p = allocator.Allocate(request.size, request.alignment);
            ASSERT_NE(nullptr, p);
            // An index equal to the count so far marks a request expected to open a block. Table
            // indexes must therefore start at 0 and rise by at most one, or the lookup below
            // yields null.
            if (request.block == blockCount)
                blocks[blockCount++] = allocator.GetCurrentBlock();
            const ChainedAllocator::Block* block = blocks[request.block];
            EXPECT_EQ(block, allocator.GetCurrentBlock());
            EXPECT_EQ(request.capacity, block->capacity);
            EXPECT_EQ(0u, Address(p) % request.alignment);
            ExpectInsideBlock(block, p, request.size);
            memset(p, 0xA5, request.size);
        }
        // The chain links the blocks in order.
        EXPECT_EQ(blocks[0], allocator.GetFirstBlock());
        // Also catches a request that wrongly stayed in the old block: the same block would then
        // be recorded twice, and its next pointer would not lead to itself.
        for (int i = 0; i + 1 < blockCount; ++i)
            EXPECT_EQ(blocks[i + 1], blocks[i]->next);
        EXPECT_EQ(nullptr, blocks[blockCount - 1]->next);
    }
}

// A block is requested at A = max(alignment, 16) while its data start is
// aligned to the request only: alignment 4 starts right behind the 24-byte
// header; alignment 64 for the full capacity still ends inside the block
// (the address sanitizer checks the last byte written).
TEST(MotusChainedAllocator, DataStartFollowsTheRequestAndTheBlockAlignment)
{
    ChainedAllocator small(4096, kMemAnimation);
    void* p = small.Allocate(8, 4);
    ASSERT_NE(nullptr, p);
    const ChainedAllocator::Block* block = small.GetFirstBlock();
    EXPECT_EQ(0u, Address(block) % 16);
    EXPECT_EQ(Address(block) + sizeof(ChainedAllocator::Block), Address(p));

    // Many blocks at once, small and large, so that some would land where
    // a 16-aligned block pushes an aligned data start past the header room.
    std::vector<std::unique_ptr<ChainedAllocator> > wide;
    for (size_t alignment : { size_t(32), size_t(64), size_t(128) })
        for (size_t blockSize = 16; blockSize <= 1024; blockSize += 16)
        {
            for (size_t size : { blockSize, blockSize + 4096 })
            {
                // The block size equals the request, so the request takes the full capacity and no
                // spare tail can hide a misplaced data start. Keeping the allocators in the vector
                // holds all the blocks live together.
                wide.push_back(std::make_unique<ChainedAllocator>(size, kMemAnimation));
                char* q = static_cast<char*>(wide.back()->Allocate(size, alignment));
                ASSERT_NE(nullptr, q);
                EXPECT_EQ(0u, Address(q) % alignment);
                ExpectInsideBlock(wide.back()->GetFirstBlock(), q, size);
                q[size - 1] = 1;
            }
        }
}

TEST(MotusChainedAllocator, ResetFreesEveryBlockAndOverflowingSizesFail)
{
    BaseAllocator& heap = TarvoMemoryTests::AllocatorOf(kMemAnimation);
    const uint64_t before = heap.GetUsedBytes();
    {
        ChainedAllocator allocator(4096, kMemAnimation);
        // Each request needs a block of its own, since a second 3000 bytes would start at 3008 and
        // end at 6008, past 4096. The reset thus has five blocks to free.
        for (int i = 0; i < 5; ++i)
            ASSERT_NE(nullptr, allocator.Allocate(3000, 16));
        EXPECT_GT(heap.GetUsedBytes(), before);
        allocator.Reset();
        // Checked while the allocator is still alive, so the memory must have been returned by the
        // reset and not by the destructor.
        EXPECT_EQ(before, heap.GetUsedBytes());
        EXPECT_EQ(nullptr, allocator.GetFirstBlock());
        EXPECT_EQ(nullptr, allocator.GetCurrentBlock());
        // Usable again after the reset; the destructor frees the new block.
        ASSERT_NE(nullptr, allocator.Allocate(16, 16));
        EXPECT_EQ(4096u, allocator.GetFirstBlock()->capacity);
    }
    EXPECT_EQ(before, heap.GetUsedBytes());

    ChainedAllocator allocator(4096, kMemAnimation);
    ASSERT_NE(nullptr, allocator.Allocate(16, 16));
    const ChainedAllocator::Block* kept = allocator.GetCurrentBlock();
    // Adding to such a size can wrap: with 16 bytes already used, 16 + SIZE_MAX becomes 15, which
    // would seem to fit in the current block. SIZE_MAX - 16 plus the 24-byte header becomes 7, a
    // tiny heap request.
    for (size_t size : { SIZE_MAX, SIZE_MAX - 16, SIZE_MAX - 100 })
        EXPECT_EQ(nullptr, allocator.Allocate(size, 16)) << size;
    // A failed request leaves the chain as it was, with no empty block appended.
    EXPECT_EQ(kept, allocator.GetCurrentBlock());
    EXPECT_EQ(nullptr, kept->next);
}

TEST(MotusChainedAllocator, ReserveServesTheNextBytesFromOneBlock)
{
    ChainedAllocator allocator(4096, kMemAnimation);
    allocator.Reserve(0);
    EXPECT_EQ(nullptr, allocator.GetFirstBlock());

    // Leaves 96 bytes of the 4096, too few for the 1000 reserved next, so the reservation has to
    // open a block.
    ASSERT_NE(nullptr, allocator.Allocate(4000, 16));
    const ChainedAllocator::Block* first = allocator.GetCurrentBlock();
    allocator.Reserve(1000);
    const ChainedAllocator::Block* reserved = allocator.GetCurrentBlock();
    ASSERT_NE(first, reserved);
    EXPECT_EQ(reserved, first->next);
    EXPECT_EQ(1000u, reserved->capacity);
    // The 24-byte header is rounded up to 32, which puts the reserved data start on a 16-byte
    // boundary.
    EXPECT_EQ(Address(reserved) + 32, Address(reserved->dataStart));
    // 1000 bytes in pieces, all from the reserved block.
    for (size_t size : { size_t(496), size_t(256), size_t(248) })
    {
        // 496 + 256 + 248 is exactly 1000, and each size is a multiple of 8, so alignment adds no
        // padding between the pieces.
        void* p = allocator.Allocate(size, 8);
        EXPECT_EQ(reserved, allocator.GetCurrentBlock());
        ExpectInsideBlock(reserved, p, size);
    }
    // One more byte must open another block, which shows that the reserved one is exactly full.
    allocator.Allocate(1, 1);
    EXPECT_NE(reserved, allocator.GetCurrentBlock());
}

TEST(MotusInPlaceAllocator, CarvesTheBufferAndRefusesWhatDoesNotFit)
{
    alignas(16) char buffer[100];
    struct Case { const char* name; size_t first; size_t firstAlignment; size_t next; size_t nextAlignment; bool nextFits; };
    // With 61 bytes used, alignment 4 moves the start to 64, and 64 + 37 is 101, one past the end,
    // although 39 bytes remain. In the last case 10 + (SIZE_MAX - 4) would wrap to 5 and pass a
    // check made by plain addition.
    const Case cases[] = {
        { "the whole buffer leaves nothing", 100, 16, 1, 1, false },
        { "one byte more than is left", 60, 1, 41, 1, false },
        { "what is left fits exactly", 60, 1, 40, 4, true },
        { "the alignment gap counts", 61, 1, 37, 4, false },
        { "a huge size cannot wrap", 10, 1, SIZE_MAX - 4, 1, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        motus::memory::InPlaceAllocator allocator(buffer, sizeof(buffer));
        EXPECT_EQ(buffer, allocator.Allocate(c.first, c.firstAlignment));
        const char* cursor = allocator.GetCursor();
        void* next = allocator.Allocate(c.next, c.nextAlignment);
        if (c.nextFits)
        {
            // These offsets belong to the single fitting case, 60 bytes and then 40; another
            // fitting case would need its expected offsets in the table.
            EXPECT_EQ(buffer + 60, next);
            EXPECT_EQ(buffer + 100, allocator.GetCursor());
        }
        else
        {
            EXPECT_EQ(nullptr, next);
            // A refusal must not consume the alignment gap either, so a smaller request can still
            // use the bytes that are left.
            EXPECT_EQ(cursor, allocator.GetCursor());
        }
    }
}

TEST(MotusAllocator, BlocksComeFromTheLabel)
{
    BaseAllocator& heap = TarvoMemoryTests::AllocatorOf(kMemAnimation);
    const uint64_t before = heap.GetUsedBytes();
    motus::memory::MotusAllocator allocator(kMemAnimation);
    void* p = allocator.Allocate(5000, 64);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, Address(p) % 64);
    EXPECT_GT(heap.GetUsedBytes(), before);
    allocator.Deallocate(p);
    allocator.Deallocate(nullptr);
    EXPECT_EQ(before, heap.GetUsedBytes());
}

TEST(MotusInPlaceAllocator, EmptyAndUnalignedRequestsLeaveNoGap)
{
    alignas(16) char buffer[64];
    struct Case { const char* name; size_t first; size_t size; size_t alignment; ptrdiff_t offset; };
    // From cursor 3, alignment 16 moves the start to 16 even for zero bytes, and the cursor then
    // rests at 16 + 0.
    const Case cases[] = {
        { "zero bytes return the aligned pointer", 3, 0, 16, 16 },
        { "alignment 1 leaves no gap", 3, 5, 1, 3 },
        { "an aligned cursor stays where it is", 16, 4, 16, 16 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        motus::memory::InPlaceAllocator allocator(buffer, sizeof(buffer));
        ASSERT_EQ(buffer, allocator.Allocate(c.first, 1));
        EXPECT_EQ(buffer + c.offset, allocator.Allocate(c.size, c.alignment));
        EXPECT_EQ(buffer + c.offset + ptrdiff_t(c.size), allocator.GetCursor());
    }
}
