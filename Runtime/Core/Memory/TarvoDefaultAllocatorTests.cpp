/*
 * Calls the default heap, IphoneNewLabelAllocator and LowLevelAllocator directly and checks
 * addresses, sizes, ownership answers and statistics. Fill writes a seeded pattern and Holds
 * compares it later, which shows whether data survived a move, a failed request or other threads.
 * The tests that construct an allocator each use their own, so counters start at zero and exact
 * totals can be compared once the blocks are freed. Two tests also rely on the header layout in
 * front of the data, so a change of that layout has to reach them too.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryTestSupport.h"
#include "Runtime/Core/Memory/TarvoDefaultAllocator.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoMemoryTests::Fill;
    using TarvoMemoryTests::Holds;
    using TarvoMemoryTests::kHuge;
    typedef TarvoDefaultAllocator<LowLevelAllocator> DefaultAllocator;

    // The pad the block carries, read from its layout: 0 or the u32 before the header.
    uint32_t PadOf(const void* data)
    {
        // The 8 bytes before the data hold the size shifted left by one, with bit 0 telling
        // whether a pad length is stored in front of them.
        uint64_t header;
        memcpy(&header, static_cast<const char*>(data) - 8, 8);
        uint32_t pad = 0;
        // With bit 0 clear, the 4 bytes before the header are no pad length, so the result stays
        // 0.
        if (header & 1)
            memcpy(&pad, static_cast<const char*>(data) - 12, 4);
        return pad;
    }

}

TEST(TarvoDefaultAllocator, BlocksAreAlignedCountedAndKnownExactly)
{
    DefaultAllocator allocator("TEST");
    struct Case { size_t size, alignment; };
    // The sizes add up to 6195 bytes; 70 at 4096 asks for an alignment far larger than the block.
    const Case cases[] = {{1, 16}, {24, 16}, {100, 32}, {1000, 64}, {5000, 256}, {70, 4096}};
    std::vector<void*> blocks;
    size_t used = 0;
    for (const Case& c : cases)
    {
        void* p = allocator.Allocate(c.size, c.alignment);
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(IsAligned(p, c.alignment)) << c.alignment;
        EXPECT_EQ(c.size, allocator.GetPtrSize(p));
        EXPECT_TRUE(allocator.Contains(p));
        // Ownership means the exact data pointer, so an address inside or just behind a live block
        // must be refused.
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(p) + 16)) << "one granule past the data pointer";
        Fill(p, c.size, 3);
        blocks.push_back(p);
        used += c.size;
    }
    const int count = static_cast<int>(blocks.size());
    EXPECT_EQ(count, allocator.GetAllocationCount());
    EXPECT_EQ(used, allocator.GetUsedBytes());
    // Six blocks at 23 bytes each: 6195 + 138 = 6333 reserved bytes.
    EXPECT_EQ(used + count * DefaultAllocator::kBlockOverhead, allocator.GetReservedBytes());
    EXPECT_GT(allocator.GetBookkeepingBytes(), uint64_t(count * DefaultAllocator::kBlockOverhead)) << "page-table pieces count too";
    for (void* p : blocks)
    {
        allocator.Deallocate(p);
        EXPECT_FALSE(allocator.Contains(p)) << "freed";
    }
    EXPECT_EQ(0, allocator.GetAllocationCount());
    EXPECT_EQ(0u, allocator.GetUsedBytes());
    EXPECT_EQ(0u, allocator.GetReservedBytes());
    EXPECT_EQ(0u, allocator.GetBookkeepingBytes()) << "the page table gives its pieces back";
    // The peak was reached after the last Allocate and must survive the frees.
    EXPECT_EQ(used, allocator.GetPeakUsedBytes());
}

// A slab's slots are set up only as they are first handed out: a slot that
// never was is no block, whatever bytes its memory happens to hold.
TEST(TarvoDefaultAllocator, ASlotNeverHandedOutIsNoBlock)
{
    DefaultAllocator allocator("TEST");
    void* first = allocator.Allocate(16, 16);
    ASSERT_NE(nullptr, first);
    // The last 32-byte slot of the 64 KB slab (slots start 64 bytes in):
    // made to look live, pad filler and size header in place.
    char* slab = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(first) & ~uintptr_t(0xFFFF));
    // (65536 - 64) / 32 gives 2046 slots; the last starts at offset 65504, and its data 16 bytes
    // later at 65520.
    char* last = slab + 64 + ((0x10000 - 64) / 32 - 1) * 32 + 16;
    // If the allocator had handed out this very slot, the writes below would damage a live block.
    ASSERT_NE(static_cast<void*>(last), first);
    const uint32_t live[2] = {0xAAAAAAAAu, 8};
    // Size 16 with the pad flag set, 33 in all; the pad length 8 and the 8-byte header fill the 16
    // bytes before the data.
    const uint64_t header = (uint64_t(16) << 1) | 1;
    memcpy(last - 16, live, sizeof(live));
    memcpy(last - 8, &header, sizeof(header));
    EXPECT_FALSE(allocator.Contains(last));
    EXPECT_TRUE(allocator.Contains(first));
    allocator.Deallocate(first);
    EXPECT_EQ(0, allocator.GetAllocationCount());
}

// Reallocation moves the system block and may need another pad at the new
// address or alignment; the data must follow.
TEST(TarvoDefaultAllocator, ReallocationKeepsDataWhenThePadChanges)
{
    DefaultAllocator allocator("TEST");
    // The first step repeats the starting size and alignment; the later ones grow and shrink in
    // turn, so the bytes kept are 100, 100, 300, 300, 64 and 64.
    const size_t steps[][2] = {{100, 16}, {5000, 64}, {300, 256}, {40000, 128}, {64, 16}, {9000, 1024}};
    size_t size = steps[0][0];
    char* p = static_cast<char*>(allocator.Allocate(size, steps[0][1]));
    Fill(p, size, 11);
    int padChanges = 0;
    for (const auto& step : steps)
    {
        // Read before the call, since the old block may be gone once Reallocate returns.
        const uint32_t oldPad = PadOf(p);
        char* q = static_cast<char*>(allocator.Reallocate(p, step[0], step[1]));
        ASSERT_NE(nullptr, q);
        EXPECT_TRUE(IsAligned(q, step[1]));
        const size_t kept = std::min(size, step[0]);
        EXPECT_TRUE(Holds(q, kept, 11)) << "size " << step[0] << " alignment " << step[1];
        padChanges += PadOf(q) != oldPad;
        // Refilled to its full new size, so that the next step can check the smaller of the two
        // sizes: without this, 5000 to 300 would compare bytes that were never written.
        Fill(q, step[0], 11);
        EXPECT_TRUE(allocator.Contains(q));
        EXPECT_EQ(step[0], allocator.GetPtrSize(q));
        p = q;
        size = step[0];
    }
    // At least one step must have changed the pad, or the test would not have covered its case.
    EXPECT_GT(padChanges, 0);
    EXPECT_EQ(size, allocator.GetUsedBytes());
    allocator.Deallocate(p);
    EXPECT_EQ(0, allocator.GetAllocationCount());
}

TEST(TarvoDefaultAllocator, FailedRequestsLeaveTheBlockAsItWas)
{
    DefaultAllocator allocator("TEST");
    void* p = allocator.Allocate(64, 16);
    Fill(p, 64, 5);
    EXPECT_EQ(nullptr, allocator.Allocate(kHuge, 16));
    // Even 16 bytes on top of SIZE_MAX - 8 would wrap around to 7, a request that could wrongly
    // succeed.
    EXPECT_EQ(nullptr, allocator.Allocate(SIZE_MAX - 8, 16)) << "the system size would overflow";
    // The result is not stored in p: after a failure the old pointer still owns the block and is
    // freed below.
    EXPECT_EQ(nullptr, allocator.Reallocate(p, kHuge, 16));
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_TRUE(Holds(p, 64, 5));
    EXPECT_EQ(1, allocator.GetAllocationCount());
    EXPECT_EQ(64u, allocator.GetUsedBytes());
    allocator.Deallocate(p);
}

TEST(TarvoDefaultAllocator, ServesManyThreadsAtOnce)
{
    DefaultAllocator allocator("TEST");
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&allocator, t] {
            std::vector<std::pair<void*, size_t>> live;
            for (unsigned i = 0; i < 5000; ++i)
            {
                // Sizes run from 16 to 2015 and differ between threads at the same step; thread 0
                // starts with 16, 147, 278.
                const size_t size = 16 + (i * 131 + t * 17) % 2000;
                void* p = allocator.Allocate(size, 16);
                Fill(p, size, t);
                live.emplace_back(p, size);
                // Two rounds of three free the oldest block, so the live set grows by one every
                // three rounds and 1667 blocks are left per thread. The push just above keeps
                // front() valid.
                if (i % 3 != 0)
                {
                    auto [q, qSize] = live.front();
                    ASSERT_TRUE(allocator.Contains(q));
                    // The seed is the thread number, so a block also given to another thread would
                    // show the wrong pattern.
                    ASSERT_TRUE(Holds(q, qSize, t));
                    allocator.Deallocate(q);
                    live.erase(live.begin());
                }
            }
            for (auto [q, qSize] : live)
                allocator.Deallocate(q);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Read after the joins, when no thread changes the counters any more.
    EXPECT_EQ(0, allocator.GetAllocationCount());
    EXPECT_EQ(0u, allocator.GetBookkeepingBytes());
}

TEST(IphoneNewLabelAllocator, KnowsExactlyTheBlocksItHandedOut)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ("IOS new_delete", allocator.GetName());
    // Comes from malloc directly, so the allocator must not claim it and the test frees it itself.
    void* foreign = malloc(64);
    void* p = allocator.Allocate(40, 16);
    void* wide = allocator.Allocate(40, 256);
    EXPECT_TRUE(IsAligned(wide, 256));
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_TRUE(allocator.Contains(wide));
    // Only a lower bound: the reported size may exceed the 40 bytes requested.
    EXPECT_GE(allocator.GetPtrSize(p), 40u);
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(p) + 16));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_EQ(0u, allocator.GetPtrSize(foreign));
    allocator.Deallocate(p);
    allocator.Deallocate(wide);
    EXPECT_FALSE(allocator.Contains(p));
    EXPECT_EQ(0u, allocator.GetUsedBytes()) << "no statistics";
    free(foreign);
}

TEST(IphoneNewLabelAllocator, ReallocationCopiesOwnedBlocksAndLeavesForeignOnesAlone)
{
    IphoneNewLabelAllocator allocator;
    char* p = static_cast<char*>(allocator.Allocate(100, 16));
    Fill(p, 100, 9);
    char* q = static_cast<char*>(allocator.Reallocate(p, 3000, 64));
    ASSERT_NE(nullptr, q);
    EXPECT_TRUE(IsAligned(q, 64));
    EXPECT_TRUE(Holds(q, 100, 9));
    EXPECT_TRUE(allocator.Contains(q));
    // Only the address is asked about here; p must not be read after the reallocation.
    EXPECT_FALSE(allocator.Contains(p));

    char* foreign = static_cast<char*>(malloc(32));
    Fill(foreign, 32, 4);
    // A pointer the allocator does not own yields a new block, while the old one stays with the
    // test, which still reads and frees it.
    void* fresh = allocator.Reallocate(foreign, 64, 16);
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(static_cast<void*>(foreign), fresh);
    EXPECT_TRUE(Holds(foreign, 32, 4)) << "the foreign block is left alone";
    free(foreign);
    allocator.Deallocate(fresh);
    allocator.Deallocate(q);
}

TEST(LowLevelAllocator, CallocZeroesAndRefusesOverflowingProducts)
{
    unsigned char* p = static_cast<unsigned char*>(LowLevelAllocator::Calloc(129, 8));
    ASSERT_NE(nullptr, p);
    // Both strings are built with an explicit length of 1032, because a zero byte would otherwise
    // end them.
    EXPECT_EQ(std::string(129 * 8, '\0'), std::string(reinterpret_cast<char*>(p), 129 * 8));
    LowLevelAllocator::Free(p);
    LogCapture log;
    // The product is 2^66, whose low 64 bits are 0, so an unchecked multiplication would turn this
    // into a request for 0 bytes.
    EXPECT_EQ(nullptr, LowLevelAllocator::Calloc(size_t(1) << 33, size_t(1) << 33));
    log.ExpectMessage("Overflow in memory allocator.", kLogTypeError);
    EXPECT_EQ(1u, log.GetMessages().size());
}
