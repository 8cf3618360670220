// Auto-join brushes and tilesets: the join table and its closest-entry
// search, the tiles painted, the factories; and the coalescing storage the
// coalescing brush kinds share.
#include <algorithm>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/Json/JsonScriptTransferTestSupport.h"
#include "Runtime/Scripting/Json/JsonSerializeModule.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

namespace
{
    using namespace TileMapTests;

    // Checks how auto-join tiles are chosen and how the brush's settings survive loading and
    // saving. The mask tests call the tileset's static lookups directly, while the painting tests
    // go through a real tile system and read back mask, tile index, solid flag and object. In the
    // masks used here the bits run row by row around the cell: 0x01, 0x02, 0x04 above, 0x08 left,
    // 0x10 right, 0x20, 0x40, 0x80 below. The storage tests call the serialization callbacks by
    // hand, in load, edit, save order. The fixture's helpers build brushes through the tileset's
    // own factory.
    class AutoJoinBrushTest : public TileMapTest
    {
    protected:
        // Eight columns of 0.125 span the full texture width, so the column count and the UV steps
        // must change together. The 47 join tiles take indices 0 to 46, which leaves index 47, the
        // last cell of the sixth row, outside the join table.
        static Ref<AutoJoinTileset> MakeJoinTileset()
        {
            Ref<AutoJoinTileset> tileset = TE::ScriptableObject::CreateInstance<AutoJoinTileset>();
            tileset->columns = 8;
            tileset->tileIncrementX = tileset->tileIncrementY = 0.125f;
            tileset->tileUvWidth = tileset->tileUvHeight = 0.125f;
            return tileset;
        }

        static Ref<AutoJoinBrush> MakeJoinBrush(int32_t flags = 0)
        {
            // The factory sets both the tileset reference and the join tileset. A brush from
            // CreateInstance alone has no join tileset, and a later test relies on that.
            Ref<AutoJoinBrush> brush = AutoJoinTileset::CreateAutoJoinBrush(MakeJoinTileset(), String::NewFromUTF8("Join"));
            brush->tileFlags = flags;
            return brush;
        }

        static std::vector<int32_t> StoredGroups(const Ref<AutoJoinBrush>& brush)
        {
            // A null array and an empty one both come back as an empty vector, so a test that
            // cares about the difference has to look at coalescingGroups itself.
            std::vector<int32_t> groups;
            for (int32_t i = 0; !brush->coalescingGroups.IsNull() && i < brush->coalescingGroups->GetLength(); ++i)
                groups.push_back((*brush->coalescingGroups)[i]);
            return groups;
        }
    };

    TEST_F(AutoJoinBrushTest, TheJoinTableHoldsTheJoinPatternsInAscendingOrder)
    {
        // Starting at -1 lets the first mask be 0x00. The strict comparison in the loop then also
        // rules out duplicates, without which the mask-to-index round trip would be ambiguous.
        int32_t previous = -1;
        for (int32_t i = 0; i < AutoJoinTileset::kJoinTileCount; ++i)
        {
            const int32_t mask = AutoJoinTileset::GetMaskForIndex(i);
            EXPECT_GT(mask, previous) << i;
            previous = mask;
            EXPECT_EQ(i, AutoJoinTileset::IndexOfMask(mask));
            EXPECT_EQ(i, AutoJoinTileset::FindJoinIndex(mask));
            EXPECT_EQ(mask, AutoJoinTileset::ResolveMask(mask));
        }
        EXPECT_EQ(0x00, AutoJoinTileset::GetMaskForIndex(0));
        EXPECT_EQ(0x02, AutoJoinTileset::GetMaskForIndex(1));
        // The fallback entry is the tile joined on the left and below: 0x08 + 0x40.
        EXPECT_EQ(0x48, AutoJoinTileset::GetMaskForIndex(AutoJoinTileset::kFallbackIndex));
        EXPECT_EQ(0xFF, AutoJoinTileset::GetMaskForIndex(46));
        EXPECT_EQ(-1, AutoJoinTileset::GetMaskForIndex(47));
        EXPECT_EQ(-1, AutoJoinTileset::GetMaskForIndex(-1));
        // The exact search reports a miss as -1. ResolveMask maps the same lone corner 0x01 to
        // entry 0x00, so the two are not interchangeable.
        EXPECT_EQ(-1, AutoJoinTileset::IndexOfMask(0x01));
    }

