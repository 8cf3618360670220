/*
 * Exercises the texture id map through its static interface, with a fixture that makes a fresh map
 * before a test and frees it afterwards. The cases cover replacing and removing an id, the bucket
 * counts at which the map grows and shrinks, and lookups from four threads while the main thread
 * keeps changing the map.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/TextureIdRegistry.h"

namespace
{
class TextureIdRegistry : public testing::Test
{
protected:
    void SetUp() override { TextureIdMap::Initialize(); }
    void TearDown() override { TextureIdMap::Uninitialize(); }
};

int s_Objects[4];

TEST_F(TextureIdRegistry, UpdateReplacesAndRemoveReports)
{
    EXPECT_TRUE(TextureIdMap::Update(11, &s_Objects[0]));
    EXPECT_TRUE(TextureIdMap::Update(11, &s_Objects[1]));
    EXPECT_EQ(&s_Objects[1], TextureIdMap::Query(11));
    EXPECT_EQ(1u, TextureIdMap::GetMap()->size());
    EXPECT_FALSE(TextureIdMap::Remove(12));
    EXPECT_TRUE(TextureIdMap::Remove(11));
    EXPECT_EQ(nullptr, TextureIdMap::Query(11));
    EXPECT_FALSE(TextureIdMap::Remove(11));
    // The empty-bucket marker is refused as an id.
    EXPECT_FALSE(TextureIdMap::Update(0xFFFFFFFFu, &s_Objects[0]));
}

TEST_F(TextureIdRegistry, GrowsPastHalfAndShrinksLazily)
{
    OpenHashMapU32* map = TextureIdMap::GetMap();
    EXPECT_EQ(32u, map->bucket_count());
    // Ids 100 to 115 are 16 entries, exactly half of 32 buckets, which still fits. The 17th, id
    // 116, doubles the array to 64.
    for (uint32_t id = 100; id < 116; ++id)
        TextureIdMap::Update(id, &s_Objects[0]);
    EXPECT_EQ(32u, map->bucket_count());
    TextureIdMap::Update(116, &s_Objects[0]);
    EXPECT_EQ(64u, map->bucket_count());

    for (uint32_t id = 200; id < 400; ++id)
        TextureIdMap::Update(id, &s_Objects[0]);
    const size_t grown = map->bucket_count();
    for (uint32_t id = 200; id < 400; ++id)
        TextureIdMap::Remove(id);
    EXPECT_EQ(grown, map->bucket_count()); // erasing only marks buckets
    // Only 17 entries remain here, yet the array is still large; the next insert is what rebuilds
    // it smaller, and the older entries must survive the move.
    TextureIdMap::Update(500, &s_Objects[2]);
    EXPECT_LT(map->bucket_count(), grown);
    EXPECT_EQ(&s_Objects[2], TextureIdMap::Query(500));
    EXPECT_EQ(&s_Objects[0], TextureIdMap::Query(116));
}

TEST_F(TextureIdRegistry, ReadersNeverSeeATornEntry)
{
    std::atomic<bool> stop{ false };
    std::atomic<int> bad{ 0 };
    // Entry 11 exists before a reader starts and is never removed, so a null result counts as bad
    // too.
    TextureIdMap::Update(11, &s_Objects[0]);
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
    {
        readers.emplace_back([&] {
            while (!stop.load())
            {
                void* object = TextureIdMap::Query(11);
                if (object != &s_Objects[0] && object != &s_Objects[1])
                    bad.fetch_add(1);
            }
        });
    }
    // Growth and shrinking move entry 11 between bucket arrays meanwhile.
    for (int round = 0; round < 200; ++round)
    {
        // Even rounds store object 0 and odd rounds object 1, the two answers a reader accepts.
        TextureIdMap::Update(11, &s_Objects[round & 1]);
        for (uint32_t id = 1000; id < 1040; ++id)
            TextureIdMap::Update(id, &s_Objects[3]);
        for (uint32_t id = 1000; id < 1040; ++id)
            TextureIdMap::Remove(id);
    }
    stop.store(true);
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(0, bad.load());
}
}
