/*
 * Checks the open-addressing map through its public interface: bucket counts, thresholds and the
 * counts of used and deleted buckets show when it rebuilds its array. Small helpers set the
 * reserved keys, fill or erase key ranges and verify which keys are present. They share one
 * convention, that the value is ten times the key, so a lost or overwritten entry shows up. A map
 * whose hash is constant makes the probe order itself visible.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Core/Containers/OpenHashMap.h"

namespace
{
    typedef OpenHashMap<int32_t, int32_t, IntegerKeyHash, IntegerKeyEqual, kMemSTL> IntMap;

    // Every key on one probe path, so the quadratic steps show in the array.
    struct SameBucketHash
    {
        uint32_t operator()(int32_t) const { return 0; }
    };
    typedef OpenHashMap<int32_t, int32_t, SameBucketHash, IntegerKeyEqual, kMemSTL> CollidingMap;

    template<class Map>
    void PrepareMap(Map& map)
    {
        // This allocates the bucket array, and insertions are refused until it exists. Both
        // reserved keys are negative, so the tests can use every key from 0 upward.
        map.set_empty_key(-1);
        map.set_deleted_key(-2);
    }

    // The keys must be new, as a present key returns false. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void InsertRange(IntMap& map, int32_t first, int32_t end)
    {
        for (int32_t key = first; key < end; ++key)
            ASSERT_TRUE(map.insert({ key, key * 10 }).second) << key;
    }

    void EraseRange(IntMap& map, int32_t first, int32_t end)
    {
        for (int32_t key = first; key < end; ++key)
            ASSERT_EQ(1u, map.erase(key)) << key;
    }

    // Keys below absentEnd are present exactly in [first, end).
    void ExpectExactlyKeys(const IntMap& map, int32_t first, int32_t end, int32_t absentEnd)
    {
        // Keys from absentEnd upward are not looked at, so a test that stores one there checks it
        // separately.
        for (int32_t key = 0; key < absentEnd; ++key)
        {
            IntMap::const_iterator found = map.find(key);
            if (key >= first && key < end)
            {
                ASSERT_NE(map.end(), found) << key;
                EXPECT_EQ(key * 10, found->second);
            }
            else
                EXPECT_EQ(map.end(), found) << key;
        }
    }
}

TEST(OpenHashMapHashTests, KeyHashesMatchTheirReferenceValues)
{
    // FNV-1a test vectors; the integer values come from an independent
    // implementation of the six-step mix.
    EXPECT_EQ(0x811C9DC5u, FNV1aStringHash(""));
    EXPECT_EQ(0xE40C292Cu, FNV1aStringHash("a"));
    EXPECT_EQ(0xBF9CF968u, FNV1aStringHash("foobar"));
    EXPECT_EQ(0x6B4ED927u, JenkinsIntegerHash(0));
    // The map masks the hash to get the first bucket: with 32 buckets, key 1 starts at 0xB48681B6
    // AND 31 = 22.
    EXPECT_EQ(0xB48681B6u, JenkinsIntegerHash(1));
    EXPECT_EQ(0x6D29C4BFu, JenkinsIntegerHash(78));
    EXPECT_EQ(0xFE64C182u, JenkinsIntegerHash(0xFFFFFFFFu));
}

TEST(OpenHashMapTests, StartsWithThePowerOfTwoFrom32UpwardNotBelowTheRequest)
{
    // The thresholds are a fifth and a half of the buckets, rounded down: 64 buckets give 12.8, so
    // 12, and 32.
    const struct { size_t requested; size_t buckets; size_t shrink; size_t enlarge; } cases[] = {
        { 0, 32, 6, 16 }, { 32, 32, 6, 16 }, { 33, 64, 12, 32 }, { 0x20000, 131072, 26214, 65536 },
    };
    for (const auto& c : cases)
    {
        IntMap map(c.requested);
        map.set_empty_key(-1);
        EXPECT_EQ(c.buckets, map.bucket_count()) << c.requested;
        EXPECT_EQ(c.shrink, map.shrink_threshold()) << c.requested;
        EXPECT_EQ(c.enlarge, map.enlarge_threshold()) << c.requested;
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(map.end(), map.find(5));
    }
}

TEST(OpenHashMapTests, GrowsBeforeTheInsertionThatWouldPassHalfTheBuckets_EvenForAPresentKey)
{
    IntMap map;
    PrepareMap(map);
    InsertRange(map, 0, 16);
    EXPECT_EQ(32u, map.bucket_count());

    // The 17th insertion attempt grows although the key is present, and the
    // present entry stays as it was.
    std::pair<IntMap::iterator, bool> result = map.insert({ 3, 999 });
    // With 16 buckets in use, one more would pass the limit of 16, so the array is rebuilt at 64
    // before the key is searched. The returned iterator therefore points into the new array.
    EXPECT_FALSE(result.second);
    EXPECT_EQ(30, result.first->second);
    EXPECT_EQ(64u, map.bucket_count());
    EXPECT_EQ(12u, map.shrink_threshold());
    EXPECT_EQ(32u, map.enlarge_threshold());
    ExpectExactlyKeys(map, 0, 16, 40);
}

TEST(OpenHashMapTests, GrowthRebuildWithManyDeletedEntriesOnlyClearsThem)
{
    // 32 entries fill half of 64 buckets; the next insertion rebuilds for the
    // live entries alone, which may keep or lower the bucket count.
    const struct { int32_t erased; size_t bucketsAfter; } cases[] = { { 10, 64 }, { 18, 32 } };
    for (const auto& c : cases)
    {
        IntMap map;
        PrepareMap(map);
        InsertRange(map, 0, 32);
        ASSERT_EQ(64u, map.bucket_count());
        EraseRange(map, 0, c.erased);
        EXPECT_EQ(32u, map.element_count());
        EXPECT_EQ(static_cast<size_t>(c.erased), map.deleted_count());

        // Both cases keep at least 12 live entries, the shrink threshold of 64 buckets, so the
        // rebuild comes from the growth check. With 10 erased, 22 + 1 entries need 64 buckets, as
        // 23 is not below half of 32; with 18 erased, 14 + 1 = 15 fit in 32.
        InsertRange(map, 100, 101);
        EXPECT_EQ(c.bucketsAfter, map.bucket_count()) << c.erased;
        EXPECT_EQ(0u, map.deleted_count());
        EXPECT_EQ(static_cast<size_t>(32 - c.erased + 1), map.element_count());
        ExpectExactlyKeys(map, c.erased, 32, 64);
        EXPECT_NE(map.end(), map.find(100));
        EXPECT_EQ(static_cast<size_t>(32 - c.erased + 1), map.size());
    }
}

TEST(OpenHashMapTests, ErasingMostEntriesThenInsertingShrinks_NeverBelow32)
{
    const struct { int32_t kept; size_t bucketsAfter; } cases[] = { { 100, 256 }, { 5, 32 } };
    for (const auto& c : cases)
    {
        IntMap map;
        PrepareMap(map);
        InsertRange(map, 0, 1000);
        ASSERT_EQ(2048u, map.bucket_count());
        EraseRange(map, c.kept, 1000);
        // Erasing alone never rebuilds.
        EXPECT_EQ(2048u, map.bucket_count());

        // The shrink is decided before the insertion, also of a present key.
        EXPECT_FALSE(map.insert({ 0, 1 }).second);
        // Halving goes on while the live entries are below a fifth of the count. 100 entries pass
        // 1024 (204.8) and 512 (102.4) and stop at 256 (51.2); 5 entries go down to the minimum of
        // 32.
        EXPECT_EQ(c.bucketsAfter, map.bucket_count()) << c.kept;
        EXPECT_EQ(0u, map.deleted_count());
        ExpectExactlyKeys(map, 0, c.kept, 1000);
        EXPECT_EQ(static_cast<size_t>(c.kept), map.size());
    }
}

TEST(OpenHashMapTests, InsertionReusesTheFirstDeletedBucketOfItsProbePath)
{
    CollidingMap map;
    PrepareMap(map);
    // Probe path from bucket 0: 0, 1, 3, 6, ...
    for (int32_t key : { 10, 20, 30 })
        map.insert({ key, key });
    map.erase(20);
    EXPECT_EQ(3u, map.element_count());
    EXPECT_EQ(1u, map.deleted_count());

    // 30 is found past the deleted bucket, and the new key takes that bucket.
    EXPECT_NE(map.end(), map.find(30));
    // The search passes 10 in bucket 0, notes deleted bucket 1, passes 30 in bucket 3 and ends at
    // empty bucket 6. Only then is it certain that 40 is absent and may take bucket 1.
    EXPECT_TRUE(map.insert({ 40, 40 }).second);
    EXPECT_EQ(3u, map.element_count());
    EXPECT_EQ(0u, map.deleted_count());

    std::vector<int32_t> order;
    for (const auto& entry : map)
        order.push_back(entry.first);
    EXPECT_EQ((std::vector<int32_t>{ 10, 40, 30 }), order);
}

TEST(OpenHashMapTests, IterationVisitsEveryLiveEntryOnce)
{
    IntMap map;
    PrepareMap(map);
    InsertRange(map, 0, 50);
    // All 50 entries become deleted ones in 128 buckets. The next insertion finds no live entry,
    // shrinks the array to 32 and so drops them; the 17th odd key then grows it to 64.
    EraseRange(map, 0, 50);
    for (int32_t key = 1; key < 50; key += 2)
        map.insert({ key, key * 10 });

    std::vector<int32_t> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    // Iteration follows bucket order, which depends on the hash, so the keys are sorted before
    // comparing.
    std::sort(keys.begin(), keys.end());
    std::vector<int32_t> expected;
    for (int32_t key = 1; key < 50; key += 2)
        expected.push_back(key);
    EXPECT_EQ(expected, keys);
}

TEST(OpenHashMapTests, TheEmptyAndDeletedKeysAreNeverStoredOrFound)
{
    IntMap map;
    PrepareMap(map);
    InsertRange(map, 0, 3);
    for (int32_t key : { -1, -2 })
    {
        std::pair<IntMap::iterator, bool> result = map.insert({ key, 0 });
        EXPECT_FALSE(result.second);
        EXPECT_EQ(map.end(), result.first);
        EXPECT_EQ(map.end(), map.find(key));
        EXPECT_EQ(0u, map.erase(key));
    }
    EXPECT_EQ(3u, map.size());
}

TEST(OpenHashMapTests, ClearAlwaysTakesAFreshArrayOf32Buckets)
{
    IntMap map;
    PrepareMap(map);
    InsertRange(map, 0, 1000);
    EraseRange(map, 0, 10);
    map.clear();
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_EQ(6u, map.shrink_threshold());
    EXPECT_EQ(16u, map.enlarge_threshold());
    EXPECT_EQ(0u, map.element_count());
    EXPECT_EQ(0u, map.deleted_count());
    EXPECT_EQ(map.end(), map.find(500));

    // Also at 32 buckets: the new array is allocated while the old one still
    // exists, so it lies elsewhere.
    const auto* oldEnd = map.end().operator->();
    map.clear();
    EXPECT_NE(oldEnd, map.end().operator->());

    // The keys survive clearing.
    InsertRange(map, 0, 3);
    EXPECT_EQ(1u, map.erase(1));
    EXPECT_EQ(2u, map.size());
    EXPECT_EQ(map.end(), map.find(1));
}

TEST(OpenHashMapTests, SwapExchangesContentsAndRecomputesThresholds)
{
    IntMap big;
    IntMap small;
    PrepareMap(big);
    PrepareMap(small);
    InsertRange(big, 0, 100);
    InsertRange(small, 500, 502);
    // Thresholds are not swapped but recomputed from the exchanged bucket counts, 32 and 256.
    big.swap(small);
    EXPECT_EQ(32u, big.bucket_count());
    EXPECT_EQ(16u, big.enlarge_threshold());
    EXPECT_EQ(256u, small.bucket_count());
    EXPECT_EQ(128u, small.enlarge_threshold());
    ExpectExactlyKeys(small, 0, 100, 100);
    EXPECT_EQ(100u, small.size());
    EXPECT_NE(big.end(), big.find(501));
}

TEST(OpenHashMapTests, StringKeysCompareByContents)
{
    OpenHashMap<const char*, int, StringKeyHash, StringKeyEqual, kMemSTL> map;
    // No deleted key is set, so this map could not erase. The lookup of null below ends at the
    // reserved-key check, before the hash would read the string.
    map.set_empty_key(nullptr);
    // Two arrays with equal text have different addresses, so the lookup succeeds only if contents
    // are compared.
    const char stored[] = "GameObject";
    const char lookedUp[] = "GameObject";
    map.insert({ stored, 1 });
    map.insert({ "Transform", 4 });
    ASSERT_NE(map.end(), map.find(lookedUp));
    EXPECT_EQ(1, map.find(lookedUp)->second);
    EXPECT_EQ(map.end(), map.find("gameobject"));
    EXPECT_EQ(map.end(), map.find(nullptr));
}
