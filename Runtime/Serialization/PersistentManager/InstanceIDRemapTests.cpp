/*
 * Checks InstanceIDRemap on its own, without files: IDs given out one pair at a time, IDs computed
 * inside an open range, and the limit at which a range is refused. The expected numbers follow
 * from a counter that starts at 0 and moves in steps of 2, so the order of the calls in a test
 * matters.
 */
#include <gtest/gtest.h>
#include <climits>
#include "Runtime/Serialization/PersistentManager/InstanceIDRemap.h"

namespace
{
    TEST(InstanceIDRemap, HandsOutPositiveEvenIDsOncePerPair)
    {
        InstanceIDRemap remap;
        EXPECT_EQ(0, remap.ToInstanceID(-1, 1));
        // One counter serves all files: local ID 7 of file 0 and of file 1 are different pairs and
        // get 2 and 4.
        EXPECT_EQ(2, remap.ToInstanceID(0, 7));
        EXPECT_EQ(4, remap.ToInstanceID(1, 7));
        EXPECT_EQ(2, remap.ToInstanceID(0, 7));
        SerializedFileIndexAndLocalID stored;
        ASSERT_TRUE(remap.ToFileAndLocalID(4, stored));
        EXPECT_EQ(1, stored.serializedFileIndex);
        EXPECT_EQ(7, stored.localIdentifier);
        EXPECT_TRUE(remap.Remove(4));
        EXPECT_FALSE(remap.ToFileAndLocalID(4, stored));
        EXPECT_EQ(-1, stored.serializedFileIndex);
        // A forgotten ID is never handed out again.
        EXPECT_EQ(6, remap.ToInstanceID(1, 7));
    }

    // Highest 10, then a scene file with local IDs up to 5.
    TEST(InstanceIDRemap, RangeMapsLocalIDsOneToMaxWithoutEntries)
    {
        InstanceIDRemap remap;
        for (int64_t local = 1; local <= 5; ++local)
            remap.ToInstanceID(0, local);
        // The start is 10 + 2 = 12 and the end 12 + 2 x 5 = 22, which also becomes the highest ID.
        ASSERT_TRUE(remap.OpenRange(3, 5));
        EXPECT_EQ(12, remap.GetRangeStart());
        EXPECT_EQ(22, remap.GetRangeEnd());
        EXPECT_EQ(22, remap.GetHighestInstanceID());
        const struct { int64_t local; int32_t id; } cases[] = {
            { 1, 14 }, { 5, 22 }, { 3, 18 },
            // Outside 1..M nothing maps into the range (no wrap, no
            // neighbour's ID).
            { 0, 0 }, { -1, 0 }, { 6, 0 }, { (int64_t(1) << 32) + 1, 0 }, { INT64_MAX, 0 }, { INT64_MIN, 0 },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.id, remap.ToInstanceID(3, c.local)) << c.local;
        SerializedFileIndexAndLocalID stored;
        // An odd ID inside the range rounds down: (17 - 12) / 2 is 2.
        ASSERT_TRUE(remap.ToFileAndLocalID(17, stored));
        EXPECT_EQ(3, stored.serializedFileIndex);
        EXPECT_EQ(2, stored.localIdentifier);
        remap.CloseRange();
        // The range left no map entries, so closing it makes its IDs unknown.
        EXPECT_FALSE(remap.ToFileAndLocalID(17, stored));
        // Counting resumes above the closed range, at 22 + 2.
        EXPECT_EQ(24, remap.ToInstanceID(0, 6));
    }

    TEST(InstanceIDRemap, RangeOpensOnlyBelowInt32Max)
    {
        // In the first two rows the first range has M = 1073741821 and ends at 2 + 2147483642 =
        // 2147483644. A second range then starts at 2147483646, which fits when empty, while one
        // local ID more would need 2147483648.
        const struct { int64_t firstRange; int64_t secondRange; bool opens; } cases[] = {
            // highest + 2 + 2M <= INT32_MAX: after a range up to
            // INT32_MAX - 3, one more ID fits, two do not.
            { (INT32_MAX - 3 - 2) / 2, 0, true },
            { (INT32_MAX - 3 - 2) / 2, 1, false },
            // An empty first range leaves highest 2.
            { 0, (INT32_MAX - 4) / 2, true },
            { 0, (INT32_MAX - 4) / 2 + 1, false },
            { 0, INT64_MAX, false },
            { 0, int64_t(1) << 32, false },
        };
        for (const auto& c : cases)
        {
            InstanceIDRemap remap;
            ASSERT_TRUE(remap.OpenRange(0, c.firstRange));
            remap.CloseRange();
            // A refused range must leave this value as it was.
            const int32_t highest = remap.GetHighestInstanceID();
            EXPECT_EQ(c.opens, remap.OpenRange(1, c.secondRange)) << c.secondRange;
            if (!c.opens)
            {
                EXPECT_EQ(highest, remap.GetHighestInstanceID());
                EXPECT_FALSE(remap.IsRangeOpen());
            }
            else
                EXPECT_LE(remap.GetRangeEnd(), INT32_MAX);
        }
    }
}