    TEST_F(AutoJoinBrushTest, AMaskOutsideTheTableResolvesToItsClosestEntry)
    {
        // Every mask's four sides match some entry exactly; among those the
        // one with most matching corners wins.
        for (int32_t mask = 0; mask < 256; ++mask)
        {
            const int32_t resolved = AutoJoinTileset::ResolveMask(mask);
            EXPECT_EQ(mask & NeighbourMasks::kSideBits, resolved & NeighbourMasks::kSideBits) << mask;
        }
        // A corner survives only when both sides next to it are set. 0xBA has 0x02, 0x08 and 0x10
        // plus the lower corners 0x20 and 0x80; with 0x40 missing both corners go and 0x1A
        // remains. 0x3B loses 0x20 for the same reason but keeps 0x01, because 0x02 and 0x08 are
        // both there, and gives 0x1B.
        struct Case
        {
            int32_t mask, expected;
        } cases[] = {
            { 0x01, 0x00 }, // a corner without its sides
            { 0xA5, 0x00 },
            { 0x06, 0x02 },
            { 0xBA, 0x1A }, // corners below without the side below
            { 0x3B, 0x1B },
            { 0x1B, 0x1B }, // in the table
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, AutoJoinTileset::ResolveMask(c.mask)) << c.mask;
    }

    TEST_F(AutoJoinBrushTest, TheFactoriesMakeNamedBrushesForTheTileset)
    {
        Ref<AutoJoinTileset> tileset = MakeJoinTileset();
        Ref<AutoJoinBrush> join = AutoJoinTileset::CreateAutoJoinBrush(tileset, String::NewFromUTF8("Walls"));
        EXPECT_EQ(tileset.GetObject(), join->get_JoinTileset().GetObject());
        EXPECT_EQ(static_cast<Tileset*>(tileset.GetObject()), join->get_Tileset().GetObject());
        EXPECT_EQ("Walls", std::string(join->get_name()->ToUTF8().c_str()));
        EXPECT_EQ(2, join->displayOrder);
        Ref<TilesetBrush> plain = AutoJoinTileset::CreateTileBrush(tileset, String::NewFromUTF8("Floor"));
        // The plain tile brush starts on the first index after the join table, whose last entry is
        // 46.
        EXPECT_EQ(47, plain->tileIndex);
        EXPECT_EQ(static_cast<Tileset*>(tileset.GetObject()), plain->get_Tileset().GetObject());
        EXPECT_EQ("Floor", std::string(plain->get_name()->ToUTF8().c_str()));
        EXPECT_EQ(2, plain->displayOrder);

        // Waking takes the join tileset again from the tileset reference.
        join->joinTileset = nullptr;
        // Awake is called by hand here because changing the field or the tileset reference does
        // not wake the brush.
        join->Awake();
        EXPECT_EQ(tileset.GetObject(), join->get_JoinTileset().GetObject());
        // A plain tileset is a valid tileset reference but no auto-join tileset, so waking has to
        // clear the join tileset rather than keep the earlier one.
        join->set_Tileset(MakeTileset(4, 0.25f));
        join->Awake();
        EXPECT_TRUE(join->get_JoinTileset().IsNull());

        // The engine wakes a brush asset when it loads: the join tileset
        // comes from the loaded tileset reference.
        ::MonoBehaviour* loaded = static_cast<::MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        loaded->SetScriptFromClass(AutoJoinBrush::StaticClass());
        Ref<AutoJoinBrush> asset = Cast<AutoJoinBrush>(Ref<ScriptObject>::FromObject(ToScriptObject(loaded->GetInstance())));
        // The reference must be in place before AwakeAfterLoad, since waking derives the join
        // tileset from it. This stands in for the data a real load would have filled in.
        asset->set_Tileset(tileset);
        loaded->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(tileset.GetObject(), asset->get_JoinTileset().GetObject());
        DestroyObjectImmediate(loaded);
    }

