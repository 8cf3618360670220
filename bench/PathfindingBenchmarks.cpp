// The jump-point search beside a plain 8-connected A* over the same bordered
// grid (same moves with corner cutting, costs 1 and 1.414214, Euclidean
// estimate, a std::priority_queue of (key, sequence), a visited grid stamped
// per search): corner to corner on a 256 x 256 open map with 2 % single-cell
// walls, and on 100 x 100 and 256 x 256 room-and-corridor maps. And a
// push/pop mix of 10,000 float keys through the pooled priority queue beside
// std::priority_queue. Each pair first checks that both find a path.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>
#include <benchmark/benchmark.h>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkScriptComponents.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Game/Pathfinding/JumpPointSearch.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace
{
    using namespace TileMapKit;
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // An even count, so the pop after every second push takes out exactly half of the keys and
    // leaves 5,000 for the final drain.
    constexpr int32_t kQueueKeys = 10000;

    // A fixed-seed generator, so every run searches the same maps.
    struct Lcg
    {
        // The arithmetic is unsigned, so overflow simply wraps. Each new Lcg starts from this same
        // state and repeats the same sequence.
        uint32_t state = 12345;
        uint32_t Next() { return state = state * 1664525u + 1013904223u; }
    };

    // true = wall. Open: 2 % single cells. Rooms: 9 x 9 cells of floor inside
    // one-cell walls, with a door in the middle of each inner wall.
    std::vector<std::vector<bool>> OpenMap(int32_t side)
    {
        std::vector<std::vector<bool>> walls(side, std::vector<bool>(side, false));
        Lcg random;
        // One number is drawn per cell, row by row, so the walls depend on the side as well as on
        // the seed.
        for (int32_t row = 0; row < side; ++row)
            for (int32_t column = 0; column < side; ++column)
                walls[row][column] = random.Next() % 100 < 2;
        // The two corners are the start and the goal of each search, and the random draw may have
        // walled them in.
        walls[0][0] = walls[side - 1][side - 1] = false;
        return walls;
    }

    std::vector<std::vector<bool>> RoomMap(int32_t side)
    {
        // Every tenth row and column is a wall: indices 9, 19, 29 and so on.
        constexpr int32_t kPitch = 10;
        std::vector<std::vector<bool>> walls(side, std::vector<bool>(side, false));
        for (int32_t row = 0; row < side; ++row)
        {
            for (int32_t column = 0; column < side; ++column)
            {
                const bool wallRow = row % kPitch == kPitch - 1, wallColumn = column % kPitch == kPitch - 1;
                // A door sits at offset 5 of a wall, for example at row 9, column 5. Where a wall
                // row crosses a wall column neither half holds, so crossings stay solid.
                const bool door = (wallRow && !wallColumn && column % kPitch == kPitch / 2) || (wallColumn && !wallRow && row % kPitch == kPitch / 2);
                walls[row][column] = (wallRow || wallColumn) && !door;
            }
        }
        // With a side of 100 the goal at (99, 99) falls on a wall crossing and has to be opened.
        // Its neighbours (98, 99) and (99, 98) remain walls, so it can be entered only diagonally
        // from (98, 98), which needs corner cutting. With 256 the corner is already floor.
        walls[0][0] = walls[side - 1][side - 1] = false;
        return walls;
    }

    Ref<JumpPointGrid> MakePathfindingGrid(const char* name, const std::vector<std::vector<bool>>& walls)
    {
        // The map is taken to be square: one side serves for rows and columns.
        const int32_t side = static_cast<int32_t>(walls.size());
        Ref<TE::GameObject> gameObject = New<TE::GameObject>(String::NewFromUTF8(name));
        Ref<TileSystem> system = gameObject->AddComponent<TileSystem>();
        system->Initialize(side, side, 32, 32, TE::Vector3(1, 1, 1));
        for (int32_t row = 0; row < side; ++row)
        {
            for (int32_t column = 0; column < side; ++column)
            {
                Ref<TileData> tile = New<TileData>();
                // Each cell gets a painted tile of its own, floor included; only walls add the
                // solid flag.
                tile->flags = TileFlag::kPainted | (walls[row][column] ? TileFlag::kSolid : 0);
                system->SetTile(row, column, tile);
            }
        }
        // The grid component is added last, when the whole map is in place.
        return gameObject->AddComponent<JumpPointGrid>();
    }

    // The reference: plain A* over a native copy of the grid's bordered cells.
    class PlainAStar
    {
    public:
        // One extra cell on each side makes tile (r, c) the bordered cell (r + 1, c + 1). A 256 x
        // 256 map has a stride of 258 and 66,564 cells. The cells are copied once, so later
        // changes to the grid do not reach this search.
        explicit PlainAStar(const Ref<JumpPointGrid>& grid) : m_Stride(grid->columns + 2), m_Rows(grid->rows + 2)
        {
            m_Blocked.resize(size_t(m_Stride) * m_Rows);
            for (int32_t row = 0; row < m_Rows; ++row)
                for (int32_t column = 0; column < m_Stride; ++column)
                    m_Blocked[row * m_Stride + column] = grid->IsBlocked(row, column);
            m_Stamps.assign(m_Blocked.size(), 0);
        }

        // Bordered cells; the path's length in moves' cost, or -1.
        float Find(int32_t startRow, int32_t startColumn, int32_t goalRow, int32_t goalColumn)
        {
            // The four straight steps come first and the four diagonal ones after them; the cost
            // of a move is chosen by this order.
            static constexpr int32_t kSteps[8][2] = { { -1, 0 }, { 0, 1 }, { 1, 0 }, { 0, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 }, { -1, -1 } };
            // A cell counts as visited when its stamp equals the current number, so raising the
            // number forgets the previous search without clearing the grid. It must happen before
            // the first comparison, since stamps and counter both begin at 0.
            ++m_Stamp;
            typedef std::pair<float, uint32_t> Key;
            struct Entry { Key key; int32_t cell; float cost; };
            // std::priority_queue keeps the greatest element on top, so the comparison is turned
            // round to bring up the smallest key. Between equal keys the lower sequence number,
            // pushed earlier, wins.
            auto later = [](const Entry& a, const Entry& b) { return a.key > b.key; };
            std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
            uint32_t sequence = 0;
            const int32_t start = startRow * m_Stride + startColumn, goal = goalRow * m_Stride + goalColumn;
            // Row and column are recovered from the flat index: with a stride of 258, cell 259 is
            // row 1, column 1. A diagonal costs slightly more than the square root of 2, so the
            // straight-line distance does not overestimate the rest of the way.
            auto estimate = [&](int32_t cell) {
                const float rows = float(cell / m_Stride - goalRow), columns = float(cell % m_Stride - goalColumn);
                return std::sqrt(rows * rows + columns * columns);
            };
            // The start is alone in the queue and is popped first whatever its key, so it needs no
            // estimate.
            open.push({ { 0.0f, sequence++ }, start, 0.0f });
            while (!open.empty())
            {
                const Entry entry = open.top();
                open.pop();
                // A cell can be queued several times, once for each neighbour that reached it. The
                // cheapest entry is popped first and stamps the cell; the later ones are dropped
                // here.
                if (m_Stamps[entry.cell] == m_Stamp)
                    continue;
                // The goal is tested when popped, not when pushed, because a cheaper way to it may
                // still be waiting in the queue.
                if (entry.cell == goal)
                    return entry.cost;
                m_Stamps[entry.cell] = m_Stamp;
                for (int32_t i = 0; i < 8; ++i)
                {
                    const int32_t next = entry.cell + kSteps[i][0] * m_Stride + kSteps[i][1];
                    // Only the target cell is tested. A diagonal step passes even between two
                    // blocked cells, which is the corner cutting the room maps depend on.
                    if (m_Blocked[next] || m_Stamps[next] == m_Stamp)
                        continue;
                    const float cost = entry.cost + (i < 4 ? 1.0f : 1.414214f);
                    open.push({ { cost + estimate(next), sequence++ }, next, cost });
                }
            }
            return -1.0f;
        }

    private:
        int32_t m_Stride, m_Rows;
        std::vector<bool> m_Blocked;
        std::vector<uint32_t> m_Stamps;
        uint32_t m_Stamp = 0;
    };

    // The grid has to be set before the reference, which copies its cells from it. The name
    // becomes part of the benchmark names.
    struct Map
    {
        const char* name;
        StaticRef<JumpPointGrid> grid;
        PlainAStar* reference = nullptr;
    };
    Map s_Maps[3] = { { "Open256", {} }, { "Rooms100", {} }, { "Rooms256", {} } };
    StaticRef<List<TileIndex>> s_Path;

    void JumpPointFindPath(benchmark::State& state, Map* map)
    {
        const Ref<JumpPointGrid> grid = map->grid;
        // The same list receives the path in every iteration, so creating one is not part of the
        // measured time.
        const Ref<List<TileIndex>> path = s_Path;
        const TileIndex goal(grid->rows - 1, grid->columns - 1);
        for (auto _ : state)
            benchmark::DoNotOptimize(grid->FindPath(TileIndex(0, 0), goal, path));
    }

    void AStarFindPath(benchmark::State& state, Map* map)
    {
        const Ref<JumpPointGrid> grid = map->grid;
        // Bordered cells again: (1, 1) is tile (0, 0), and (rows, columns) is the last tile, the
        // same two corners that JumpPointFindPath uses.
        for (auto _ : state)
            benchmark::DoNotOptimize(map->reference->Find(1, 1, grid->rows, grid->columns));
    }

    // The same key sequence for both: pushes with a pop after every second.
    std::vector<float> QueueKeys()
    {
        std::vector<float> keys(kQueueKeys);
        Lcg random;
        // Keys run from 0 to 1023.75 in steps of 0.25. That is 4,096 possible values for 10,000
        // keys, so equal keys are certain to occur.
        for (float& key : keys)
            key = float(random.Next() % 4096) * 0.25f;
        return keys;
    }

    void PooledQueuePushPop(benchmark::State& state)
    {
        const std::vector<float> keys = QueueKeys();
        Ref<JumpPointSearch::OpenList> queue = New<JumpPointSearch::OpenList>();
        // One node is pushed for every key, which keeps the creation of nodes out of the
        // measurement.
        Ref<JumpPointNode> node = New<JumpPointNode>();
        for (auto _ : state)
        {
            for (int32_t i = 0; i < kQueueKeys; ++i)
            {
                queue->Push(keys[i], node);
                if (i % 2 == 1)
                    benchmark::DoNotOptimize(queue->Pop().GetObject());
            }
            // Draining the queue leaves it empty for the next iteration, so each one does the same
            // 10,000 pushes and 10,000 pops.
            while (!queue->IsEmpty())
                benchmark::DoNotOptimize(queue->Pop().GetObject());
        }
    }

    void StdQueuePushPop(benchmark::State& state)
    {
        const std::vector<float> keys = QueueKeys();
        typedef std::pair<float, uint32_t> Entry;
        // std::greater puts the smallest pair on top: lowest key first, then lowest sequence
        // number.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        for (auto _ : state)
        {
            // Numbering can restart at 0 because the previous iteration left the queue empty.
            uint32_t sequence = 0;
            for (int32_t i = 0; i < kQueueKeys; ++i)
            {
                queue.push({ keys[i], sequence++ });
                if (i % 2 == 1)
                {
                    // The top is read before the pop, since pop on a standard queue returns
                    // nothing.
                    benchmark::DoNotOptimize(queue.top());
                    queue.pop();
                }
            }
            while (!queue.empty())
            {
                benchmark::DoNotOptimize(queue.top());
                queue.pop();
            }
        }
    }

    // These names must match the registered ones, which are put together from a prefix and the
    // name in s_Maps. Renaming a map means changing its row here too.
    const char* const kPathfindingPairs[][2] = {
        { "JumpPointFindPath/Open256", "AStarFindPath/Open256" },
        { "JumpPointFindPath/Rooms100", "AStarFindPath/Rooms100" },
        { "JumpPointFindPath/Rooms256", "AStarFindPath/Rooms256" },
        { "PooledQueuePushPop", "StdQueuePushPop" },
    };
}

