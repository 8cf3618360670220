/*
 * Checks the pool through the addresses it returns: fresh elements must come in address order and
 * freed ones in reverse order of release, which reveals the state of the hidden free list. Local
 * pools and lists clean up after themselves, while the last test leaves its pool to the
 * process-wide list.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Tests/Support/LogSink.h"

namespace
{
struct PoolShapeCase
{
    uint32_t elementSize, blockSize;
    uint32_t expectedElementSize, expectedBlockSize, expectedPerBlock;
};

TEST(MemoryPool, ConstructionRaisesElementAndBlockSize)
{
    // The inputs come first, then the expected results. 8192 / 12 gives 682 elements with 8 bytes
    // left over. A block size of 0 is not raised, and an element of 5000 bytes does not fit in
    // 4096, so both give 0 per block.
    const PoolShapeCase cases[] = {
        { 4, 100, 8, 4096, 512 },
        { 0, 0, 8, 0, 0 },
        { 12, 4097, 12, 8192, 682 },
        { 24, 0x8000, 24, 0x8000, 1365 },
        { 5000, 4096, 5000, 4096, 0 },
    };
    for (const PoolShapeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.elementSize << ", " << c.blockSize);
        MemoryPool pool(kMemPoolAlloc, 0, "test", c.elementSize, c.blockSize, 16);
        EXPECT_EQ(c.expectedElementSize, pool.GetElementSize());
        EXPECT_EQ(c.expectedBlockSize, pool.GetBlockSize());
        EXPECT_EQ(c.expectedPerBlock, pool.GetElementsPerBlock());
    }
}

TEST(MemoryPool, OversizeRequestIsLoggedAndLeavesTheFreeListAlone)
{
    MemoryPool pool(kMemPoolAlloc, 0, "test", 16, 4096, 16);
    char* first = static_cast<char*>(pool.AllocateOne());
    LogCapture log;
    EXPECT_EQ(nullptr, pool.Allocate(17));
    log.ExpectMessage("requested larger amount than block size! requested: 17, blocksize: 16", kLogTypeError);
    // The neighbour of the first element comes next, so the refused request took nothing from the
    // list.
    EXPECT_EQ(first + 16, pool.Allocate(16));
    EXPECT_EQ(1u, pool.GetBlockCount());
}

TEST(MemoryPool, GrowsByBlocksHandingOutFreshElementsInAddressOrder)
{
    // 12-byte elements keep most free-list links unaligned.
    for (const uint32_t elementSize : { 8u, 12u })
    {
        SCOPED_TRACE(elementSize);
        MemoryPool pool(kMemPoolAlloc, 0, "test", elementSize, 4096, 16);
        // 512 elements of 8 bytes, or 341 of 12 bytes with 4 bytes left unused at the end.
        const uint32_t perBlock = pool.GetElementsPerBlock();
        char* first = static_cast<char*>(pool.AllocateOne());
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 16);
        for (uint32_t i = 1; i < perBlock; ++i)
            ASSERT_EQ(first + i * elementSize, pool.AllocateOne());
        EXPECT_EQ(1u, pool.GetBlockCount());

        // The first block is now used up. The new one may lie anywhere, so the next address is
        // compared with its own first element.
        char* second = static_cast<char*>(pool.AllocateOne());
        EXPECT_EQ(2u, pool.GetBlockCount());
        EXPECT_EQ(second + elementSize, pool.AllocateOne());

        pool.DeallocateAll();
        EXPECT_EQ(0u, pool.GetBlockCount());
        // The pool must start over with a new block, because the old list pointed into freed
        // memory.
        EXPECT_NE(nullptr, pool.AllocateOne());
        EXPECT_EQ(1u, pool.GetBlockCount());
    }
}

TEST(MemoryPool, DeallocatedElementsAreReusedLastInFirstOut)
{
    MemoryPool pool(kMemPoolAlloc, 0, "test", 32, 4096, 16);
    void* a = pool.AllocateOne();
    void* b = pool.AllocateOne();
    // The third element of the block, still untouched at the head of the list. It may come out
    // only after both freed ones.
    void* next = static_cast<char*>(b) + 32;
    pool.Deallocate(nullptr);
    pool.Deallocate(a);
    pool.Deallocate(b);
    EXPECT_EQ(b, pool.AllocateOne());
    EXPECT_EQ(a, pool.AllocateOne());
    EXPECT_EQ(next, pool.AllocateOne());
}

TEST(MemoryPool, BlockTooSmallForOneElementGivesNull)
{
    MemoryPool pool(kMemPoolAlloc, 0, "test", 5000, 4096, 16);
    EXPECT_EQ(nullptr, pool.AllocateOne());
    // No block may be kept either, since it could never serve a request.
    EXPECT_EQ(0u, pool.GetBlockCount());
}

TEST(MemoryPool, PerTypePoolsLiveInTheirListInRegistrationOrder)
{
    // Owns both pools from their creation on, so the test must not delete them.
    MemoryPoolList list;
    MemoryPool* small = CreatePerTypeMemoryPool(24, list);
    MemoryPool* large = CreatePerTypeMemoryPool(200, list);
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, large);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(small, list[0]);
    EXPECT_EQ(large, list[1]);
    EXPECT_EQ(24u, small->GetElementSize());
    EXPECT_EQ(0x8000u, small->GetBlockSize());
    // Only the first element of a block is sure to have the block's alignment, as later ones
    // follow at steps of the element size.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(large->AllocateOne()) % 16);
    // The list destroys both pools, blocks included, when it goes.
}

TEST(MemoryPool, ProcessWidePoolListExistsAfterStartUp)
{
    // Registered in the process-wide list, which destroys it at shut-down, so it is not released
    // here.
    MemoryPool* pool = CreatePerTypeMemoryPool(48);
    ASSERT_NE(nullptr, pool);
    EXPECT_NE(nullptr, pool->AllocateOne());
}
}
