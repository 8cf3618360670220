#pragma once
// The pathfinding tests: small maps written as text grids on the tile map's
// frame fixture. '.' is a free tile, '#' a Solid tile, ' ' a cell with no
// tile; every row has the same length.
#include <string>
#include <vector>
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Game/Pathfinding/JumpPointSearch.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

namespace PathfindingTests
{
    using namespace TileMapTests;
    using namespace TarvoGame;
    typedef std::vector<TileIndex> Cells;

    // A painted tile with these flags besides the painted marker.
    inline Ref<TileData> Paint(const Ref<TileSystem>& system, TileIndex cell, int32_t flags)
    {
        Ref<TileData> tile = New<TileData>();
        tile->flags = TileFlag::kPainted | flags;
        system->SetTile(cell, tile);
        return tile;
    }

    // Sizes a new tile system to the map (unit tiles) and paints it as the text says.
    inline void PaintMap(const Ref<TileSystem>& system, const std::vector<std::string>& rows)
    {
        system->Initialize(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size()), 4, 4, TE::Vector3(1, 1, 1));
        for (size_t row = 0; row < rows.size(); ++row)
        {
            for (size_t column = 0; column < rows[row].size(); ++column)
            {
                if (rows[row][column] != ' ')
                    Paint(system, TileIndex(int32_t(row), int32_t(column)), rows[row][column] == '#' ? TileFlag::kSolid : 0);
            }
        }
    }

    class PathfindingTest : public TileMapTest
    {
    protected:
        // A tile system of the map's size under the given object name, painted as the text says.
        Ref<TileSystem> MakeMap(const std::vector<std::string>& rows, const char* name = "TileMap")
        {
            Ref<TileSystem> system = MakeComponent<TileSystem>(name);
            PaintMap(system, rows);
            return system;
        }

        static Ref<JumpPointGrid> AddGrid(const Ref<TileSystem>& system) { return system->get_gameObject()->AddComponent<JumpPointGrid>(); }

        Ref<JumpPointGrid> MakeGrid(const std::vector<std::string>& rows) { return AddGrid(MakeMap(rows)); }

        static Cells ToCells(const Ref<List<TileIndex>>& list)
        {
            Cells cells;
            for (TileIndex cell : list)
                cells.push_back(cell);
            return cells;
        }
    };
}
