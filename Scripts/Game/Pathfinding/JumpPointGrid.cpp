/*
 * Keeps a bordered grid of blocked flags for a tile map and answers path queries on it. Awake
 * sizes the arrays, walls off the border, copies the tiles and builds the search on the result.
 * ReadTiles can run again later to pick up tile changes. FindPath shifts both ends into bordered
 * coordinates and steps the search until it yields the goal node or goes idle.
 */
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Pathfinding/JumpPointSearch.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TarvoGame
{
    using TileMapKit::TileIndex;

    void JumpPointGrid::Awake()
    {
        tileSystem = GetComponent<TileMapKit::TileSystem>();
        rows = tileSystem->rows;
        columns = tileSystem->columns;
        // CountCells needs rows and columns, so they are read first; the search sizes its own
        // array from the same count and is built last.
        blocked = Array<bool>::New(CountCells());
        cellValues = Array<int32_t>::New(CountCells());
        BlockBorder();
        ReadTiles();
        search = New<JumpPointSearch>(RefTo(this));
    }

    void JumpPointGrid::BlockBorder()
    {
        for (int32_t column = 0; column < columns + 2; ++column)
        {
            SetBlocked(0, column, true);
            SetBlocked(rows + 1, column, true);
        }
        for (int32_t row = 0; row < rows + 2; ++row)
        {
            SetBlocked(row, 0, true);
            SetBlocked(row, columns + 1, true);
        }
    }

    void JumpPointGrid::ReadTiles()
    {
        for (int32_t row = 0; row < rows; ++row)
        {
            for (int32_t column = 0; column < columns; ++column)
            {
                Ref<TileMapKit::TileData> tile = tileSystem->GetTileOrNull(row, column);
                // With 4 columns a grid row is 6 cells wide, so tile (0, 0) lands at 1 * 6 + 1 =
                // 7.
                const int32_t cell = CellIndex(row + 1, column + 1);
                // An empty cell cannot be entered.
                (*blocked)[cell] = tile == nullptr || tile->get_Solid();
                (*cellValues)[cell] = tile == nullptr ? 0 : DirectionIndex(tile->flags & TileMapKit::TileFlag::kUserFlags);
            }
        }
    }

    // Higher set bits are ignored: a mask of 40 (bits 3 and 5) gives 4.
    int32_t JumpPointGrid::DirectionIndex(int32_t mask)
    {
        for (int32_t bit = 0; bit < 8; ++bit)
        {
            if ((mask & (1 << bit)) != 0)
                return bit + 1;
        }
        return 0;
    }

    bool JumpPointGrid::FindPath(TileIndex start, TileIndex goal, const Ref<List<TileIndex>>& path)
    {
        const TileIndex border(1, 1);
        if (!InBounds(start + border) || !InBounds(goal + border))
            return false;
        // A refused start or goal leaves the search idle: the loop ends at once.
        search->Begin(start + border, goal + border);
        for (;;)
        {
            if (!search->isSearching)
            {
                search->Reset();
                return false;
            }
            if (Ref<JumpPointNode> node = search->Step())
            {
                // BuildPath follows the parent links, which Reset cuts when it hands the nodes
                // back, so the path must be built first.
                JumpPointSearch::BuildPath(node, path);
                search->Reset();
                return true;
            }
        }
    }
}
