// Many threads allocating under mixed labels through the memory manager,
// freeing each other's blocks: statistics must balance and owners must stay
// right while blocks are live.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/TarvoDefaultAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
    // Everything a thread needs to check and free a block it did not allocate: the label goes to
    // FreeWithLabel, and the pattern is rebuilt from size and seed. Size must be at least 1, since
    // the last byte is addressed as size - 1.
    struct Block
    {
        unsigned char* data;
        size_t size;
        MemoryLabel label;
        unsigned char seed;
    };

    // Blocks handed from one thread to another, to be freed there.
    class Mailboxes
    {
    public:
        explicit Mailboxes(size_t count) : m_Boxes(count) {}
        void Post(size_t box, const Block& block)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Boxes[box].push_back(block);
        }
        // Moves the whole box out under the lock and leaves it empty, so a block is handed out
        // once and the caller checks and frees without holding the lock.
        std::vector<Block> Take(size_t box)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            return std::move(m_Boxes[box]);
        }

    private:
        std::mutex m_Lock;
        std::vector<std::vector<Block>> m_Boxes;
    };

    // Samples every 61st byte plus the last one, at the offsets FillPattern wrote. Size 100 with
    // seed 250 gives 250 at 0, 55 at 61 and 93 at 99, as the sums wrap at 256.
    bool HoldsPattern(const Block& block)
    {
        for (size_t i = 0; i < block.size; i += 61)
            if (block.data[i] != static_cast<unsigned char>(block.seed + i))
                return false;
        return block.data[block.size - 1] == static_cast<unsigned char>(block.seed + block.size - 1);
    }

    void FillPattern(const Block& block)
    {
        for (size_t i = 0; i < block.size; i += 61)
            block.data[i] = static_cast<unsigned char>(block.seed + i);
        block.data[block.size - 1] = static_cast<unsigned char>(block.seed + block.size - 1);
    }
}

