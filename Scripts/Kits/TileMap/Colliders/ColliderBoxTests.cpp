// Collider boxes: corners in their order, and merging only across a whole
// shared face within the epsilon.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderBox.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

namespace
{
    using namespace TileMapTests;
    using TE::Vector3;

    // Checks ColliderBox by itself, without a tile map: merging against a unit box, then corner
    // order and the raised index error. The merge test changes the static epsilon, so the fixture
    // puts it back after each test.
    class ColliderBoxTest : public TileMapTest
    {
    protected:
        void TearDown() override
        {
            // 0.01 is the initial value of the static epsilon; without this reset a test's own
            // value would reach the tests that run after it.
            ColliderBox::set_Epsilon(0.01f);
            TileMapTest::TearDown();
        }
    };

    // The larger neighbour shares just (1, 0, 0) and (1, 0, 1) with the unit box, and the edge
    // case just (1, 1, 0) and (1, 1, 1), so both stop at two corners. The same box is given with
    // its points swapped, which the constructor sorts.
    TEST_F(ColliderBoxTest, BoxesMergeOnlyAcrossAWholeSharedFace)
    {
        struct Case
        {
            const char* name;
            ColliderBox other;
            bool merges;
            ColliderBox result;
        } cases[] = {
            { "neighbour along x", ColliderBox(Vector3(1, 0, 0), Vector3(2, 1, 1)), true, ColliderBox(Vector3(0, 0, 0), Vector3(2, 1, 1)) },
            { "a larger neighbour: two corners", ColliderBox(Vector3(1, 0, 0), Vector3(2, 2, 1)), false, ColliderBox(Vector3(0, 0, 0), Vector3(1, 1, 1)) },
            { "a gap below epsilon", ColliderBox(Vector3(1.005f, 0, 0), Vector3(2, 1, 1)), true, ColliderBox(Vector3(0, 0, 0), Vector3(2, 1, 1)) },
            { "a gap above epsilon", ColliderBox(Vector3(1.02f, 0, 0), Vector3(2, 1, 1)), false, ColliderBox(Vector3(0, 0, 0), Vector3(1, 1, 1)) },
            { "the same box", ColliderBox(Vector3(1, 1, 1), Vector3(0, 0, 0)), true, ColliderBox(Vector3(0, 0, 0), Vector3(1, 1, 1)) },
            { "an edge only", ColliderBox(Vector3(1, 1, 0), Vector3(2, 2, 1)), false, ColliderBox(Vector3(0, 0, 0), Vector3(1, 1, 1)) },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A fresh box for each case, since a successful merge changes it.
            ColliderBox box(Vector3(0, 0, 0), Vector3(1, 1, 1));
            EXPECT_EQ(c.merges, box.TryMerge(c.other));
            EXPECT_EQ(c.result.min, box.min);
            EXPECT_EQ(c.result.max, box.max);
        }
        // The gap of 0.005 that merged under 0.01 is now wider than the epsilon.
        ColliderBox::set_Epsilon(0.001f);
        ColliderBox box(Vector3(0, 0, 0), Vector3(1, 1, 1));
        EXPECT_FALSE(box.TryMerge(ColliderBox(Vector3(1.005f, 0, 0), Vector3(2, 1, 1)))) << "the shared epsilon decides";
    }

    TEST_F(ColliderBoxTest, CornersComeInTheirOrderAndAnyOtherIndexRaises)
    {
        const ColliderBox box = ColliderBox::FromCenterAndSize(Vector3(1, 2, 3), Vector3(2, 4, 6));
        EXPECT_EQ(Vector3(0, 0, 0), box.min);
        EXPECT_EQ(Vector3(2, 4, 6), box.max);
        EXPECT_EQ(Vector3(1, 2, 3), box.ToBounds().get_center());
        const Vector3 corners[8] = { { 0, 0, 0 }, { 0, 0, 6 }, { 0, 4, 0 }, { 2, 0, 0 }, { 0, 4, 6 }, { 2, 4, 0 }, { 2, 0, 6 }, { 2, 4, 6 } };
        for (int32_t i = 0; i < ColliderBox::kCornerCount; ++i)
            EXPECT_EQ(corners[i], box.GetCorner(i)) << i;
        // The two values lie just outside the valid range 0 to 7, one at each end.
        for (int32_t outside : { 8, -1 })
            EXPECT_EQ("index", Raised<ArgumentOutOfRangeException>([&] { box.GetCorner(outside); })) << outside;
    }
}
