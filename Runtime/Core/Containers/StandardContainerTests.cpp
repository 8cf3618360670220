/*
 * Checks the engine's allocator and vector resize helper through real standard containers. One
 * test probes the size limit, block alignment and rebinding. The other runs resize_trimmed over a
 * table of starting sizes and capacities, filling a vector with 1, 2, 3 and so on, then comparing
 * size, capacity and contents.
 */
#include "Runtime/Core/Containers/ResizeTrimmed.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include <gtest/gtest.h>
#include <ostream>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace
{
typedef std::vector<int, stl_allocator<int, kMemTempAlloc> > TempIntVector;

TEST(STLAllocator, LimitsSizeAndAlignsBlocks)
{
    TempIntVector vector;
    EXPECT_EQ(vector.max_size(), 0x7FFFFFFFu);
    // 2^31 is one past the limit of 2^31 - 1, so reserve throws before it asks the allocator for
    // memory.
    EXPECT_THROW(vector.reserve(size_t(1) << 31), std::length_error);
    vector.push_back(1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vector.data()) % 16, 0u);

    // Node containers rebind the allocator to their node type.
    std::map<int, int, std::less<int>, stl_allocator<std::pair<const int, int>, kMemTempAlloc> > map;
    map[3] = 4;
    EXPECT_EQ(map[3], 4);
}

struct TrimCase
{
    const char* description;
    size_t size;
    size_t capacity;
    size_t n;
    size_t expectedCapacity;
};

void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.description; }

class ResizeTrimmed : public ::testing::TestWithParam<TrimCase> {};

TEST_P(ResizeTrimmed, LeavesSizeAndCapacityExact)
{
    const TrimCase& c = GetParam();
    TempIntVector vector;
    vector.reserve(c.capacity);
    for (size_t i = 0; i < c.size; ++i)
        vector.push_back(static_cast<int>(i + 1));
    resize_trimmed(vector, c.n);
    EXPECT_EQ(vector.size(), c.n) << c.description;
    EXPECT_EQ(vector.capacity(), c.expectedCapacity) << c.description;
    // Kept elements still hold index + 1 and added ones are value-initialized to 0: growing from 2
    // to 5 gives 1, 2, 0, 0, 0.
    for (size_t i = 0; i < c.n; ++i)
        EXPECT_EQ(vector[i], i < c.size ? static_cast<int>(i + 1) : 0) << c.description << " element " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeTrimmed, ::testing::Values(
    TrimCase{"grow to the capacity", 2, 6, 6, 6},
    TrimCase{"grow below the capacity", 2, 8, 5, 5},
    TrimCase{"grow past the capacity", 3, 3, 7, 7},
    TrimCase{"shrink", 6, 8, 2, 2},
    TrimCase{"shrink to nothing", 4, 4, 0, 0},
    TrimCase{"same size does nothing", 3, 8, 3, 8}));
}
