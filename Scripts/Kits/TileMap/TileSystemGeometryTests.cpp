// Cell positions, the nearest cell to a ray or a point, traces, painted
// bounds and resizing.
#include <algorithm>
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"

namespace
{
    using namespace TileMapTests;

    // Records the progress calls a resize makes.
    class RecordingHook : public EditorHook
    {
        TARVO_CLASS_NAMED(RecordingHook, EditorHook, "RecordingHook", "TileMapTests", "TileMapTests.dll")
    public:
        // Counts the closings, so a test can tell one from none or several.
        void ClearProgressBar() override { ++cleared; }
        int32_t cleared = 0;
    };

    TEST_F(TileMapTest, CellsLieOnTheGridAndRaysFindTheirNearestCell)
    {
        Ref<TileSystem> system = MakeSystem(100, 100, 10, 10, TE::Vector3(2, 3, 1));
        // X is 2 * 2 plus half of 2; Y is -(1 * 3) less half of 3.
        EXPECT_EQ(TE::Vector3(5, -4.5f, 0), system->LocalPositionFromTileIndex(1, 2, true));
        EXPECT_EQ(TE::Vector3(4, -3, 0), system->LocalPositionFromTileIndex(1, 2, false));
        system->get_transform()->set_position(TE::Vector3(10, 20, 0));
        EXPECT_EQ(TE::Vector3(15, 15.5f, 0), system->WorldPositionFromTileIndex(1, 2, true));
        // The point lies 7 units off the plane. The ray starts at z = 93 and comes back to z = 0,
        // where local (5, -4.5) is 1.5 rows down and 2.5 columns across, cut to (1, 2).
        EXPECT_EQ(TileIndex(1, 2), system->ClosestTileIndexFromWorld(TE::Vector3(15, 15.5f, -7)));

        Ref<TileSystem> unit = MakeSystem(100, 100, 10, 10);
        struct Case
        {
            const char* name;
            TE::Ray ray;
            TileIndex expected;
        };
        // The first two rays miss the plane. Had their origin (5, -5) been projected instead, the
        // result would be (5, 5), so (0, 0) proves the miss is handled. The third lands at -0.5 on
        // both axes, which truncation turns into 0 before the clamp sees it.
        const Case cases[] = {
            { "parallel to the plane", TE::Ray(TE::Vector3(5, -5, -1), TE::Vector3(1, 0, 0)), TileIndex(0, 0) },
            { "pointing away", TE::Ray(TE::Vector3(5, -5, -1), TE::Vector3(0, 0, -1)), TileIndex(0, 0) },
            { "just above and left, truncated", TE::Ray(TE::Vector3(-0.5f, 0.5f, -1), TE::Vector3(0, 0, 1)), TileIndex(0, 0) },
            { "far below and right, clamped", TE::Ray(TE::Vector3(1000, -1000, -1), TE::Vector3(0, 0, 1)), TileIndex(99, 99) },
            { "inside", TE::Ray(TE::Vector3(3.5f, -7.25f, 5), TE::Vector3(0, 0, -1)), TileIndex(7, 3) },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, unit->ClosestTileIndexFromRay(c.ray)) << c.name;
    }

