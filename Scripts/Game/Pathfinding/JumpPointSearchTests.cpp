// The jump-point grid and search over small text maps.
#include <cmath>
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Scripts/Game/Pathfinding/PathfindingTestSupport.h"

namespace
{
    using namespace PathfindingTests;

    bool Blocked(const Ref<JumpPointGrid>& grid, TileIndex tile) { return grid->IsBlocked(tile.row + 1, tile.column + 1); }

    // Every step of the path is a straight or exactly diagonal run over free cells.
    void ExpectFreeRuns(const Ref<JumpPointGrid>& grid, const Cells& path)
    {
        for (size_t i = 1; i < path.size(); ++i)
        {
            const TileIndex delta = path[i] - path[i - 1];
            ASSERT_TRUE(delta.row == 0 || delta.column == 0 || std::abs(delta.row) == std::abs(delta.column)) << "step " << i;
            const int32_t steps = std::max(std::abs(delta.row), std::abs(delta.column));
            ASSERT_GT(steps, 0);
            const TileIndex unit((delta.row > 0) - (delta.row < 0), (delta.column > 0) - (delta.column < 0));
            for (int32_t s = 0; s <= steps; ++s)
                EXPECT_FALSE(Blocked(grid, TileIndex(path[i - 1].row + unit.row * s, path[i - 1].column + unit.column * s))) << "step " << i;
        }
    }

