#pragma once
// "TarvoGame.JumpPointGrid": the walkability grid of the level's tile map,
// beside its TileSystem. Tile (r, c) is grid cell (r + 1, c + 1); a ring of
// blocked cells borders the map so that jumps need no range tests. The two
// cell arrays are row-major over (rows + 2) x (columns + 2): only the
// accessors here know the stride.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TileMapKit
{
    class TileSystem;
}

namespace TarvoGame
{
    class JumpPointSearch;

    class JumpPointGrid : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(JumpPointGrid, TarvoEngine::MonoBehaviour, "JumpPointGrid", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void BlockBorder();
        // Copies every tile's state into the inner cells; the border stays.
        void ReadTiles();
        // 1 + the index of the lowest set bit of bits 0-7, 0 when none is set.
        static int32_t DirectionIndex(int32_t mask);
        // Bordered cell: whether it is an inner cell.
        bool InBounds(TileMapKit::TileIndex cell) const { return cell.row >= 1 && cell.row <= rows && cell.column >= 1 && cell.column <= columns; }
        // Tile coordinates. False leaves path as it was.
        bool FindPath(TileMapKit::TileIndex start, TileMapKit::TileIndex goal, const Ref<List<TileMapKit::TileIndex>>& path);

        // Bordered coordinates; the caller keeps inside the bordered grid.
        bool IsBlocked(int32_t row, int32_t column) const { return (*blocked)[CellIndex(row, column)]; }
        int32_t CellValue(int32_t row, int32_t column) const { return (*cellValues)[CellIndex(row, column)]; }
        // A cell's place in a row-major array of the bordered grid's size.
        int32_t CellIndex(int32_t row, int32_t column) const { return row * (columns + 2) + column; }
        int32_t CountCells() const { return (rows + 2) * (columns + 2); }
        int32_t get_Rows() const { return rows; }
        int32_t get_Columns() const { return columns; }
        Ref<JumpPointSearch> get_Search() const { return search; }

        Ref<TileMapKit::TileSystem> tileSystem;
        int32_t rows = 0;
        int32_t columns = 0;
        Ref<Array<bool>> blocked;
        Ref<Array<int32_t>> cellValues;
        Ref<JumpPointSearch> search;

    private:
        void SetBlocked(int32_t row, int32_t column, bool value) { (*blocked)[CellIndex(row, column)] = value; }
    };
}