    TEST_F(TileMapTest, RotationsAndCellScalesFollowTheFacing)
    {
        // X and Y differ, so a quarter turn shows up as a swap and a half turn as no change.
        Ref<TileSystem> system = MakeSystem(4, 4, 4, 4, TE::Vector3(2, 3, 1));
        EXPECT_EQ(TE::Vector3(2, 3, 1), system->GetTileScale(0));
        EXPECT_EQ(TE::Vector3(3, 2, 1), system->GetTileScale(1));
        EXPECT_EQ(TE::Vector3(2, 3, 1), system->GetTileScale(2));
        system->set_TileSize(TE::Vector3(5, 6, 7));
        // The reads above have already filled the cache, so the old size would show here if
        // set_TileSize left it valid.
        EXPECT_EQ(TE::Vector3(6, 5, 7), system->GetTileScale(3)) << "a new tile size makes the cache stale";
        // A plain field write doesn't touch the stale flag, hence the explicit call after it.
        system->facing = 1;
        system->MarkScaleCacheStale();
        EXPECT_EQ(TE::Vector3(5, 7, 6), system->GetTileScale(0)) << "facing upwards: the tile's Y runs along the grid's Z";

        const TE::Vector3 up = TileSystem::GetRotation(0, 1) * TE::Vector3(0, 1, 0);
        EXPECT_EQ(TE::Vector3(1, 0, 0), up) << "a quarter turn clockwise";
        // The cell's facing is the argument 0, not the system's facing of 1. With size (5, 6, 7)
        // the corner is at 2 * 5 across and 1 * 6 down.
        const TE::Matrix4x4 cell = system->GetCellMatrix(1, 2, 0, 0, false);
        EXPECT_EQ(TE::Vector3(10, -6, 0), TileKitMath::GetPosition(cell));
    }

    TEST_F(TileMapTest, TracesTestCellsAfterTheStartUntilTheGridEnds)
    {
        // Layout: solid walls at (0, 2) and (4, 2), a floor that isn't solid at (2, 2), and floor
        // in row 5 from column 0 to 3, which leaves (5, 4) and (5, 5) empty.
        Ref<TileSystem> system = MakeSystem(6, 6);
        Ref<RecordingBrush> wall = MakeBrush(TileFlag::kSolid | 0x3);
        Ref<RecordingBrush> floor = MakeBrush(0x1);
        wall->Paint(system, 0, 2);
        wall->Paint(system, 4, 2);
        floor->Paint(system, 2, 2);
        for (int32_t column = 0; column < 4; ++column)
            floor->Paint(system, 5, column);

        TileTraceHit hit;
        EXPECT_FALSE(system->TraceDirection(0, TileIndex(0, 2), hit)) << "up from row 0 tests nothing";
        // A trace without a hit leaves -1 as the row, so the return value has to be read first.
        EXPECT_EQ(-1, hit.row);
        EXPECT_TRUE(system->TraceDirection(0, TileIndex(3, 2), hit));
        EXPECT_EQ(TileIndex(0, 2), TileIndex(hit.row, hit.column)) << "the floor at (2, 2) is not solid";
        // Direction 2 runs down. The start cell carries the bit too but isn't tested, so the floor
        // in row 2 is met before the wall in row 4.
        EXPECT_TRUE(system->TraceDirection(2, TileIndex(0, 2), 0x1, hit));
        EXPECT_EQ(2, hit.row) << "a mask: every bit set";
        // Cells (5, 1) to (5, 3) are painted and don't match a null brush, so (5, 4) is the first
        // that does.
        EXPECT_TRUE(system->TraceDirection(7, TileIndex(5, 0), Ref<Brush>(), hit)) << "other directions go right";
        EXPECT_EQ(TileIndex(5, 4), TileIndex(hit.row, hit.column)) << "a null brush finds the first empty cell";
        EXPECT_TRUE(hit.tile.IsNull());
        EXPECT_FALSE(system->TraceDirection(2, TileIndex(0, 9), 0x1, hit)) << "a column outside the grid";

        EXPECT_TRUE(system->TraceLine(TileIndex(5, 0), TileIndex(5, 5), Ref<Brush>(), hit));
        EXPECT_EQ(TileIndex(5, 4), TileIndex(hit.row, hit.column));
        // Running left from column 5, the trace passes the empty (5, 4) and stops at the nearest
        // floor rather than at the lowest column.
        EXPECT_TRUE(system->TraceLine(TileIndex(5, 5), TileIndex(5, 0), Ref<Brush>(floor), hit));
        EXPECT_EQ(TileIndex(5, 3), TileIndex(hit.row, hit.column)) << "tested from the start, whichever way the line runs";
        // The start is itself a solid wall, and the floor on the way isn't solid, so only row 0
        // can match.
        EXPECT_TRUE(system->TraceLine(TileIndex(4, 2), TileIndex(0, 2), hit));
        EXPECT_EQ(0, hit.row) << "the start cell itself is skipped";
        const Ref<Predicate<Ref<TileData>>> any = Predicate<Ref<TileData>>::FromLambda([](Ref<TileData> tile) { return !tile.IsNull(); });
        // Direction 3 runs left, past the empty (2, 4) and (2, 3).
        EXPECT_TRUE(system->TraceDirection(3, TileIndex(2, 5), any, hit));
        EXPECT_EQ(TileIndex(2, 2), TileIndex(hit.row, hit.column));
    }