    TEST_F(PathfindingTest, ReadTilesCopiesWalkabilityAndTheLowestUserFlagInsideABlockedBorder)
    {
        Ref<TileSystem> system = MakeMap({ ". #..", "....." });
        Paint(system, TileIndex(0, 3), (1 << 2) | (1 << 4));     // user flags 3 and 5
        Paint(system, TileIndex(0, 4), 1 << 11);                 // user flag 12 alone
        Paint(system, TileIndex(1, 0), TileFlag::kSolid | 1 << 1); // Solid with user flag 2
        Ref<JumpPointGrid> grid = AddGrid(system);
        ASSERT_EQ(2, grid->rows);
        ASSERT_EQ(5, grid->columns);
        struct Case { TileIndex cell; bool blocked; int32_t value; } cases[] = {
            { { 0, 0 }, false, 0 }, { { 0, 1 }, true, 0 }, { { 0, 2 }, true, 0 }, { { 0, 3 }, false, 3 }, { { 0, 4 }, false, 0 }, { { 1, 0 }, true, 2 },
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.blocked, Blocked(grid, c.cell)) << c.cell.row << "," << c.cell.column;
            EXPECT_EQ(c.value, grid->CellValue(c.cell.row + 1, c.cell.column + 1)) << c.cell.row << "," << c.cell.column;
        }
        grid->ReadTiles();
        for (int32_t row = 0; row < grid->rows + 2; ++row)
        {
            for (int32_t column = 0; column < grid->columns + 2; ++column)
            {
                const bool border = row == 0 || column == 0 || row == grid->rows + 1 || column == grid->columns + 1;
                if (border)
                {
                    EXPECT_TRUE(grid->IsBlocked(row, column)) << row << "," << column;
                    EXPECT_EQ(0, grid->CellValue(row, column));
                }
                EXPECT_EQ(!border, grid->InBounds(TileIndex(row, column)));
            }
        }
        const std::pair<int32_t, int32_t> indices[] = { { 0, 0 }, { 1, 1 }, { 0x80, 8 }, { 0x14, 3 }, { 0x100, 0 }, { -1, 1 } };
        for (auto [mask, index] : indices)
            EXPECT_EQ(index, JumpPointGrid::DirectionIndex(mask)) << mask;
    }

    TEST_F(PathfindingTest, FindPathAnswersStartJumpPointsAndGoal)
    {
        struct Case { const char* name; std::vector<std::string> map; TileIndex start, goal; Cells path; } cases[] = {
            { "start is goal", { "...", "..." }, { 1, 1 }, { 1, 1 }, { { 1, 1 } } },
            { "straight corridor", { "######", "......", "######" }, { 1, 0 }, { 1, 5 }, { { 1, 0 }, { 1, 5 } } },
            { "diagonal squeeze", { ".#", "#." }, { 0, 0 }, { 1, 1 }, { { 0, 0 }, { 1, 1 } } },
            { "outermost row", { "....." }, { 0, 0 }, { 0, 4 }, { { 0, 0 }, { 0, 4 } } },
        };
        for (const Case& c : cases)
        {
            Ref<JumpPointGrid> grid = MakeGrid(c.map);
            Ref<List<TileIndex>> path = New<List<TileIndex>>();
            EXPECT_TRUE(grid->FindPath(c.start, c.goal, path)) << c.name;
            EXPECT_EQ(c.path, ToCells(path)) << c.name;
        }
    }

    TEST_F(PathfindingTest, AJumpAlongTheEdgeStopsAtTheBorderRing)
    {
        // A wall row under the top row: runs along the top row meet no
        // point and end at the border ring, on either side.
        Ref<JumpPointGrid> grid = MakeGrid({ ".....", "#####", "....." });
        Ref<JumpPointSearch> search = grid->search;
        ASSERT_TRUE(search->Begin(TileIndex(1, 1), TileIndex(3, 5)));
        EXPECT_EQ(TileIndex::invalid, search->Jump(TileIndex(1, 1), static_cast<int32_t>(JumpDirection::Right), TileIndex(3, 5)));
        EXPECT_EQ(TileIndex::invalid, search->Jump(TileIndex(1, 1), static_cast<int32_t>(JumpDirection::Left), TileIndex(3, 5)));
        Ref<List<TileIndex>> path = New<List<TileIndex>>();
        path->Add(TileIndex(7, 7));
        EXPECT_FALSE(grid->FindPath(TileIndex(0, 0), TileIndex(2, 4), path)) << "the wall row cuts the map";
        EXPECT_EQ((Cells{ { 7, 7 } }), ToCells(path));
    }

    // Each of the sixteen forced-neighbour conditions of a run, alone: from
    // the cell before p, one wall at X makes p a jump point. With the wall
    // at Y as well the condition fails, and a straight run stops one cell
    // on instead, where Y is the next cell's X.
    TEST_F(PathfindingTest, EachRunConditionMakesAJumpPointWhereItsWallStands)
    {
        struct Case { JumpDirection direction; TileIndex wall, free; } cases[] = {
            { JumpDirection::Up, { 0, -1 }, { -1, -1 } }, { JumpDirection::Up, { 0, 1 }, { -1, 1 } },
            { JumpDirection::Right, { -1, 0 }, { -1, 1 } }, { JumpDirection::Right, { 1, 0 }, { 1, 1 } },
            { JumpDirection::Down, { 0, -1 }, { 1, -1 } }, { JumpDirection::Down, { 0, 1 }, { 1, 1 } },
            { JumpDirection::Left, { -1, 0 }, { -1, -1 } }, { JumpDirection::Left, { 1, 0 }, { 1, -1 } },
            { JumpDirection::UpRight, { 1, 0 }, { 1, 1 } }, { JumpDirection::UpRight, { 0, -1 }, { -1, -1 } },
            { JumpDirection::DownRight, { -1, 0 }, { -1, 1 } }, { JumpDirection::DownRight, { 0, -1 }, { 1, -1 } },
            { JumpDirection::DownLeft, { -1, 0 }, { -1, -1 } }, { JumpDirection::DownLeft, { 0, 1 }, { 1, 1 } },
            { JumpDirection::UpLeft, { 1, 0 }, { 1, -1 } }, { JumpDirection::UpLeft, { 0, 1 }, { -1, 1 } },
        };
        const TileIndex p(5, 5); // bordered; tile (4, 4) of a 9 x 9 map
        const TileIndex goal(9, 1);
        for (const Case& c : cases)
        {
            const int32_t direction = static_cast<int32_t>(c.direction);
            const TileIndex step = JumpPointSearch::StepInDirection(TileIndex(0, 0), direction);
            // A diagonal's straight parts may stop at p on the two walls, so
            // only straight runs take the second case.
            const bool straight = direction < static_cast<int32_t>(JumpDirection::UpRight);
            for (const bool blockFree : { false, true })
            {
                if (blockFree && !straight)
                    continue;
                std::vector<std::string> rows(9, ".........");
                rows[p.row + c.wall.row - 1][p.column + c.wall.column - 1] = '#';
                if (blockFree)
                    rows[p.row + c.free.row - 1][p.column + c.free.column - 1] = '#';
                Ref<JumpPointGrid> grid = MakeGrid(rows);
                Ref<JumpPointSearch> search = grid->search;
                ASSERT_TRUE(search->Begin(p - step, goal));
                const TileIndex point = search->Jump(p - step, direction, goal);
                if (!blockFree)
                    EXPECT_EQ(p, point) << direction << " wall " << c.wall.row << "," << c.wall.column;
                else
                    EXPECT_EQ(p + step, point) << direction << " walls " << c.wall.row << "," << c.wall.column;
            }
        }
    }

    // The rule of a run read cell by cell: the cells it leaves, the goal,
    // the wall beside it with the cell past that wall free, and for a
    // diagonal its two straight parts.
    TileIndex RunCellByCell(const Ref<JumpPointGrid>& grid, TileIndex cell, int32_t direction, TileIndex goal)
    {
        const TileIndex step = JumpPointSearch::StepInDirection(TileIndex(0, 0), direction);
        const auto blocked = [&grid](int32_t row, int32_t column) { return grid->IsBlocked(row, column); };
        for (;;)
        {
            cell = cell + step;
            const int32_t r = cell.row, c = cell.column;
            if (!grid->InBounds(cell) || blocked(r, c))
                return TileIndex::invalid;
            if (cell == goal)
                return cell;
            if (step.row == 0 || step.column == 0)
            {
                for (const int32_t side : { -1, 1 })
                {
                    const int32_t wallRow = r + side * step.column, wallColumn = c + side * step.row;
                    if (blocked(wallRow, wallColumn) && !blocked(wallRow + step.row, wallColumn + step.column))
                        return cell;
                }
                continue;
            }
            if ((blocked(r - step.row, c) && !blocked(r - step.row, c + step.column)) || (blocked(r, c - step.column) && !blocked(r + step.row, c - step.column)))
                return cell;
            const int32_t vertical = static_cast<int32_t>(step.row < 0 ? JumpDirection::Up : JumpDirection::Down);
            const int32_t horizontal = static_cast<int32_t>(step.column > 0 ? JumpDirection::Right : JumpDirection::Left);
            if (RunCellByCell(grid, cell, vertical, goal).row != -1 || RunCellByCell(grid, cell, horizontal, goal).row != -1)
                return cell;
        }
    }

    // Rows run eight cells a step while a whole word fits in the row, then
    // cell by cell; columns read a word of four cells a row and end at a
    // goal they meet: on rows long enough for both, with walls, empty cells,
    // goals inside and outside words, a goal on a wall and border cells
    // cleared by hand, every run from every cell agrees with the
    // cell-by-cell rule.
    TEST_F(PathfindingTest, RunsOverWholeWordsOfCellsAgreeWithTheCellByCellRule)
    {
        uint32_t seed = 11;
        const auto next = [&seed]() { return (seed = seed * 1664525u + 1013904223u) >> 16; };
        std::vector<std::string> rows(13, std::string(37, '.'));
        for (std::string& row : rows)
            for (char& cell : row)
                cell = next() % 100 < 8 ? '#' : (next() % 100 < 3 ? ' ' : '.');
        Ref<JumpPointGrid> grid = MakeGrid(rows);
        // A cleared border cell must still end a run at the map's edge.
        for (const TileIndex border : { TileIndex(0, 9), TileIndex(5, 0), TileIndex(7, 38), TileIndex(14, 20) })
            (*grid->blocked)[grid->CellIndex(border.row, border.column)] = false;
        // A goal on a wall: a run that reaches it ends there with no point.
        (*grid->blocked)[grid->CellIndex(11, 5)] = true;
        const TileIndex goals[] = { { 3, 17 }, { 9, 1 }, { 13, 37 }, { 6, 30 }, { 0, 0 }, { 11, 5 } };
        Ref<JumpPointSearch> search = grid->search;
        int32_t points = 0;
        for (const TileIndex goal : goals)
        {
            for (int32_t r = 0; r <= grid->rows + 1; ++r)
            {
                for (int32_t c = 0; c <= grid->columns + 1; ++c)
                {
                    for (int32_t i = 0; i < 8; ++i)
                    {
                        const TileIndex expected = RunCellByCell(grid, TileIndex(r, c), 1 << i, goal);
                        ASSERT_EQ(expected, search->Jump(TileIndex(r, c), 1 << i, goal)) << "from " << r << "," << c << " direction " << (1 << i);
                        points += expected.row != -1;
                    }
                }
            }
        }
        EXPECT_GT(points, 1000) << "the map should give many points";
    }

    TEST_F(PathfindingTest, FailuresLeaveTheCallersListAsItWas)
    {
        Ref<JumpPointGrid> grid = MakeGrid({ "... .", "..###", "...#." });
        struct Case { const char* name; TileIndex start, goal; } cases[] = {
            { "empty start", { 0, 3 }, { 0, 0 } }, { "empty goal", { 0, 0 }, { 0, 3 } },
            { "solid start", { 1, 2 }, { 0, 0 } }, { "solid goal", { 0, 0 }, { 2, 3 } },
            { "unreachable goal", { 0, 0 }, { 0, 4 } }, { "outside the map", { 0, 0 }, { 3, 0 } }, { "negative start", { -1, 0 }, { 0, 0 } },
        };
        for (const Case& c : cases)
        {
            Ref<List<TileIndex>> path = New<List<TileIndex>>();
            path->Add(TileIndex(9, 9));
            path->Add(TileIndex(8, 8));
            EXPECT_FALSE(grid->FindPath(c.start, c.goal, path)) << c.name;
            EXPECT_EQ((Cells{ { 9, 9 }, { 8, 8 } }), ToCells(path)) << c.name;
            EXPECT_FALSE(grid->search->isSearching) << c.name;
            EXPECT_EQ(0, grid->search->CountActiveNodes()) << c.name;
        }
    }

    TEST_F(PathfindingTest, AnLShapedRoomIsCrossedByStraightAndDiagonalRunsBetweenJumpPoints)
    {
        const std::vector<std::string> map = { "...####", "...####", "...####", ".......", "......." };
        Ref<JumpPointGrid> grid = MakeGrid(map);
        Ref<List<TileIndex>> path = New<List<TileIndex>>();
        ASSERT_TRUE(grid->FindPath(TileIndex(0, 0), TileIndex(4, 6), path));
        const Cells cells = ToCells(path);
        ASSERT_GE(cells.size(), 2u);
        EXPECT_EQ(TileIndex(0, 0), cells.front());
        EXPECT_EQ(TileIndex(4, 6), cells.back());
        EXPECT_LT(cells.size(), 6u) << "jump points only, not every cell of the route";
        ExpectFreeRuns(grid, cells);
        EXPECT_EQ((Cells{ { 0, 0 }, { 4, 4 }, { 4, 6 } }), cells) << "one diagonal run to the goal's row, then along it";
    }

    TEST_F(PathfindingTest, EqualKeysAreExpandedInPushOrder)
    {
        // The wall above the start forces both upper diagonals, at equal cost
        // and equal distance to the goal: the first pushed (up-right) goes first.
        Ref<JumpPointGrid> grid = MakeGrid({ ".....", "..#..", "....." });
        Ref<JumpPointSearch> search = grid->search;
        ASSERT_TRUE(search->Begin(TileIndex(3, 3), TileIndex(1, 3)));
        EXPECT_TRUE(search->Step().IsNull());
        ASSERT_EQ(2, search->successorCount);
        EXPECT_EQ(TileIndex(2, 4), search->GetSuccessor(0));
        EXPECT_EQ(TileIndex(2, 2), search->GetSuccessor(1));
        EXPECT_TRUE(search->Step().IsNull());
        auto closed = [&](TileIndex cell) { return (*search->closedStamps)[grid->CellIndex(cell.row, cell.column)] == search->closedStamp; };
        EXPECT_TRUE(closed(TileIndex(2, 4)));
        EXPECT_FALSE(closed(TileIndex(2, 2)));
        search->Reset();
    }

    TEST_F(PathfindingTest, CostsAddStraightAndDiagonalRunsAndKeysAddTheEuclideanDistance)
    {
        // Right three cells to a point forced by the wall's end, then two
        // diagonal cells down to the goal.
        Ref<JumpPointGrid> grid = MakeGrid({ "......", "####..", "####.." });
        Ref<JumpPointSearch> search = grid->search;
        ASSERT_TRUE(search->Begin(TileIndex(1, 1), TileIndex(3, 6)));
        EXPECT_TRUE(search->Step().IsNull());
        ASSERT_EQ(1, search->successorCount);
        EXPECT_EQ(TileIndex(1, 4), search->GetSuccessor(0));
        EXPECT_FLOAT_EQ(std::sqrt(8.0f), JumpPointSearch::Distance(TileIndex(1, 4), TileIndex(3, 6)));
        Ref<JumpPointNode> goal;
        while (search->isSearching && goal.IsNull())
            goal = search->Step();
        ASSERT_FALSE(goal.IsNull());
        EXPECT_EQ(3.0f + 2.0f * 1.414214f, goal->cost) << "exactly, with the float diagonal factor";
        EXPECT_NE(3.0f + 2.0f * std::sqrt(2.0f), goal->cost);
        EXPECT_EQ(static_cast<int32_t>(JumpDirection::DownRight), goal->direction);
        EXPECT_EQ(3.0f, goal->parent->cost);
        search->Reset();
    }

    TEST_F(PathfindingTest, AWallPaintedAfterAwakeCountsOnlyOnceTheTilesAreReadAgain)
    {
        Ref<TileSystem> system = MakeMap({ "#####", ".....", "#####" });
        Ref<JumpPointGrid> grid = AddGrid(system);
        Paint(system, TileIndex(1, 2), TileFlag::kSolid);
        Ref<List<TileIndex>> path = New<List<TileIndex>>();
        EXPECT_TRUE(grid->FindPath(TileIndex(1, 0), TileIndex(1, 4), path));
        grid->ReadTiles();
        EXPECT_FALSE(grid->FindPath(TileIndex(1, 0), TileIndex(1, 4), path));
    }

    TEST_F(PathfindingTest, ASecondSearchAllocatesNothingAndEverySearchEndsIdleWithItsNodesPooled)
    {
        Ref<JumpPointGrid> grid = MakeGrid({ "....#####", "....#####", "....#...#", ".........", "#####...." });
        Ref<List<TileIndex>> path = New<List<TileIndex>>();
        ASSERT_TRUE(grid->FindPath(TileIndex(0, 0), TileIndex(4, 8), path));
        const int32_t pooledNodes = JumpPointNode::CountPooled();
        EXPECT_GT(pooledNodes, 2);
        EXPECT_EQ(0, grid->search->CountActiveNodes());
        EXPECT_FALSE(grid->search->isSearching);

        const size_t before = ScriptHeap::GetBytesAllocatedSinceSweep();
        ASSERT_TRUE(grid->FindPath(TileIndex(0, 0), TileIndex(4, 8), path));
        EXPECT_FALSE(grid->FindPath(TileIndex(0, 0), TileIndex(0, 5), path));
        EXPECT_EQ(before, ScriptHeap::GetBytesAllocatedSinceSweep()) << "nodes, buckets and the closed set are reused";
        EXPECT_EQ(pooledNodes, JumpPointNode::CountPooled());
        EXPECT_EQ(0, grid->search->CountActiveNodes());
    }
}
