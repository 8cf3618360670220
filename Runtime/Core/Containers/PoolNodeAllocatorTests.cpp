#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <vector>
#include "Runtime/Core/Containers/PoolNodeAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// Emptied and refilled across several pool blocks, a set keeps its freed
// nodes (the memory in use stays) and hands out the same ones again, in
// order; destroying the pool returns them.
TEST(PoolNodeAllocator, ASetReusesItsFreedNodes)
{
    const int kCount = 2000;
    std::vector<const int*> firstNodes, secondNodes;
    firstNodes.reserve(kCount);
    secondNodes.reserve(kCount);
    MemoryManager& manager = GetMemoryManager();
    const uint64_t before = manager.GetTotalAllocatedMemory();
    uint64_t filled = 0;
    auto* pool = NewWithLabel<NodePool>(kMemDefault, kMemDefault);
    std::set<int, std::less<int>, PoolNodeAllocator<int>> values{ std::less<int>(), PoolNodeAllocator<int>(*pool) };
    for (int round = 0; round < 2; ++round)
    {
        for (int i = kCount - 1; i >= 0; --i)
            values.insert(i * 3);
        int expected = 0;
        for (const int& value : values)
        {
            EXPECT_EQ(expected, value);
            expected += 3;
            (round == 0 ? firstNodes : secondNodes).push_back(&value);
        }
        if (round == 0)
            filled = manager.GetTotalAllocatedMemory();
        values.clear();
        EXPECT_EQ(filled, manager.GetTotalAllocatedMemory());
    }
    std::sort(firstNodes.begin(), firstNodes.end());
    std::sort(secondNodes.begin(), secondNodes.end());
    EXPECT_EQ(firstNodes, secondNodes);
    DeleteWithLabel(pool, kMemDefault);
    EXPECT_EQ(before, manager.GetTotalAllocatedMemory());
}
