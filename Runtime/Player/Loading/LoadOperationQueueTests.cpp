/*
 * Fills an integer queue on one thread while another drains it, then checks the order read, the
 * capacities seen on the way and reuse after the blocks are freed. Only the producer touches the
 * capacity list until it is joined.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Runtime/Player/Loading/LoadOperationQueue.h"

namespace
{
    TEST(LoadOperationQueue, GrowsByDoublingBlocksAndKeepsOrderAcrossThreads)
    {
        const size_t kFirstBlock = 4096;
        // A first block of 4096 bytes holds 1024 four-byte values, so the count below is 8192
        // values, or 32768 bytes.
        const int32_t perBlock = static_cast<int32_t>(kFirstBlock / sizeof(int32_t));
        LoadOperationQueue<int32_t> queue(kFirstBlock);
        EXPECT_TRUE(queue.IsEmpty());
        std::vector<size_t> capacities;
        // 1 + 1 + 2 + 4 first-block sizes: four blocks, the capacity doubling.
        const int32_t count = 8 * perBlock;
        std::thread producer([&] {
            for (int32_t i = 0; i < count; ++i)
            {
                queue.Push(i);
                if (capacities.empty() || capacities.back() != queue.GetCapacityBytes())
                    capacities.push_back(queue.GetCapacityBytes());
            }
        });
        std::vector<int32_t> read;
        while (static_cast<int32_t>(read.size()) < count)
        {
            int32_t value = 0;
            if (queue.Peek(value))
            {
                read.push_back(value);
                queue.Pop();
            }
            else
                std::this_thread::yield();
        }
        producer.join();
        EXPECT_TRUE(queue.IsEmpty());
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(i, read[i]);
        // This sequence must come out however fast the reader drains, so popped space may not
        // stand in for growth.
        EXPECT_EQ((std::vector<size_t>{ kFirstBlock, 2 * kFirstBlock, 4 * kFirstBlock, 8 * kFirstBlock }), capacities);
        queue.FreeBlocks();
        EXPECT_TRUE(queue.IsEmpty());
        queue.Push(7);
        int32_t value = 0;
        ASSERT_TRUE(queue.Peek(value));
        EXPECT_EQ(7, value);
    }
}