    TEST_F(TileMapTest, PaintedBoundsAndAllTilesReadEveryCell)
    {
        Ref<TileSystem> system = MakeSystem(10, 12);
        TileIndex minimum, maximum;
        EXPECT_FALSE(system->GetPaintedBounds(minimum, maximum));
        // With nothing painted the minimum keeps its starting value, which is no usable cell.
        EXPECT_EQ(TileIndex(INT32_MAX, INT32_MAX), minimum);
        Ref<RecordingBrush> brush = MakeBrush();
        brush->Paint(system, 4, 7);
        EXPECT_TRUE(system->GetPaintedBounds(minimum, maximum));
        EXPECT_EQ(TileIndex(4, 7), minimum);
        EXPECT_EQ(TileIndex(4, 7), maximum);
        brush->Paint(system, 9, 1);
        EXPECT_TRUE(system->GetPaintedBounds(minimum, maximum));
        // Each axis is widened on its own: row 4 comes from one tile and column 1 from the other,
        // so the corner (4, 1) is itself empty.
        EXPECT_EQ(TileIndex(4, 1), minimum);
        EXPECT_EQ(TileIndex(9, 7), maximum);

        Ref<Array<Ref<TileData>>> all = system->GetAllTiles();
        // 10 * 12 entries: empty cells take up a place as well and read as null.
        ASSERT_EQ(120, all->GetLength());
        EXPECT_TRUE(system->GetTile(4, 7) == all->Get(4 * 12 + 7)) << "row-major";
        EXPECT_TRUE(system->GetTile(9, 1) == all->Get(9 * 12 + 1));
        // Swapping row and column of (4, 7) gives index 88 instead of 55, so this catches a
        // transposed copy.
        EXPECT_TRUE(all->Get(7 * 12 + 4).IsNull());
    }

    TEST_F(TileMapTest, GrowingKeepsEveryTileAndItsWorldPlace)
    {
        Ref<TileSystem> system = MakeSystem(10, 10);
        Ref<RecordingBrush> brush = MakeBrush(0, true);
        // One tile in each row and column, so an offset or index mistake can't hide behind a
        // neighbouring tile.
        for (int32_t i = 0; i < 10; ++i)
            brush->Paint(system, i, 9 - i);
        Ref<TE::GameObject> object = system->GetTile(3, 6)->gameObject;
        // Read before the resize, since the object itself is kept and moves to another parent.
        const TE::Vector3 objectPlace = object->get_transform()->get_position();

        EXPECT_FALSE(system->WouldLoseTiles(12, 12, 1, 1));
        system->Resize(12, 12, 1, 1, 4, 4, true);
        EXPECT_EQ(10, system->CountTiles());
        EXPECT_TRUE(system->GetTile(0, 0).IsNull());
        // New cell (0, 0) takes the place of old (-1, -1), which lies at x = -1 and y = +1.
        EXPECT_EQ(TE::Vector3(-1, 1, 0), system->get_transform()->get_position()) << "one cell up and left";
        Ref<TileData> moved = system->GetTile(4, 7);
        // Stops the test here, because the next lines read through the reference.
        ASSERT_FALSE(moved.IsNull());
        EXPECT_TRUE(TE::Object::op_Equality(object, moved->gameObject)) << "the object is kept, not remade";
        EXPECT_EQ(objectPlace, object->get_transform()->get_position());
        EXPECT_TRUE(TE::Object::op_Equality(system->GetChunkFromTile(4, 7)->get_transform(), object->get_transform()->get_parent()));

        // The tile goes from (4, 7) to (5, 8) while the transform ends where it was, so in the
        // world it shifts one cell right and one down.
        system->Resize(14, 14, 1, 1, 4, 4, false);
        EXPECT_EQ(TE::Vector3(-1, 1, 0), system->get_transform()->get_position()) << "without keeping world places the tiles move with the offset";
        EXPECT_FALSE(system->GetTile(5, 8).IsNull());
    }

