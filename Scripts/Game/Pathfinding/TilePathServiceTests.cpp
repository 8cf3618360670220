// The tile path service's world-space queries and the path tester.
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pathfinding/JumpPointPathTester.h"
#include "Scripts/Game/Pathfinding/PathfindingTestSupport.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace PathfindingTests;
    using TE::Vector3;
    typedef std::vector<Vector3> Positions;

    // Copies the script list into a vector, so that one EXPECT_EQ compares length, order and every
    // position.
    Positions ToPositions(const Ref<List<Vector3>>& list)
    {
        Positions positions;
        for (Vector3 position : list)
            positions.push_back(position);
        return positions;
    }

    // Tile (r, c) spans x c..c+1 and y -r..-(r+1); its centre is (c + 0.5, -(r + 0.5)).
    Vector3 Centre(int32_t row, int32_t column) { return Vector3(column + 0.5f, -(row + 0.5f), 0); }

    class TilePathServiceTest : public PathfindingTest
    {
    protected:
        // The service goes on last, because its Awake looks up the tile system and the grid on the
        // same object.
        Ref<TilePathService> MakeService(const std::vector<std::string>& map, const char* name = "TileMap")
        {
            Ref<TileSystem> system = MakeMap(map, name);
            AddGrid(system);
            return system->get_gameObject()->AddComponent<TilePathService>();
        }
    };

    TEST_F(TilePathServiceTest, FindPathAnswersCellCentresFromTheStartCell)
    {
        // The strings are rows from the top, one character per column: '.' is a free tile, '#' a
        // solid one and a space no tile at all. Here (1, 1) is empty and (1, 2) is a wall.
        Ref<TilePathService> service = MakeService({ "....", ". #.", "...." });
        EXPECT_TRUE(TE::Object::op_Equality(service, TilePathService::get_Instance()));
        Ref<List<Vector3>> positions = New<List<Vector3>>();
        // A leftover entry, so that the comparison below also proves that FindPath clears the list
        // first.
        positions->Add(Vector3(9, 9, 9));
        // Both points lie in cell (0, 0): x 0.2 and 0.9 are within 0..1, y -0.3 and -0.9 within
        // 0..-1.
        EXPECT_TRUE(TilePathService::FindPathStatic(positions, Vector3(0.2f, -0.3f, 0), Vector3(0.9f, -0.9f, 0)));
        EXPECT_EQ((Positions{ Centre(0, 0) }), ToPositions(positions)) << "one cell: its centre once";

        // Row 1 is closed at columns 1 and 2, so the path goes down column 0 to (1, 0), diagonally
        // to (2, 1) and then right to (2, 2).
        EXPECT_TRUE(TilePathService::FindPathStatic(positions, Vector3(0.5f, -0.5f, 0), Vector3(2.5f, -2.5f, 0)));
        EXPECT_EQ((Positions{ Centre(0, 0), Centre(1, 0), Centre(2, 1), Centre(2, 2) }), ToPositions(positions)) << "the centres of the start, the jump points and the goal";

        struct Case { const char* name; Vector3 goal; } failures[] = { { "wall", Centre(1, 2) }, { "empty cell", Centre(1, 1) } };
        for (const Case& c : failures)
        {
            // Without this entry the list could be empty from the start, and the count of 0 would
            // not show that a failed search empties it.
            positions->Add(Vector3(9, 9, 9));
            EXPECT_FALSE(TilePathService::FindPathStatic(positions, Centre(0, 0), c.goal)) << c.name;
            EXPECT_EQ(0, positions->get_Count()) << c.name;
        }
    }

    TEST_F(TilePathServiceTest, CellQueriesClampToTheMapAndReadTheGridOrTheLiveTile)
    {
        Ref<TilePathService> service = MakeService({ "#...", ". ..", "...." });
        Ref<TileSystem> system = service->tileSystem;
        // User flag n is bit n - 1, so 1 << 1 sets flag 2 and 1 << 6 sets flag 7.
        Paint(system, TileIndex(2, 1), (1 << 1) | (1 << 6)); // user flags 2 and 7
        Paint(system, TileIndex(2, 2), 1 << 9);              // user flag 10
        // Cell values come from the grid's copy of the map, so the grid has to read the tiles
        // again after the painting.
        service->grid->ReadTiles();

        // A cell's value is its lowest flag from 1 to 8: flags 2 and 7 give 2, and flag 10 is out
        // of that range and gives 0. The two far positions clamp to column 0 but keep their row,
        // so y -1.5 finds the free (1, 0) and y -0.5 the solid (0, 0).
        struct Case { const char* name; Vector3 position; bool blocked; int32_t value; } cases[] = {
            { "solid", Centre(0, 0), true, 0 },
            { "empty", Centre(1, 1), true, 0 },
            { "free", Centre(1, 0), false, 0 },
            { "far left of row 1: its leftmost cell", Vector3(-500, -1.5f, 0), false, 0 },
            { "far left of row 0: its leftmost cell", Vector3(-500, -0.5f, 0), true, 0 },
            { "flags 2 and 7", Centre(2, 1), false, 2 },
            { "flag 10 alone", Centre(2, 2), false, 0 },
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.blocked, TilePathService::IsBlockedAtStatic(c.position)) << c.name;
            EXPECT_EQ(!c.blocked, TilePathService::IsWalkableAt(c.position)) << c.name;
            EXPECT_EQ(c.value, TilePathService::CellValueAtStatic(c.position)) << c.name;
        }

        EXPECT_TRUE(TilePathService::TileHasFlagStatic(10, Centre(2, 2)));
        EXPECT_FALSE(TilePathService::TileHasFlagStatic(10, Centre(2, 1)));
        EXPECT_FALSE(TilePathService::TileHasFlagStatic(10, Centre(1, 1))) << "no tile";
        // Set on the tile alone, with no ReadTiles after it, so only a query that goes to the live
        // tile can see the flag.
        system->GetTile(2, 1)->SetUserFlag(10, true);
        EXPECT_TRUE(TilePathService::TileHasFlagStatic(10, Centre(2, 1))) << "the live tile, not the grid's copy";
        EXPECT_EQ(2, TilePathService::CellValueAtStatic(Centre(2, 1)));

        // Waking a second service replaces the instance, so the static queries now go to the
        // one-cell map. Centre(3, 3) lies outside it and clamps to (0, 0).
        Ref<TilePathService> second = MakeService({ "." }, "Other");
        EXPECT_TRUE(TE::Object::op_Equality(second, TilePathService::get_Instance()));
        EXPECT_FALSE(TilePathService::IsBlockedAtStatic(Centre(3, 3))) << "the second map's one free cell";
    }

    class PathTesterTest : public TilePathServiceTest
    {
    protected:
        // Puts the tester on an open map of 3 rows by 6 columns. The one frame run here gets its
        // start over with, so that each test begins with an idle tester already at the given
        // position.
        Ref<JumpPointPathTester> MakeTester(Vector3 position)
        {
            MakeService({ "......", "......", "......" });
            Ref<JumpPointPathTester> tester = MakeComponent<JumpPointPathTester>("Tester");
            tester->get_transform()->set_position(position);
            tester->speed = 4.0f; // a segment every 0.25 s: two frames
            RunFrames(1);
            return tester;
        }
    };

    TEST_F(PathTesterTest, MoveToStartsOnePathPerNewTargetAndWalksASegmentPerOneOverSpeedSeconds)
    {
        Ref<JumpPointPathTester> tester = MakeTester(Centre(0, 0));
        Ref<TE::Transform> mover = tester->get_transform();
        EXPECT_EQ(-1, tester->nextIndex) << "an empty path ends the idle start at once";

        // MoveTo ignores a target equal to the last one, and that starts out as (0, 0), so no
        // search runs and pathCells stays empty.
        tester->MoveTo(TileIndex(0, 0));
        EXPECT_EQ(-1, tester->nextIndex) << "the first click on (0, 0) equals the initial last target";
        EXPECT_EQ(0, tester->pathCells->get_Count());

        // The open diagonal needs no jump point between its ends, so the path is just start and
        // goal. Index 0 is the cell the object stands on, which makes 1 the first index to walk
        // to.
        tester->MoveTo(TileIndex(2, 2));
        EXPECT_EQ((Cells{ { 0, 0 }, { 2, 2 } }), ToCells(tester->pathCells));
        EXPECT_EQ(1, tester->nextIndex);
        // Added by hand to get a walk of two segments; it also shows that the repeated MoveTo
        // below leaves the list alone, as the count stays at 3.
        tester->pathCells->Add(TileIndex(2, 5)); // a second segment to the far side
        tester->MoveTo(TileIndex(2, 2));
        EXPECT_EQ(3, tester->pathCells->get_Count()) << "the same target again asks for nothing";

        // Each frame is 0.125 s: a segment takes two frames, ends on its
        // cell, and the next starts there.
        RunFrames(1);
        EXPECT_EQ(Centre(0, 0), mover->get_position()) << "segment 1 starts where the object stands";
        RunFrames(1);
        // One frame into the segment, 0.125 of 0.25 s has passed, so the object is halfway: (1.5,
        // -1.5) between (0.5, -0.5) and (2.5, -2.5).
        EXPECT_EQ(Vector3::Lerp(Centre(0, 0), Centre(2, 2), 0.5f), mover->get_position());
        RunFrames(1);
        // nextIndex runs one ahead of the cell being walked to: it is 3 while the object heads for
        // index 2, the last cell.
        EXPECT_EQ(3, tester->nextIndex);
        EXPECT_EQ(Centre(2, 2), mover->get_position()) << "0.25 s on, segment 1 ends on its cell";
        EXPECT_EQ(Centre(2, 2), tester->segmentStart) << "and segment 2 starts there";
        EXPECT_EQ(Centre(2, 5), tester->segmentEnd);
        RunFrames(1);
        // A segment takes the same time whatever its length: this one spans three columns, and one
        // frame again covers half of it, to x 4.
        EXPECT_EQ(Vector3::Lerp(Centre(2, 2), Centre(2, 5), 0.5f), mover->get_position());
        RunFrames(1);
        EXPECT_EQ(-1, tester->nextIndex) << "0.25 s on, the path has no more segments";
        const Vector3 last = Centre(2, 5);
        EXPECT_EQ(last, mover->get_position()) << "the walk stops on the last cell";
        // Four frames are 0.5 s, time enough for two more segments if the tester were still
        // walking.
        RunFrames(4);
        EXPECT_EQ(last, mover->get_position()) << "an idle tester no longer moves the object";
    }

    TEST_F(PathTesterTest, APathOfTheStartCellAloneMovesNothing)
    {
        // The target is the cell the object stands on. The search does run and the target is
        // remembered, but a path of one cell has no index 1 to walk to, so the tester is idle
        // again at once.
        Ref<JumpPointPathTester> tester = MakeTester(Centre(1, 1));
        tester->MoveTo(TileIndex(1, 1));
        EXPECT_EQ((Cells{ { 1, 1 } }), ToCells(tester->pathCells));
        EXPECT_TRUE(tester->lastTarget == TileIndex(1, 1));
        EXPECT_EQ(-1, tester->nextIndex);
        RunFrames(4);
        EXPECT_EQ(Centre(1, 1), tester->get_transform()->get_position());
    }

    // The camera's screen ray, doubled so that the ray alone decides the
    // cell: a screen pixel is a tenth of a world unit, looking down the tile
    // plane's normal.
    void ScreenPointToRay(Ref<TE::Camera>, Vector3f* point, ::Ray* ray)
    {
        // Screen y grows upwards here while rows grow towards negative y, so y is negated: pixel
        // (25, 15) becomes (2.5, -1.5). The ray starts at z -10 and runs along +z to meet the
        // tiles at z 0.
        ray->origin = Vector3f(point->x / 10.0f, -point->y / 10.0f, -10.0f);
        ray->direction = Vector3f(0.0f, 0.0f, 1.0f);
    }

    TEST_F(PathTesterTest, AClickSendsTheObjectToTheCellUnderTheMainCamerasRay)
    {
        // Has to be in place before the frame that handles the click, since that is when the ray
        // is asked for.
        const ScopedInternalCallDouble<void(Ref<TE::Camera>, Vector3f*, ::Ray*)> screenRay{
            "TarvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Ray&)", &ScreenPointToRay };
        Ref<TE::GameObject> mainCamera = MakeGameObject("Main Camera");
        mainCamera->set_tag(String::NewFromUTF8("MainCamera"));
        mainCamera->AddComponent<TE::Camera>();
        ScopedInputManager input;
        Ref<JumpPointPathTester> tester = MakeTester(Centre(0, 0));
        input->SetMousePosition(Vector2f(25.0f, 15.0f)); // world (2.5, -1.5): cell (1, 2)
        // Pressed only after MakeTester has run its own frame, so the click falls into the single
        // frame below.
        input->SetKeyState(kFirstMouseButtonKey, true);
        RunFrames(1);
        EXPECT_TRUE(tester->lastTarget == TileIndex(1, 2));
        // From (0, 0) to (1, 2) the path takes one diagonal step and one straight step, so the
        // turn at (1, 1) is listed between start and goal.
        EXPECT_EQ((Cells{ { 0, 0 }, { 1, 1 }, { 1, 2 } }), ToCells(tester->pathCells));
    }
}