    TEST_F(AutoJoinBrushTest, PaintedTilesTakeTheirJoinTile)
    {
        Ref<TileSystem> system = MakeSystem(6, 6);
        // Solid and collider are both switched on for the brush, so an inner tile that lacks them
        // can only have lost them through the two inner-tile settings.
        Ref<AutoJoinBrush> brush = MakeJoinBrush(TileFlag::kSolid);
        brush->addCollider = true;

        // Column 5 keeps this tile two columns away from the block painted below, so neither
        // affects the other's mask.
        Ref<TileData> lone = brush->PaintRotated(system, 0, 5, 3);
        ASSERT_FALSE(lone.IsNull());
        EXPECT_EQ(0x00, lone->orientationMask);
        EXPECT_EQ(0, lone->tileIndex);
        EXPECT_TRUE(lone->get_Procedural());
        EXPECT_EQ(static_cast<Tileset*>(brush->joinTileset.GetObject()), lone->tileset.GetObject());
        EXPECT_EQ(3, lone->get_Rotation());

        // The block is painted row by row, so (1,1) goes down before any of its neighbours exist.
        // The masks expected below depend on the finished block and hold only after EndBulkEdit,
        // which also creates the objects that FinishTile puts off during a bulk edit.
        system->BeginBulkEdit();
        for (int32_t row = 1; row <= 3; ++row)
            for (int32_t column = 1; column <= 3; ++column)
                brush->Paint(system, row, column);
        system->EndBulkEdit();
        // The masks follow from the 3 by 3 block. Cell (1,1) has neighbours right, below and lower
        // right: 0x10 + 0x40 + 0x80 = 0xD0. Cell (2,3) lacks the right-hand column: 0x01 + 0x02 +
        // 0x08 + 0x20 + 0x40 = 0x6B.
        struct Case
        {
            int32_t row, column, mask;
            bool solid, object;
        } cases[] = {
            { 2, 2, 0xFF, false, false }, // inner: inner-solid and inner-collider off
            { 1, 1, 0xD0, true, true },   // corner
            { 1, 2, 0xF8, true, true },   // edge
            { 2, 3, 0x6B, true, true },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.mask);
            Ref<TileData> tile = system->GetTile(c.row, c.column);
            EXPECT_EQ(c.mask, tile->orientationMask);
            EXPECT_EQ(AutoJoinTileset::IndexOfMask(c.mask), tile->tileIndex);
            EXPECT_EQ(c.solid, tile->get_Solid());
            EXPECT_EQ(c.object, TE::Object::op_Implicit(tile->gameObject));
        }