    TEST_F(TileMapTest, ShrinkingErasesWhatFallsOutsideAndRefreshesItsNeighbours)
    {
        Ref<TileSystem> system = MakeSystem(10, 10);
        Ref<RecordingBrush> brush = MakeBrush();
        brush->Paint(system, 4, 4);
        brush->Paint(system, 5, 5);
        brush->Paint(system, 2, 8);
        EXPECT_TRUE(system->WouldLoseTiles(5, 5, 0, 0));
        // Rows 0 to 5 and columns 0 to 8 just hold (5, 5) and (2, 8).
        EXPECT_FALSE(system->WouldLoseTiles(6, 9, 0, 0));
        // Old row 2 would become row -1.
        EXPECT_TRUE(system->WouldLoseTiles(10, 10, -3, 0)) << "rows above the new top";
        system->Resize(5, 5, 0, 0, 4, 4, true);
        EXPECT_EQ(1, system->CountTiles());
        EXPECT_EQ(5, system->rows);
        // (4, 4) touches the erased (5, 5) only at a corner, so the refresh has to take in
        // diagonal neighbours.
        EXPECT_NE(std::find(RefreshCalls().begin(), RefreshCalls().end(), RefreshCall{ 4, 4, 12 }), RefreshCalls().end())
            << "the neighbour of an erased cell is refreshed";
    }

    TEST_F(TileMapTest, AFailedResizeRestoresTheProgressSwitchAndClosesTheReport)
    {
        // A static local registers the class once per process, even if the test is repeated.
        static const int32_t s_Registered = [] {
            ScriptRegistration r("TileMapTests.dll");
            r.Class<RecordingHook>("TileMapTests", "RecordingHook");
            return r.GetErrorCount();
        }();
        ASSERT_EQ(0, s_Registered);
        // The hook is shared by the whole process, so the earlier one is put back at the end.
        Ref<EditorHook> previous = EditorHook::get_Instance();
        Ref<RecordingHook> hook = New<RecordingHook>();
        EditorHook::set_Instance(hook);
        KitPlayMode::Override(false, true);

        Ref<TileSystem> system = MakeSystem(6, 6);
        Ref<RecordingBrush> brush = MakeBrush();
        brush->Paint(system, 5, 5);
        // The resize erases (5, 5) and refreshes its neighbour (4, 4), whose brush then raises.
        // The failure falls in the erase step, before any tile moves.
        brush->raiseOnRefresh = true;
        brush->Paint(system, 4, 4);
        // Off beforehand, so it differs from the value the resize sets and a missed restore would
        // show.
        EditorHook::set_ShowProgress(false);
        EXPECT_EQ("refresh refused", Raised<InvalidOperationException>([&] { system->Resize(5, 5, 0, 0, 4, 4, true); }));
        EXPECT_FALSE(EditorHook::get_ShowProgress()) << "restored: the resize set it for the editor";
        EditorHook::set_ShowProgress(true);
        // The failing path closes the report once and never reaches the closing call of the normal
        // path.
        EXPECT_EQ(1, hook->cleared);
        EditorHook::set_Instance(previous);
    }
}