TARVO_BENCHMARK_PROGRAM(PathfindingBenchmarks)
{
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage);
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    RegisterGameLevelClasses();
    for (const ScriptClass* klass : { TileSystem::StaticClass(), Chunk::StaticClass(), JumpPointGrid::StaticClass() })
        MonoScript::CreateForClass(klass);
    KitPlayMode::Override(true, false);

    s_Path = New<List<TileIndex>>();
    s_Maps[0].grid = MakePathfindingGrid("Open256", OpenMap(256));
    s_Maps[1].grid = MakePathfindingGrid("Rooms100", RoomMap(100));
    s_Maps[2].grid = MakePathfindingGrid("Rooms256", RoomMap(256));
    benchmark::Initialize(&argc, argv);
    // Taken by reference, because the address of the element is handed to the benchmarks and used
    // later, when they run.
    for (Map& map : s_Maps)
    {
        map.reference = new PlainAStar(map.grid.Get());
        const Ref<JumpPointGrid> grid = map.grid;
        // Both searches run once on every map before anything is timed. A false result or a
        // negative cost ends the program with exit code 1, so a benchmark cannot end up measuring
        // a search that fails.
        if (!grid->FindPath(TileIndex(0, 0), TileIndex(grid->rows - 1, grid->columns - 1), s_Path.Get()) || map.reference->Find(1, 1, grid->rows, grid->columns) < 0)
        {
            std::fprintf(stderr, "%s: a search found no path\n", map.name);
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("JumpPointFindPath/") + map.name).c_str(), JumpPointFindPath, &map);
        benchmark::RegisterBenchmark((std::string("AStarFindPath/") + map.name).c_str(), AStarFindPath, &map);
    }
    benchmark::RegisterBenchmark("PooledQueuePushPop", PooledQueuePushPop);
    benchmark::RegisterBenchmark("StdQueuePushPop", StdQueuePushPop);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kPathfindingPairs);
    benchmark::Shutdown();
    return 0;
}
