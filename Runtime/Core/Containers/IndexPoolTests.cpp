/*
 * Runs one pool with a bit array that defaults to set, one that defaults to clear and an int32
 * data array, and checks that the three follow the indices. The fixture registers them before the
 * first allocation, so capacity starts at 0 and storage appears as the pool grows. Further tests
 * register arrays later, remove some, and change bits directly.
 */
#include "Runtime/Core/Containers/IndexPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // The pool keeps the addresses of these values and reads them on each allocate and free, so
    // they must outlive the registration.
    const int32_t kOnAllocate = 7;
    const int32_t kOnFree = -1;

    // A data array of int32 owned like a subsystem would own one.
    struct IntArray
    {
        explicit IntArray(IndexPool& pool) : pool(pool) { pool.RegisterDataArray(sizeof(int32_t), &storage, &kOnAllocate, &kOnFree); }
        ~IntArray() { pool.UnregisterDataArray(&storage); }
        int32_t operator[](int32_t index) const { return static_cast<const int32_t*>(storage)[index]; }

        IndexPool& pool;
        void* storage = nullptr;
    };

    class IndexPoolTest : public ::testing::Test
    {
    protected:
        std::vector<int32_t> AllocateMany(int count)
        {
            std::vector<int32_t> indices;
            for (int i = 0; i < count; ++i)
                indices.push_back(pool.Allocate());
            return indices;
        }

        void ExpectIndexState(int32_t index, bool live)
        {
            SCOPED_TRACE(index);
            EXPECT_EQ(live, visible.IsSet(index));
            EXPECT_FALSE(hidden.IsSet(index));
            EXPECT_EQ(live ? kOnAllocate : kOnFree, data[index]);
        }

        // Declared first so that it is built before and destroyed after the arrays, whose
        // destructors unregister from it.
        IndexPool pool;
        IndexPoolCountedBitArray visible{pool, true};
        IndexPoolCountedBitArray hidden{pool, false};
        IntArray data{pool};
    };
}

TEST_F(IndexPoolTest, FirstAllocationsGrowEveryArrayToOneTwoAndFourEntries)
{
    // Capacity doubles only when an allocation finds it full: the third one goes from 2 to 4,
    // leaving room for the fourth.
    const int32_t expectedCapacity[] = { 1, 2, 4, 4 };
    const uint32_t* words = nullptr;
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(i, pool.Allocate());
        EXPECT_EQ(expectedCapacity[i], pool.GetCapacity());
        EXPECT_EQ(i + 1, pool.GetCount());
        ExpectIndexState(i, true);
        // All four entries share one word: it is allocated once, not moved.
        if (i == 0)
            words = visible.GetWords();
        EXPECT_EQ(words, visible.GetWords());
    }
    EXPECT_EQ(4, visible.GetSetCount());
    EXPECT_EQ(0, hidden.GetSetCount());
    EXPECT_FALSE(visible.IsSet(4));
    EXPECT_FALSE(visible.IsSet(-1));
}

TEST_F(IndexPoolTest, FreedIndicesComeBackLastFirstWithTheAllocateValuesAgain)
{
    AllocateMany(4);
    pool.Free(1);
    pool.Free(3);
    ExpectIndexState(1, false);
    ExpectIndexState(3, false);
    EXPECT_EQ(2, visible.GetSetCount());

    EXPECT_EQ(3, pool.Allocate());
    ExpectIndexState(3, true);
    EXPECT_EQ(1, pool.Allocate());
    ExpectIndexState(1, true);
    EXPECT_EQ(4, visible.GetSetCount());
    // Both freed indices are used up and the count equals the capacity of 4, so this takes a new
    // index and doubles the capacity to 8.
    EXPECT_EQ(4, pool.Allocate());
    EXPECT_EQ(8, pool.GetCapacity());
}

TEST_F(IndexPoolTest, FreeingAnIndexNeverHandedOutIsIgnored)
{
    AllocateMany(2);
    // Only 0 and 1 have been handed out. Had 1000 been accepted, the next Allocate would return
    // it, being the last freed.
    for (const int32_t index : { -1, 2, 3, 1000 })
        pool.Free(index);
    EXPECT_EQ(2, visible.GetSetCount());
    EXPECT_EQ(2, pool.Allocate());
}

TEST_F(IndexPoolTest, LateRegisteredArraysStartWithTheStateOfEveryIndex)
{
    AllocateMany(3);
    pool.Free(1);

    // Both late arrays are sized and filled during construction: index 1 is on the free list and
    // gets the free value, 0 and 2 the allocate value.
    IntArray lateData(pool);
    IndexPoolCountedBitArray lateBits(pool, true);
    const bool live[] = { true, false, true };
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(live[i] ? kOnAllocate : kOnFree, lateData[i]);
        EXPECT_EQ(live[i], lateBits.IsSet(i));
    }
    EXPECT_EQ(2, lateBits.GetSetCount());

    EXPECT_EQ(1, pool.Allocate());
    EXPECT_EQ(kOnAllocate, lateData[1]);
    EXPECT_EQ(3, lateBits.GetSetCount());
}

TEST_F(IndexPoolTest, UnregisteringMovesTheLastBindingIntoItsPlace)
{
    // Bindings: data arrays {data, removed, last}; removing the middle one
    // moves last into its place.
    void* removed = nullptr;
    pool.RegisterDataArray(sizeof(int32_t), &removed, &kOnAllocate, &kOnFree);
    IntArray last(pool);
    pool.UnregisterDataArray(&removed);
    EXPECT_EQ(nullptr, removed);

    // Bit arrays {visible, hidden, first, second}, counting into the pool's
    // shared counter; removing first moves second.
    auto first = std::make_unique<IndexPoolBitArray>(pool, true);
    IndexPoolBitArray second(pool, true);
    AllocateMany(2);
    EXPECT_EQ(4, *pool.GetSharedSetCount());
    first.reset();

    EXPECT_EQ(2, pool.Allocate());
    EXPECT_EQ(kOnAllocate, last[2]);
    EXPECT_EQ(kOnAllocate, data[2]);
    EXPECT_TRUE(second.IsSet(2));
    // Removing first leaves its 2 in the shared count; only second adds 1 for index 2, giving 5
    // rather than 6.
    EXPECT_EQ(5, *pool.GetSharedSetCount());
    EXPECT_TRUE(visible.IsSet(2));
    EXPECT_EQ(3, visible.GetSetCount());
}

// Setting a set bit or clearing a clear one leaves the count alone; a freed
// index loses its bit and its count.
TEST_F(IndexPoolTest, SettingBitsKeepsTheSetCount)
{
    const int32_t first = pool.Allocate();
    const int32_t second = pool.Allocate();
    struct Step
    {
        int32_t index;
        bool value;
        int32_t expectedCount;
    };
    // Capacity is 2 here, so index 7 in the last step is out of range and is ignored.
    const Step steps[] = { { first, true, 1 }, { first, true, 1 }, { second, true, 2 }, { first, false, 1 }, { first, false, 1 }, { 7, true, 1 } };
    for (const Step& step : steps)
    {
        hidden.Set(step.index, step.value);
        EXPECT_EQ(step.expectedCount, hidden.GetSetCount()) << step.index << " " << step.value;
    }
    // The steps above cleared the bit of first, so second holds the only counted bit and freeing
    // it takes the count from 1 to 0.
    pool.Free(second);
    EXPECT_EQ(0, hidden.GetSetCount());
    EXPECT_FALSE(hidden.IsSet(second));
}
