// Orientation brushes: orientations and their grouping, the fallback
// search, variations and weights, and painting with prefabs and nested
// brushes.
#include <vector>
#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/Brushes/CustomTilePreview.h"
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TileMapTests;

    // Remembers the transform brush its placement hooks are handed.
    class TransformRecordingBrush : public RecordingBrush
    {
        TARVO_CLASS_NAMED(TransformRecordingBrush, RecordingBrush, "TransformRecordingBrush", "TileMapTests", "TileMapTests.dll")
    public:
        void ApplyObjectTransforms(const Ref<ITileContext>&, const Ref<TileData>&, const Ref<Brush>& transformBrush) override
        {
            // The base class is not called, so the recorded brush is the only trace of the
            // placement and no object is moved.
            placedWith = transformBrush;
        }
        bool CalculateManualOffset(const Ref<ITileContext>&, const Ref<TileData>&, const Ref<TE::Transform>&, TE::Vector3& position,
            TE::Quaternion& rotation, TE::Vector3& scale, const Ref<Brush>& transformBrush) override
        {
            offsetWith = transformBrush;
            // Answers false, which the forwarding test reads back through the outer brush.
            return NeutralOffset(position, rotation, scale);
        }
        Ref<Brush> placedWith;
        Ref<Brush> offsetWith;
    };

    // Draws a prefab's preview itself when told to, remembering the call.
    class TarvoPreviewRecorder : public TE::MonoBehaviour, public CustomTilePreview
    {
        TARVO_CLASS_NAMED(TarvoPreviewRecorder, TE::MonoBehaviour, "TarvoPreviewRecorder", "TileMapTests", "TileMapTests.dll", CustomTilePreview)
    public:
        bool DrawTilePreview(const Ref<ITileContext>&, const Ref<TileData>& tile, const Ref<TE::Material>& material, TE::Matrix4x4) override
        {
            drawnTile = tile;
            drawnWith = material;
            return handles;
        }
        // False leaves the preview to the brush, so a test has to opt in to handling it.
        bool handles = false;
        Ref<TileData> drawnTile;
        Ref<TE::Material> drawnWith;
    };

    class OrientationBrushTest : public TileMapTest
    {
    protected:
        void SetUp() override
        {
            TileMapTest::SetUp();
            // SetUp runs before each test, but the classes may be registered only once in a
            // process. The static keeps the error count, so each later test still checks that
            // registration worked.
            static const int32_t s_Registered = [] {
                ScriptRegistration r("TileMapTests.dll");
                r.Class<TransformRecordingBrush>("TileMapTests", "TransformRecordingBrush")
                    .TARVO_FIELD(TransformRecordingBrush, placedWith, kFieldPublic)
                    .TARVO_FIELD(TransformRecordingBrush, offsetWith, kFieldPublic);
                MonoScript::CreateForClass(TransformRecordingBrush::StaticClass());
                r.Class<TarvoPreviewRecorder>("TileMapTests", "TarvoPreviewRecorder")
                    .Implements<CustomTilePreview>()
                    .TARVO_FIELD(TarvoPreviewRecorder, handles, kFieldPublic)
                    .TARVO_FIELD(TarvoPreviewRecorder, drawnTile, kFieldPublic)
                    .TARVO_FIELD(TarvoPreviewRecorder, drawnWith, kFieldPublic);
                MonoScript::CreateForClass(TarvoPreviewRecorder::StaticClass());
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Registered);
            // Some tests reseed the global generator. Its state is copied here and put back in
            // TearDown, so they do not influence the tests that follow.
            m_SavedRandom = GetGlobalRandom();
        }
        void TearDown() override
        {
            GetGlobalRandom() = m_SavedRandom;
            TileMapTest::TearDown();
        }

        static Ref<OrientationBrush> MakeOrientationBrush(const char* name = "Walls")
        {
            // A new brush has no orientations and the default mask 0x00, so its default
            // orientation is null until 0x00 is added.
            Ref<OrientationBrush> brush = TE::ScriptableObject::CreateInstance<OrientationBrush>();
            brush->set_name(String::NewFromUTF8(name));
            return brush;
        }

        // Lists the masks in stored order, not in the order they were added, so comparing the
        // result checks the sorting done by Regroup as well.
        static std::vector<int32_t> Masks(const Ref<OrientationBrush>& brush)
        {
            std::vector<int32_t> masks;
            for (int32_t i = 0; i < brush->get_Orientations()->GetLength(); ++i)
                masks.push_back((*brush->get_Orientations())[i]->mask);
            return masks;
        }

        // A brush whose default orientation 0x00 has the given variations.
        static Ref<OrientationBrush> MakeBrushWithDefault(std::initializer_list<Ref<TE::Object>> variations)
        {
            Ref<OrientationBrush> brush = MakeOrientationBrush();
            // The mask equals the brush's initial default mask, so adding it also sets the cached
            // default orientation. The variations can be added afterwards, since the cache refers
            // to the same entry.
            Ref<TileOrientation> orientation = brush->AddOrientation(0x00);
            for (const Ref<TE::Object>& variation : variations)
                orientation->AddVariation(variation);
            return brush;
        }

        static Ref<Array<Ref<TE::Material>>> MaterialList(std::initializer_list<Ref<TE::Material>> items)
        {
            Ref<Array<Ref<TE::Material>>> array = Array<Ref<TE::Material>>::New(static_cast<int64_t>(items.size()));
            int32_t i = 0;
            for (const Ref<TE::Material>& item : items)
                array->Set(i++, item);
            return array;
        }

    private:
        Rand m_SavedRandom;
    };

    // Each case gives the brush a set of orientations and a mask to resolve. For 0x5B the entry
    // 0x5A agrees on all four sides and wins although one corner differs. For 0xFF under
    // SidesMatch both entries agree on the sides and 0xFE shares more corners.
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
            // The order of adding is not the order of searching. 0x5A and 0x00 are stored as 0x00,
            // 0x5A, so the earlier entry in the tie case is 0x00.
            for (int32_t mask : c.orientations)
                brush->AddOrientation(mask);
            brush->set_FallbackMode(c.fallback);
            // Two cases expect 0x00 although the brush holds only 0x5A and 0xFE: the default mask
            // is returned whether or not it has an orientation.
            EXPECT_EQ(c.expected, brush->FindBestMask(c.mask));
        }
    }

    TEST_F(OrientationBrushTest, OrientationsAreAddedByGroupAndRemovedWithTheirGroup)
    {
        Ref<OrientationBrush> brush = MakeOrientationBrush();
        // Asking for 0x02 makes all four single-side masks. The entry handed back is the first
        // turn, 0x40, and not the mask that was passed.
        Ref<TileOrientation> first = brush->AddOrientation(0x02, true);
        EXPECT_EQ(0x40, first->mask);
        // Made in turn order (offsets 0 to 3), stored largest mask first.
        EXPECT_EQ((std::vector<int32_t>{ 0x40, 0x10, 0x08, 0x02 }), Masks(brush));
        // Listed in turn order, so the position in this array is the expected rotation offset:
        // 0x02 stands at 2.
        const int32_t turned[] = { 0x40, 0x08, 0x02, 0x10 };
        for (int32_t offset = 0; offset < 4; ++offset)
        {
            EXPECT_EQ(offset, brush->FindOrientation(turned[offset])->rotationOffset);
            EXPECT_TRUE(brush->FindOrientation(turned[offset])->rotational);
        }
        // All neighbours set looks the same from every side, so there is only one entry and
        // nothing to rotate.
        EXPECT_FALSE(brush->AddOrientation(0xFF, true)->rotational);
        brush->AddOrientation(0x00);
        // Added without its turns, 0x18 stands alone in its group. Its own mask then places it
        // before the group led by 0x40, although that group also contains 0x02.
        brush->AddOrientation(0x18);
        // Groups by their first mask, each largest first.
        EXPECT_EQ((std::vector<int32_t>{ 0x00, 0x18, 0x40, 0x10, 0x08, 0x02, 0xFF }), Masks(brush));
        // The default was null until 0x00 was added; regrouping then picked it up without a call
        // to the setter.
        EXPECT_EQ(0x00, brush->get_DefaultOrientation()->mask);

        // 0x08 was never added by name but exists as a turn of 0x02, so it counts as present.
        EXPECT_NE("<none>", Raised<InvalidOperationException>([&] { brush->AddOrientation(0x08); }));
        EXPECT_NE("<none>", Raised<InvalidOperationException>([&] { brush->AddOrientation(0x42, true); })); // 0x42 is new, its turn 0x18 is not
        EXPECT_TRUE(brush->FindOrientation(0x42).IsNull());
        // Four turns of 0x02 plus 0xFF, 0x00 and 0x18 make seven. The failed calls added none, not
        // even the free mask 0x42.
        EXPECT_EQ(7u, Masks(brush).size());

        // Any member will do to remove a group: 0x08 takes 0x40, 0x10 and 0x02 with it.
        EXPECT_TRUE(brush->RemoveOrientation(0x08));
        EXPECT_EQ((std::vector<int32_t>{ 0x00, 0x18, 0xFF }), Masks(brush));
        EXPECT_TRUE(brush->FindOrientation(0x40).IsNull());
        EXPECT_FALSE(brush->RemoveOrientation(0x08));
        EXPECT_TRUE(brush->RemoveOrientation(0x00));
        // The default mask is still 0x00, but the cached orientation must not outlive its entry.
        EXPECT_TRUE(brush->get_DefaultOrientation().IsNull());
        // With 0x00 gone there is no source to copy from, which is raised as an error and not
        // passed over.
        EXPECT_EQ("mask", Raised<ArgumentException>([&] { brush->SyncRotatedVariations(0x00); }));
    }

    TEST_F(OrientationBrushTest, VariationsWeightsAndTheWeightedPick)
    {
        Ref<OrientationBrush> brush = MakeOrientationBrush();
        Ref<TileOrientation> group = brush->AddOrientation(0x02, true);
        Ref<TE::GameObject> prefab = MakeGameObject("Wall");
        Ref<TE::Transform> component = prefab->get_transform();
        // The variation is given as a component, yet the entry holds its game object. Searching
        // for the component has to find the same entry, as the next checks show.
        group->AddVariation(component, 150);
        EXPECT_EQ(prefab.GetObject(), group->GetVariation(0).GetObject());
        EXPECT_EQ(0, group->IndexOfVariation(component));
        EXPECT_EQ(150, group->GetWeight(0)); // inserting does not clamp
        // Setting a weight limits it to 100, in contrast to inserting one.
        group->SetWeight(0, 150);
        EXPECT_EQ(100, group->GetWeight(0));
        // Replaces the objects without touching the weights, so there are three variations and one
        // stored weight. The two without a weight read as 50.
        group->variationObjects = Array<Ref<TE::Object>>::New(3);
        EXPECT_EQ((std::vector<int32_t>{ 100, 50, 50 }), (std::vector<int32_t>{ group->GetWeight(0), group->GetWeight(1), group->GetWeight(2) }));

        // 0x40 is the entry that AddOrientation returned and the only one with variations so far.
        // Its three go to the other turns.
        brush->SyncRotatedVariations(0x40);
        for (int32_t mask : { 0x08, 0x02, 0x10 })
            EXPECT_EQ(3, brush->FindOrientation(mask)->get_VariationCount()) << mask;
        EXPECT_EQ(3, brush->CountVariations(0x02));
        // 0x5A matches no entry in three sides: the default 0x00, absent.
        EXPECT_EQ(1, brush->CountVariations(0x5A));
        // The same missing orientation counts as one variation above but gives no index to pick.
        EXPECT_EQ(-1, brush->PickRandomVariation(0x5A));

        // A weight of 0 must lose against 100 in either position, and when all weights are 0 the
        // pick falls to the first variation.
        struct Case
        {
            std::vector<int32_t> weights;
            int32_t expected;
        } cases[] = { { { 0, 0, 0 }, 0 }, { { 0, 100 }, 1 }, { { 100, 0 }, 0 } };
        for (const Case& c : cases)
        {
            // The pick needs no brush, so the entry is made on its own. Null variations are enough
            // because only the weights matter.
            Ref<TileOrientation> weighted = New<TileOrientation>(0);
            for (int32_t weight : c.weights)
                weighted->AddVariation(nullptr, weight);
            // The expected index may not depend on the draw, so it has to hold for each of twenty
            // seeds.
            for (uint32_t seed = 1; seed <= 20; ++seed)
            {
                GetGlobalRandom() = Rand(seed);
                EXPECT_EQ(c.expected, weighted->PickWeightedVariation()) << seed;
            }
        }
    }

    TEST_F(OrientationBrushTest, RotationalOrientationsTurnTheTile)
    {
        struct Case
        {
            const char* name;
            int32_t paintedRotation;
            int32_t neighbourRow, neighbourColumn;
            int32_t expectedRotation;
        } cases[] = {
            { "neighbour above, unturned: 0x02", 0, 0, 1, 2 },
            { "neighbour left, three turns: 0x02 in the brush's frame", 3, 1, 0, 1 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<TileSystem> system = MakeSystem(4, 4);
            Ref<OrientationBrush> brush = MakeBrushWithDefault({ MakeGameObject("Post") });
            // The call returns the entry for 0x40, so that is where the wall goes. Without the
            // sync below, 0x02 would be found but have no variation.
            brush->AddOrientation(0x02, true)->AddVariation(MakeGameObject("Wall"));
            brush->SyncRotatedVariations(0x40);
            // The second case turns the tile three times beside a neighbour painted unturned, so
            // the two have to join across different rotations.
            brush->coalescingWithRotated = true;
            // The neighbour is painted first, so it is already there when the tile's mask is
            // scanned.
            brush->Paint(system, c.neighbourRow, c.neighbourColumn);
            Ref<TileData> tile = brush->PaintRotated(system, 1, 1, c.paintedRotation);
            ASSERT_FALSE(tile.IsNull());
            EXPECT_EQ(0x02, tile->orientationMask);
            // The entry for 0x02 has rotation offset 2. Painted at 0 the tile shows (0 + 2) % 4 =
            // 2, and painted at 3 it shows (3 + 2) % 4 = 1.
            EXPECT_EQ(c.expectedRotation, tile->get_Rotation());
            // The visual turn is stored apart from the painted one, which the next refresh starts
            // from.
            EXPECT_EQ(c.paintedRotation, tile->get_PaintedRotation());
        }
    }

    TEST_F(OrientationBrushTest, TheVariationIsChosenWhenABulkEditCloses)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<OrientationBrush> brush = MakeBrushWithDefault({ MakeGameObject("A"), MakeGameObject("B") });
        // The seed keeps the run repeatable; the checks accept either variation.
        GetGlobalRandom() = Rand(3);
        system->BeginBulkEdit();
        Ref<TileData> painted = brush->Paint(system, 2, 2);
        ASSERT_FALSE(painted.IsNull());
        // Inside the bulk edit the record carries the marker for a variation still to be chosen.
        EXPECT_EQ(Brush::kChooseVariation, painted->variationIndex);
        system->EndBulkEdit();
        // The record is fetched again after the edit closes, so the checks look at what the system
        // holds now and not at the earlier result.
        Ref<TileData> stored = system->GetTile(2, 2);
        EXPECT_LT(stored->variationIndex, 2);
        EXPECT_TRUE(TE::Object::op_Implicit(stored->gameObject));
        // Outside a bulk edit the choice is made at once; negative indices
        // count from the end.
        EXPECT_LT(brush->Paint(system, 0, 0)->variationIndex, 2);
        EXPECT_EQ(1, brush->Paint(system, 3, 3, -1)->variationIndex);
        // Counting back seven from two variations gives -5, which is raised to 0.
        EXPECT_EQ(0, brush->Paint(system, 3, 0, -7)->variationIndex);
    }

    TEST_F(OrientationBrushTest, AMaskWithoutOrientationWarnsAndLeavesTheRecord)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<OrientationBrush> brush = MakeOrientationBrush("Ledges");
        // The only orientation is 0x5A. A lone tile scans as 0x00 and the default is 0x00 as well,
        // so neither the exact lookup nor the fallback finds an entry.
        brush->AddOrientation(0x5A)->AddVariation(MakeGameObject("Cross"));
        brush->set_FallbackMode(OrientationFallback::DefaultOnly);
        // The capture has to exist before painting, since the warning is logged during Paint.
        LogCapture log;
        Ref<TileData> tile = brush->Paint(system, 1, 1, 1);
        ASSERT_FALSE(tile.IsNull());
        EXPECT_EQ(0, tile->orientationMask);
        // Variation 1 was asked for, but PrepareTileData returns before it writes the index, so
        // the record still shows 0.
        EXPECT_EQ(0, tile->variationIndex);
        EXPECT_FALSE(TE::Object::op_Implicit(tile->gameObject));
        EXPECT_TRUE(log.ExpectMessage("The orientation brush 'Ledges' has no orientation for the mask 00000000.", kLogTypeWarning));
    }

    TEST_F(OrientationBrushTest, ANestedBrushPreparesWithTheOuterBrushAndGivesItsFlags)
    {
        struct Case
        {
            const char* name;
            CoalesceMode outerMode;
            bool keepOwnFlags;
            int32_t joinMask;
            int32_t flags;
        } cases[] = {
            { "outer joins, nested flags", CoalesceMode::Own, false, 0x08, 0x2 | TileFlag::kSolid },
            { "outer does not join", CoalesceMode::None, false, 0x00, 0x2 | TileFlag::kSolid },
            { "own flags kept", CoalesceMode::Own, true, 0x08, 0x1 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<TileSystem> system = MakeSystem(4, 4);
            Ref<AutoJoinTileset> atlas = TE::ScriptableObject::CreateInstance<AutoJoinTileset>();
            atlas->columns = 8;
            // Eight columns of 0.125 each span the full width of the texture.
            atlas->tileIncrementX = atlas->tileIncrementY = atlas->tileUvWidth = atlas->tileUvHeight = 0.125f;
            Ref<AutoJoinBrush> nested = AutoJoinTileset::CreateAutoJoinBrush(atlas, Text("Inner"));
            nested->tileFlags = 0x2 | TileFlag::kSolid;
            nested->coalescing = CoalesceMode::Own;
            // The nested brush is the only variation of the only orientation, so each outer tile
            // resolves to it whatever its neighbours are.
            Ref<OrientationBrush> outer = MakeBrushWithDefault({ nested });
            outer->tileFlags = 0x1;
            // The nested brush is set to join in all cases, so a result that changes with this
            // mode shows that the outer brush's setting decides.
            outer->coalescing = c.outerMode;
            outer->keepOwnFlags = c.keepOwnFlags;
            // Both cells are painted before the edit closes, so the refresh at its end sees them
            // together.
            system->BeginBulkEdit();
            outer->Paint(system, 1, 0);
            outer->Paint(system, 1, 1);
            system->EndBulkEdit();
            Ref<TileData> tile = system->GetTile(1, 1);
            // The neighbour at (1, 0) is on the left, which is bit 0x08. The nested brush turns
            // this mask into a tile index, and that index survives the outer brush's own writes.
            EXPECT_EQ(AutoJoinTileset::IndexOfMask(c.joinMask), tile->tileIndex);
            // The outer brush knows only 0x00, so its record keeps that mask even where the nested
            // brush joined with 0x08.
            EXPECT_EQ(0x00, tile->orientationMask);
            // Only the bits a nested brush may replace are compared. The outer 0x1 gives way to
            // 0x2 and Solid unless the outer brush keeps its own flags.
            EXPECT_EQ(c.flags, tile->flags & (TileFlag::kUserFlags | TileFlag::kSolid));
        }
    }

    TEST_F(OrientationBrushTest, TheNthMaterialListsTheDefaultPrefabsMaterialsOnce)
    {
        Ref<TE::Material> m1 = MakeMaterial("m1"), m2 = MakeMaterial("m2"), m3 = MakeMaterial("m3"), m4 = MakeMaterial("m4");
        Ref<TE::GameObject> first = MakeGameObject("First");
        first->AddComponent<TE::MeshRenderer>()->set_sharedMaterials(MaterialList({ m1, m2 }));
        Ref<TE::GameObject> hidden = MakeGameObject("Hidden");
        hidden->get_transform()->SetParent(first->get_transform(), false);
        hidden->AddComponent<TE::MeshRenderer>()->set_sharedMaterials(MaterialList({ m2, m3 }));
        // An inactive child still counts, so m3, found only here, has to appear in the list.
        hidden->SetActive(false);
        Ref<TE::GameObject> second = MakeGameObject("Second");
        second->AddComponent<TE::MeshRenderer>()->set_sharedMaterials(MaterialList({ m1, m4 }));
        Ref<OrientationBrush> brush = MakeBrushWithDefault({ first, second });
        // m1 and m2 each occur twice but take one place. Index 4 is past the four distinct
        // materials and gives null.
        ScriptObject* expected[] = { m1.GetObject(), m2.GetObject(), m3.GetObject(), m4.GetObject(), nullptr };
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(expected[i], brush->GetNthMaterial(i).GetObject()) << i;

        // The second prefab has materials, but with an empty first variation the brush lists none
        // at all.
        Ref<OrientationBrush> leadingNull = MakeBrushWithDefault({ nullptr, second });
        EXPECT_TRUE(leadingNull->GetNthMaterial(0).IsNull());
        // A brush without orientations has no default orientation to read from.
        EXPECT_TRUE(MakeOrientationBrush()->GetNthMaterial(0).IsNull());
    }

    TEST_F(OrientationBrushTest, OnlyTheOuterCallPassesTheTransformBrushToANestedBrush)
    {
        struct Case
        {
            const char* name;
            bool overrideTransforms;
            bool nestedPlaces;
        } cases[] = {
            { "nested transforms", false, true },
            { "overridden transforms", true, false },
        };
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<TileContext> context = New<TileContext>();
        // A fresh record has mask 0x00 and variation 0, which leads straight to the nested brush
        // without painting anything.
        Ref<TileData> tile = New<TileData>();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<TransformRecordingBrush> nested = TE::ScriptableObject::CreateInstance<TransformRecordingBrush>();
            Ref<OrientationBrush> outer = MakeBrushWithDefault({ nested });
            outer->overrideTransforms = c.overrideTransforms;
            // The context is reused, so it has to be pointed at the outer brush made for this
            // case.
            context->Set(outer, system, 1, 1);
            outer->ApplyObjectTransforms(context, tile, outer);
            TE::Vector3 position, scale;
            TE::Quaternion rotation;
            EXPECT_FALSE(outer->CalculateManualOffset(context, tile, MakeGameObject("Existing")->get_transform(), position, rotation, scale, outer));
            // The cast gives both branches one pointer type. The nested brush is handed itself
            // when it may place the object, and the outer brush when that one overrides the
            // transforms.
            ScriptObject* expected = c.nestedPlaces ? static_cast<ScriptObject*>(nested.GetObject()) : outer.GetObject();
            EXPECT_EQ(expected, nested->placedWith.GetObject());
            EXPECT_EQ(expected, nested->offsetWith.GetObject());
        }
        // A call from a brush further out passes its transform brush on to
        // the offset and is not forwarded for placement.
        Ref<TransformRecordingBrush> nested = TE::ScriptableObject::CreateInstance<TransformRecordingBrush>();
        Ref<OrientationBrush> outer = MakeBrushWithDefault({ nested });
        Ref<RecordingBrush> further = MakeBrush();
        context->Set(outer, system, 1, 1);
        TE::Vector3 position, scale;
        TE::Quaternion rotation;
        outer->CalculateManualOffset(context, tile, MakeGameObject("Existing")->get_transform(), position, rotation, scale, further);
        // The outer brush does not override transforms here, yet the nested brush gets the further
        // brush and not itself: the swap happens only when the outer brush is the transform brush.
        EXPECT_EQ(further.GetObject(), nested->offsetWith.GetObject());
        further->Paint(system, 1, 1); // the cell's chunk
        tile->gameObject = MakeGameObject("Placed");
        outer->ApplyObjectTransforms(context, tile, further);
        // Being parented to the cell's chunk shows that the outer brush ran the base placement
        // itself.
        EXPECT_EQ(system->GetChunkFromTile(1, 1)->get_transform().GetObject(), tile->gameObject->get_transform()->get_parent().GetObject());
        // The nested brush records each placement call, so null proves that it got none.
        EXPECT_TRUE(nested->placedWith.IsNull());
    }

    TEST_F(OrientationBrushTest, APrefabsOwnPreviewComponentDrawsItsPreviewWhenItAnswersHandled)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<TE::GameObject> prefab = MakeGameObject("Prefab");
        // A renderer with an empty material slot: drawing the hierarchy
        // fails, which shows that it was drawn.
        prefab->AddComponent<TE::MeshFilter>()->set_sharedMesh(New<TE::Mesh>());
        // A new array of one holds a null material, the empty slot that makes drawing the
        // hierarchy raise.
        prefab->AddComponent<TE::MeshRenderer>()->set_sharedMaterials(Array<Ref<TE::Material>>::New(1));
        Ref<TarvoPreviewRecorder> custom = prefab->AddComponent<TarvoPreviewRecorder>();
        Ref<OrientationBrush> brush = MakeBrushWithDefault({ prefab });
        Ref<TileContext> context = New<TileContext>();
        context->Set(brush, system, 1, 1);
        Ref<TileData> tile = New<TileData>();
        Ref<TE::Material> preview = MakeMaterial("preview");
        for (const bool handles : { true, false })
        {
            SCOPED_TRACE(handles ? "handled" : "left to the brush");
            custom->handles = handles;
            // Cleared for each round, so the check below cannot pass on the tile remembered from
            // the round before.
            custom->drawnTile = nullptr;
            const std::string raised = Raised<NullReferenceException>([&] { brush->DrawPreview(context, tile, preview, brush); });
            // The component is asked in both rounds; its answer decides only what happens
            // afterwards.
            EXPECT_EQ(tile.GetObject(), custom->drawnTile.GetObject());
            EXPECT_EQ(preview.GetObject(), custom->drawnWith.GetObject());
            EXPECT_EQ(handles, raised == "<none>") << "the hierarchy is drawn only when the component leaves it";
        }
    }

    TEST_F(OrientationBrushTest, TheManualOffsetOfAPrefabTileIsNeutralWhereThePrefabPlacesIt)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<TE::GameObject> prefab = MakeGameObject("Prefab");
        // The prefab has an offset and a scale of its own, so the test fails if placement leaves
        // them out when the offset is measured.
        prefab->get_transform()->set_localPosition(TE::Vector3(0.25f, 0.5f, 0));
        prefab->get_transform()->set_localScale(TE::Vector3(2, 2, 2));
        Ref<OrientationBrush> brush = MakeBrushWithDefault({ prefab });
        brush->Paint(system, 1, 2);
        Ref<TileData> tile = system->GetTileOrNull(1, 2);
        ASSERT_TRUE(TE::Object::op_Implicit(tile->gameObject));
        Ref<TileContext> context = New<TileContext>();
        context->Set(brush, system, 1, 2);
        TE::Vector3 position, scale;
        TE::Quaternion rotation;
        // True, unlike the plain neutral offset: the values were measured against the prefab's
        // placement and happen to be neutral.
        EXPECT_TRUE(brush->CalculateManualOffset(context, tile, tile->gameObject->get_transform(), position, rotation, scale, brush));
        EXPECT_EQ(TE::Vector3(0, 0, 0), position);
        // The factor is relative to the prefab's placement, so an untouched object gives 1
        // although its prefab is scaled by 2.
        EXPECT_EQ(TE::Vector3(1, 1, 1), scale);
    }
}
