// Orientation brushes: orientations and their grouping, the fallback
// search, variations and weights, and painting with prefabs and nested
// brushes.
#include <vector>
#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    class OrientationBrushTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            m_SavedRandom = GetGlobalRandom();
        }
        void TearDown() override
        {
            GetGlobalRandom() = m_SavedRandom;
            TileMapTest::TearDown();
        }

        static Ref<OrientationBrush> MakeOrientationBrush(const char* name = "Walls")
        {
            Ref<OrientationBrush> brush = TE::ScriptableObject::CreateInstance<OrientationBrush>();
            brush->set_name(String::NewFromUTF8(name));
            return brush;
        }

        static std::vector<int32_t> Masks(const Ref<OrientationBrush>& brush)
        {
            std::vector<int32_t> masks;
            for (int32_t i = 0; i < brush->get_Orientations()->GetLength(); ++i)
                masks.push_back((*brush->get_Orientations())[i]->mask);
            return masks;
        }

    private:
        Rand m_SavedRandom;
    };

    TEST_F(OrientationBrushTest, MasksWithoutOrientationFallBackByTheBrushRule)
    {
        struct Case
        {
            const char* name;
            OrientationFallback fallback;
            std::vector<int32_t> orientations;
            int32_t mask, expected;
        } cases[] = {
            { "four sides match", OrientationFallback::BestMatch, { 0x5A, 0x00 }, 0x5B, 0x5A },
            { "a tie keeps the earlier entry", OrientationFallback::BestMatch, { 0x5A, 0x00 }, 0x12, 0x00 },
            { "exact", OrientationFallback::BestMatch, { 0x5A, 0x00 }, 0x5A, 0x5A },
            { "all sides, most corners", OrientationFallback::SidesMatch, { 0x5A, 0xFE }, 0xFF, 0xFE },
            { "no side-exact candidate", OrientationFallback::SidesMatch, { 0x5A, 0xFE }, 0x02, 0x00 },
            { "default only", OrientationFallback::DefaultOnly, { 0x5A, 0xFE }, 0x5B, 0x00 },
            { "exact wins over default only", OrientationFallback::DefaultOnly, { 0x5A, 0xFE }, 0xFE, 0xFE },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<OrientationBrush> brush = MakeOrientationBrush();
            for (int32_t mask : c.orientations)
                brush->AddOrientation(mask);
            brush->set_FallbackMode(c.fallback);
            EXPECT_EQ(c.expected, brush->FindBestMask(c.mask));
        }
    }

    TEST_F(OrientationBrushTest, OrientationsAreAddedByGroupAndRemovedWithTheirGroup)
    {
        Ref<OrientationBrush> brush = MakeOrientationBrush();
        Ref<TileOrientation> first = brush->AddOrientation(0x02, true);
        EXPECT_EQ(0x40, first->mask);
        // Made in turn order (offsets 0 to 3), stored largest mask first.
        EXPECT_EQ((std::vector<int32_t>{ 0x40, 0x10, 0x08, 0x02 }), Masks(brush));
        const int32_t turned[] = { 0x40, 0x08, 0x02, 0x10 };
        for (int32_t offset = 0; offset < 4; ++offset)
        {
            EXPECT_EQ(offset, brush->FindOrientation(turned[offset])->rotationOffset);
            EXPECT_TRUE(brush->FindOrientation(turned[offset])->rotational);
        }
        EXPECT_FALSE(brush->AddOrientation(0xFF, true)->rotational);
        brush->AddOrientation(0x00);
        brush->AddOrientation(0x18);
        // Groups by their first mask, each largest first.
        EXPECT_EQ((std::vector<int32_t>{ 0x00, 0x18, 0x40, 0x10, 0x08, 0x02, 0xFF }), Masks(brush));
        EXPECT_EQ(0x00, brush->get_DefaultOrientation()->mask);

        EXPECT_NE("<none>", Raised<InvalidOperationException>([&] { brush->AddOrientation(0x08); }));
        EXPECT_NE("<none>", Raised<InvalidOperationException>([&] { brush->AddOrientation(0x42, true); })); // 0x42 is new, its turn 0x18 is not
        EXPECT_TRUE(brush->FindOrientation(0x42).IsNull());
        EXPECT_EQ(7u, Masks(brush).size());

        EXPECT_TRUE(brush->RemoveOrientation(0x08));
        EXPECT_EQ((std::vector<int32_t>{ 0x00, 0x18, 0xFF }), Masks(brush));
        EXPECT_TRUE(brush->FindOrientation(0x40).IsNull());
        EXPECT_FALSE(brush->RemoveOrientation(0x08));
        EXPECT_TRUE(brush->RemoveOrientation(0x00));
        EXPECT_TRUE(brush->get_DefaultOrientation().IsNull());
        EXPECT_EQ("mask", Raised<ArgumentException>([&] { brush->SyncRotatedVariations(0x00); }));
    }

    TEST_F(OrientationBrushTest, VariationsWeightsAndTheWeightedPick)
    {
        Ref<OrientationBrush> brush = MakeOrientationBrush();
        Ref<TileOrientation> group = brush->AddOrientation(0x02, true);
        Ref<TE::GameObject> prefab = MakeGameObject("Wall");
        Ref<TE::Transform> component = prefab->get_transform();
        group->AddVariation(component, 150);
        EXPECT_EQ(prefab.GetObject(), group->GetVariation(0).GetObject());
        EXPECT_EQ(0, group->IndexOfVariation(component));
        EXPECT_EQ(150, group->GetWeight(0)); // inserting does not clamp
        group->SetWeight(0, 150);
        EXPECT_EQ(100, group->GetWeight(0));
        group->variationObjects = Array<Ref<TE::Object>>::New(3);
        EXPECT_EQ((std::vector<int32_t>{ 100, 50, 50 }), (std::vector<int32_t>{ group->GetWeight(0), group->GetWeight(1), group->GetWeight(2) }));

        brush->SyncRotatedVariations(0x40);
        for (int32_t mask : { 0x08, 0x02, 0x10 })
            EXPECT_EQ(3, brush->FindOrientation(mask)->get_VariationCount()) << mask;
        EXPECT_EQ(3, brush->CountVariations(0x02));
        // 0x5A matches no entry in three sides: the default 0x00, absent.
        EXPECT_EQ(1, brush->CountVariations(0x5A));
        EXPECT_EQ(-1, brush->PickRandomVariation(0x5A));

        struct Case
        {
            std::vector<int32_t> weights;
            int32_t expected;
        } cases[] = { { { 0, 0, 0 }, 0 }, { { 0, 100 }, 1 }, { { 100, 0 }, 0 } };
        for (const Case& c : cases)
        {
            Ref<TileOrientation> weighted = New<TileOrientation>(0);
            for (int32_t weight : c.weights)
                weighted->AddVariation(nullptr, weight);
            for (uint32_t seed = 1; seed <= 20; ++seed)
            {
                GetGlobalRandom() = Rand(seed);
                EXPECT_EQ(c.expected, weighted->PickWeightedVariation()) << seed;
            }
        }
    }
}