TEST(MemoryManager, EightThreadsWithCrossThreadFreesLeaveEveryLabelBalanced)
{
    // Labels of every heap kind: the default allocators (small and large
    // blocks), the C-heap allocator behind NewDelete and the job linear
    // allocator.
    const MemoryLabel labels[] = {kMemDefault, kMemString, kMemBaseObject, kMemTexture, kMemProfiler, kMemNewDelete};
    MemoryManager& manager = GetMemoryManager();
    // The manager may already hold allocations, so counters are compared with a baseline rather
    // than with zero.
    std::map<MemoryLabel, uint64_t> usedBefore;
    std::map<MemoryLabel, int32_t> countBefore;
    for (MemoryLabel label : labels)
    {
        usedBefore[label] = manager.GetAllocator(label)->GetUsedBytes();
        countBefore[label] = manager.GetAllocator(label)->GetAllocationCount();
    }
    const uint64_t totalBefore = manager.GetTotalAllocatedMemory();

    const size_t kThreads = 8;
    const int kSteps = 6000;
    Mailboxes mailboxes(kThreads);
    std::atomic<int> wrongOwners{0};
    std::atomic<int> damagedBlocks{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // A fixed seed per thread repeats the same sizes, labels and choices on each run; only
            // the interleaving differs.
            std::mt19937 random(static_cast<unsigned>(t * 7919 + 1));
            std::vector<Block> live;
            auto release = [&](const Block& block) {
                if (!HoldsPattern(block))
                    ++damagedBlocks;
                // The lookup has to come before the free: afterwards the address may belong to
                // nobody or to another thread's new block.
                if (manager.FindOwningAllocator(block.data) != manager.GetAllocator(block.label))
                    ++wrongOwners;
                FreeWithLabel(block.data, block.label);
            };
            for (int step = 0; step < kSteps; ++step)
            {
                // Mostly small blocks, some past the small-block sizes.
                const size_t size = random() % 8 == 0 ? 4097 + random() % 30000 : 1 + random() % 4096;
                const MemoryLabel label = labels[random() % (sizeof(labels) / sizeof(labels[0]))];
                Block block{static_cast<unsigned char*>(MallocWithLabel(size, 16, label)), size, label, static_cast<unsigned char>(random())};
                ASSERT_NE(nullptr, block.data);
                FillPattern(block);
                if (manager.FindOwningAllocator(block.data) != manager.GetAllocator(label))
                    ++wrongOwners;
                // Added before the action is chosen, so live is never empty below and the modulo
                // by its size never divides by zero.
                live.push_back(block);
                // One step in four hands a block over and one in four frees one; above 64 blocks
                // the other two actions free as well, so a step ends with at most 64 live.
                const unsigned action = random() % 4;
                if (action == 0 && !live.empty())
                {
                    // Hand a block to another thread to free.
                    const size_t pick = random() % live.size();
                    // The offset added to t is 1 to 7, so a thread never posts to itself: thread 6
                    // drawing 3 gives (6 + 1 + 3) % 8 = 2.
                    mailboxes.Post((t + 1 + random() % (kThreads - 1)) % kThreads, live[pick]);
                    live.erase(live.begin() + pick);
                }
                else if (action == 1 || live.size() > 64)
                {
                    const size_t pick = random() % live.size();
                    release(live[pick]);
                    live.erase(live.begin() + pick);
                }
                if (step % 16 == 0)
                    for (const Block& received : mailboxes.Take(t))
                        release(received);
            }
            for (const Block& block : live)
                release(block);
        });
    for (std::thread& thread : threads)
        thread.join();
    // Blocks posted after a receiver's last Take are still in its box. They are freed here, once
    // no thread can post any more; otherwise the counters below would stay above the baseline.
    for (size_t t = 0; t < kThreads; ++t)
        for (const Block& block : mailboxes.Take(t))
        {
            EXPECT_TRUE(HoldsPattern(block));
            EXPECT_EQ(manager.GetAllocator(block.label), manager.FindOwningAllocator(block.data));
            FreeWithLabel(block.data, block.label);
        }

    EXPECT_EQ(0, wrongOwners.load());
    EXPECT_EQ(0, damagedBlocks.load());
    for (MemoryLabel label : labels)
    {
        EXPECT_EQ(usedBefore[label], manager.GetAllocator(label)->GetUsedBytes()) << GetMemoryLabelName(label);
        EXPECT_EQ(countBefore[label], manager.GetAllocator(label)->GetAllocationCount()) << GetMemoryLabelName(label);
    }
    EXPECT_EQ(totalBefore, manager.GetTotalAllocatedMemory());
}

// A thread's cached free blocks go back to the shared slabs when the thread
// ends, so the next thread is served from them; and freed blocks, cached or
// not, are never reported as owned.
TEST(TarvoDefaultAllocator, AnEndingThreadReturnsItsCachedBlocks)
{
    TarvoDefaultAllocator<LowLevelAllocator> allocator("TEST");
    void* freed = nullptr;
    // Joined at once, so the first thread has ended before the second one starts allocating.
    std::thread([&] {
        freed = allocator.Allocate(100, 16);
        allocator.Deallocate(freed);
        EXPECT_FALSE(allocator.Contains(freed));
    }).join();
    std::vector<void*> blocks;
    std::thread([&] {
        for (int i = 0; i < 600; ++i)
            blocks.push_back(allocator.Allocate(100, 16));
    }).join();
    EXPECT_NE(blocks.end(), std::find(blocks.begin(), blocks.end(), freed)) << "the first thread's cache went back to the slabs";
    EXPECT_TRUE(allocator.Contains(freed));
    EXPECT_EQ(600, allocator.GetAllocationCount());
    // 600 blocks of 100 bytes: requested sizes are counted, not rounded ones. The first thread's
    // block was freed and adds nothing.
    EXPECT_EQ(60000u, allocator.GetUsedBytes());
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(0, allocator.GetAllocationCount());
    // The peak survives the frees. It is 60000 and not 60100 because the first thread's 100 bytes
    // were gone before the others were taken.
    EXPECT_EQ(60000u, allocator.GetPeakUsedBytes());
}