        brush->set_InnerTilesSolid(true);
        brush->innerTilesCollider = true;
        // Changing the settings does not touch tiles already painted; a refresh does. With no
        // refresh flags, RefreshTile returns null unless the new record differs or the object is
        // missing, so the non-null result shows that the change was noticed.
        Ref<TileData> inner = brush->RefreshTile(system, 2, 2, 0);
        ASSERT_FALSE(inner.IsNull());
        EXPECT_TRUE(inner->get_Solid());
        EXPECT_TRUE(TE::Object::op_Implicit(inner->gameObject));
    }

    TEST_F(AutoJoinBrushTest, ABrushWithoutJoinTilesetCannotPrepareTiles)
    {
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<AutoJoinBrush> brush = TE::ScriptableObject::CreateInstance<AutoJoinBrush>();
        // Creating the brush and the system raises nothing; the exception comes from
        // PrepareTileData, which Paint calls before it stores anything.
        EXPECT_NE("<none>", Raised<NullReferenceException>([&] { brush->Paint(system, 1, 1); }));
    }

    TEST_F(AutoJoinBrushTest, GroupsComeFromTheLegacyGroupAfterLoadingAndAreStoredBeforeSaving)
    {
        // Switched to groups with none stored: the legacy group joins.
        Ref<TileSystem> system = MakeSystem(4, 4);
        Ref<AutoJoinBrush> brush = MakeJoinBrush();
        brush->coalescing = CoalesceMode::Groups;
        brush->legacyCoalescingGroup = 7;
        brush->OnAfterDeserialize();
        EXPECT_EQ(std::vector<int32_t>{ 7 }, StoredGroups(brush));
        // The neighbour is a different brush, so the two can join only through group 7. It lies to
        // the right of (0,0), hence the single bit 0x10 in the painted mask.
        Ref<JoiningBrush> neighbour = TE::ScriptableObject::CreateInstance<JoiningBrush>();
        neighbour->group = 7;
        neighbour->Paint(system, 0, 1);
        EXPECT_EQ(0x10, brush->Paint(system, 0, 0)->orientationMask);

        // Each case loads the stored array, adds groups to the set, then saves. The legacy group
        // is 9 throughout and appears in no expected result, because stored groups take precedence
        // and a mode without groups stores none. The last column says whether the array object
        // itself is replaced: two stored plus one added needs a new array of three, while an
        // unchanged count reuses the old one.
        struct Case
        {
            const char* name;
            CoalesceMode mode;
            std::vector<int32_t> stored;
            std::vector<int32_t> added;
            std::vector<int32_t> expected;
            bool reallocated;
        } cases[] = {
            { "another count: reallocated", CoalesceMode::OwnAndGroups, { 1, 2 }, { 3 }, { 1, 2, 3 }, true },
            { "same count: copied in place", CoalesceMode::Groups, { 4 }, {}, { 4 }, false },
            { "stored groups win over the legacy group", CoalesceMode::Groups, { 5, 6 }, {}, { 5, 6 }, false },
            { "no groups needed: dropped", CoalesceMode::Any, { 4 }, {}, {}, true },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ref<AutoJoinBrush> saved = MakeJoinBrush();
            saved->coalescing = c.mode;
            saved->legacyCoalescingGroup = 9;
            saved->coalescingGroups = Array<int32_t>::New(static_cast<int64_t>(c.stored.size()));
            for (size_t i = 0; i < c.stored.size(); ++i)
                (*saved->coalescingGroups)[static_cast<int64_t>(i)] = c.stored[i];
            saved->OnAfterDeserialize();
            for (int32_t group : c.added)
                saved->get_CoalescingGroups()->Add(group);
            // The identity has to be taken after loading and before saving, so that only the work
            // of OnBeforeSerialize is measured.
            ScriptObject* before = saved->coalescingGroups.GetObject();
            saved->OnBeforeSerialize();
            std::vector<int32_t> stored = StoredGroups(saved);
            // The array is filled from a set, so its order is not part of what is checked.
            std::sort(stored.begin(), stored.end());
            EXPECT_EQ(c.expected, stored);
            EXPECT_EQ(c.reallocated, before != saved->coalescingGroups.GetObject());
        }
        // The set is dropped for modes without groups even when never built.
        Ref<AutoJoinBrush> plain = MakeJoinBrush();
        // OnAfterDeserialize is skipped on purpose: the array exists, but no set has been built
        // from it.
        plain->coalescingGroups = Array<int32_t>::New(1);
        plain->OnBeforeSerialize();
        EXPECT_TRUE(plain->coalescingGroups.IsNull());
    }

    TEST_F(AutoJoinBrushTest, CoalescingSettingsLoadFromTheirOlderKeys)
    {
        struct Case
        {
            const char* field;
            const char* formerName;
        } cases[] = {
            { "coalescing", "coalesce" },
            { "coalescingWithRotated", "coalesceWithRotated" },
            { "legacyCoalescingGroup", "coalesceBrushGroup" },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.field);
            const ScriptFieldInfo* field = ScriptLookup::FindField(AutoJoinBrush::StaticClass(), c.field);
            ASSERT_NE(nullptr, field);
            // Comparing whole lists also fails when a field gains a second former name, not just
            // when the expected one is missing.
            std::vector<std::string> formerNames(field->formerNames.begin(), field->formerNames.end());
            EXPECT_EQ(std::vector<std::string>{ c.formerName }, formerNames);
        }
        // Stored data under the older keys loads into the fields (JSON, the
        // stored form a read can be given as text); the newer key wins.
        JsonModuleInitialize();
        {
            const RunningMonoManagerRestorer running;
            MonoManager* manager = ProduceMonoManager({ "TarvoEngine.dll", KitTexts::kGameImage });
            ASSERT_NE(nullptr, manager);
            // In the second text the older keys say 4 and 7 and the newer ones 3 and 2; the newer
            // values are expected. It has no rotated key, so that field keeps its default of
            // false.
            struct StoredCase
            {
                const char* text;
                CoalesceMode mode;
                bool withRotated;
                int32_t legacyGroup;
            } stored[] = {
                { "{\"coalesce\": 4, \"coalesceWithRotated\": true, \"coalesceBrushGroup\": 7}", CoalesceMode::Groups, true, 7 },
                { "{\"coalesce\": 4, \"coalescing\": 3, \"coalesceBrushGroup\": 7, \"legacyCoalescingGroup\": 2}", CoalesceMode::Any, false, 2 },
            };
            for (const StoredCase& c : stored)
            {
                // A fresh brush for each text keeps values read in one case from passing for
                // defaults in the next.
                Ref<AutoJoinBrush> brush = MakeJoinBrush();
                JsonScriptTransferTests::ReadScriptObjectJson(c.text, ToScriptingObject(brush.GetObject()), AutoJoinBrush::StaticClass());
                EXPECT_EQ(c.mode, brush->coalescing) << c.text;
                EXPECT_EQ(c.withRotated, brush->coalescingWithRotated) << c.text;
                EXPECT_EQ(c.legacyGroup, brush->legacyCoalescingGroup) << c.text;
            }
            // The manager is destroyed inside the block, before the restorer declared ahead of it
            // goes out of scope.
            DestroySingleObject(manager);
        }
        JsonModuleCleanup();

        const ScriptFieldInfo* cache = ScriptLookup::FindField(AutoJoinBrush::StaticClass(), "coalescingGroupSet");
        ASSERT_NE(nullptr, cache);
        // The set is only a cache rebuilt from coalescingGroups, so it must stay out of the stored
        // data.
        EXPECT_NE(0u, cache->attributes & kFieldNotSerialized);
        EXPECT_EQ(0, CheckSerializableReferenceMembers());
    }
}
