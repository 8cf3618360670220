#include "Runtime/Core/Containers/DynamicArray.h"
#include <gtest/gtest.h>
#include <ostream>
#include <cstdint>

namespace
{
TEST(DynamicArray, PushBackDoublesFromOne)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_EQ(array.get_memory_label(), kMemDynamicArray);
    const size_t expected[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i)
    {
        array.push_back(i * 10);
        EXPECT_EQ(array.capacity(), expected[i]) << "after push " << i + 1;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array[i], i * 10);
}

struct ResizeCase
{
    size_t initialCapacity;
    size_t newSize;
    bool exact;
    size_t expectedCapacity;
};

void PrintTo(const ResizeCase& c, std::ostream* out)
{
    *out << "capacity " << c.initialCapacity << " to size " << c.newSize << (c.exact ? " exact" : "");
}

class DynamicArrayResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(DynamicArrayResize, GrowsByTheGrowthRule)
{
    const ResizeCase& c = GetParam();
    dynamic_array<int> array(kMemTempAlloc);
    array.reserve(c.initialCapacity);
    array.resize_uninitialized(3);
    array.resize_uninitialized(c.newSize, c.exact);
    EXPECT_EQ(array.size(), c.newSize);
    EXPECT_EQ(array.capacity(), c.expectedCapacity);
    EXPECT_EQ(array.get_memory_label(), kMemTempAlloc);
}

INSTANTIATE_TEST_SUITE_P(Cases, DynamicArrayResize, ::testing::Values(
    ResizeCase{8, 10, false, 16},
    ResizeCase{4, 10, false, 10},
    ResizeCase{8, 10, true, 10},
    ResizeCase{8, 5, false, 8},   // fits: no growth
    ResizeCase{8, 1, true, 8}));  // shrinking keeps the storage

TEST(DynamicArray, ReserveNeverShrinksAndClearDeallocEmpties)
{
    dynamic_array<int> array;
    array.reserve(10);
    array.reserve(4);
    EXPECT_EQ(array.capacity(), 10u);
    array.resize_uninitialized(7);
    array.clear_dealloc();
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
}

TEST(DynamicArray, ResizeInitializedWritesOnlyNewElements)
{
    dynamic_array<int> array;
    array.push_back(7);
    array.resize_initialized(4, 3);
    ASSERT_EQ(array.size(), 4u);
    EXPECT_EQ(array[0], 7);
    EXPECT_EQ(array[1], 3);
    EXPECT_EQ(array[3], 3);
}

// The value may be one of the array's own elements, which growth moves.
TEST(DynamicArray, GrowthFromOwnElementCopiesValueFirst)
{
    dynamic_array<int64_t> array;
    for (int i = 1; i <= 4; ++i)
        array.push_back(i);
    ASSERT_EQ(array.capacity(), 4u);
    array.push_back(array[1]);
    EXPECT_EQ(array[4], 2);

    array.resize_initialized(20, array[2]);
    EXPECT_EQ(array[19], 3);
}

TEST(DynamicArray, WrappedExternalMemoryIsCopiedOnGrowthAndNeverFreed)
{
    int external[3] = {1, 2, 3};
    {
        dynamic_array<int> array;
        array.push_back(9); // owned storage, freed by assign_external
        array.assign_external(external, external + 3);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.data(), external);
        EXPECT_EQ(array.size(), 3u);
        EXPECT_EQ(array.capacity(), 3u);

        array.push_back(4);
        EXPECT_TRUE(array.owns_data());
        EXPECT_NE(array.data(), external);
        EXPECT_EQ(array.capacity(), 6u);
        EXPECT_EQ(array.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(array[i], i + 1);
    }
    {
        // Destroying a wrapping array frees nothing (a free of stack memory
        // would crash here).
        dynamic_array<int> array;
        array.assign_external(external, external + 3);
        array.clear_dealloc();
        EXPECT_EQ(array.capacity(), 0u);
        array.assign_external(external, external + 2);
    }
    EXPECT_EQ(external[0], 1);
    EXPECT_EQ(external[1], 2);
    EXPECT_EQ(external[2], 3);
}

TEST(DynamicArray, CopyTakesExactSizeAndLabelAssignmentKeepsLabel)
{
    dynamic_array<int> source(kMemTempAlloc);
    for (int i = 0; i < 5; ++i)
        source.push_back(i);
    ASSERT_EQ(source.capacity(), 8u);

    dynamic_array<int> copy(source);
    EXPECT_EQ(copy.capacity(), 5u);
    EXPECT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy.get_memory_label(), kMemTempAlloc);
    EXPECT_NE(copy.data(), source.data());
    EXPECT_EQ(copy[4], 4);

    dynamic_array<int> empty(kMemTempAlloc);
    dynamic_array<int> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.data(), nullptr);

    dynamic_array<int> target(kMemString);
    target = source;
    EXPECT_EQ(target.get_memory_label(), kMemString);
    EXPECT_EQ(target.capacity(), 5u);
    EXPECT_EQ(target[3], 3);

    target = target;
    EXPECT_EQ(target.size(), 5u);
    EXPECT_EQ(target[3], 3);
}

TEST(DynamicArray, StorageHonoursTheArrayAlignment)
{
    dynamic_array<uint8_t, 64> array;
    array.push_back(1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array.data()) % 64, 0u);
}
}
