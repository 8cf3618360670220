/*
 * Turns world positions into tile cells and answers path, blocked, value and flag queries about
 * them. Awake must run first: it stores the instance that the static forms forward to and fetches
 * the two components that the queries read. Paths, blocked state and cell values come from the
 * grid, while flags come from the tile system.
 */
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TarvoGame
{
    using TarvoEngine::Vector3;
    using TileMapKit::TileIndex;

    void TilePathService::Awake()
    {
        s_Instance = RefTo(this);
        tileSystem = GetComponent<TileMapKit::TileSystem>();
        grid = GetComponent<JumpPointGrid>();
    }

    // The lookup clamps, so positions beside the map answer its edge cells.
    TileIndex TilePathService::ClosestCell(Vector3 position) { return tileSystem->ClosestTileIndexFromWorld(position); }

    bool TilePathService::FindPath(const Ref<List<Vector3>>& positions, Vector3 start, Vector3 goal)
    {
        const TileIndex startCell = ClosestCell(start);
        const TileIndex goalCell = ClosestCell(goal);
        positions->Clear();
        // The search writes into the member list pathCells, so the next call reuses the same list.
        if (!grid->FindPath(startCell, goalCell, pathCells))
            return false;
        // A successful search with no cells answers the goal position itself, so a true result
        // comes with at least one position.
        if (pathCells->get_Count() == 0)
        {
            positions->Add(goal);
            return true;
        }
        for (TileIndex cell : pathCells)
            positions->Add(tileSystem->WorldPositionFromTileIndex(cell, true));
        return true;
    }

    bool TilePathService::IsBlockedAt(Vector3 position)
    {
        const TileIndex cell = ClosestCell(position);
        if (!tileSystem->InBounds(cell))
            return true;
        // The grid counts rows and columns one higher than the map: cell (0, 0) is asked for as
        // (1, 1).
        return grid->IsBlocked(cell.row + 1, cell.column + 1);
    }

    int32_t TilePathService::CellValueAt(Vector3 position)
    {
        const TileIndex cell = ClosestCell(position);
        // Outside the map the answer is 0, the same as for a cell without a value.
        if (!tileSystem->InBounds(cell))
            return 0;
        return grid->CellValue(cell.row + 1, cell.column + 1);
    }

    bool TilePathService::TileHasFlag(int32_t flag, Vector3 position)
    {
        Ref<TileMapKit::TileData> tile = tileSystem->GetTileOrNull(ClosestCell(position));
        return tile != nullptr && tile->GetUserFlag(flag);
    }

    bool TilePathService::FindPathStatic(const Ref<List<Vector3>>& positions, Vector3 start, Vector3 goal) { return s_Instance.Get()->FindPath(positions, start, goal); }
    bool TilePathService::IsBlockedAtStatic(Vector3 position) { return s_Instance.Get()->IsBlockedAt(position); }
    int32_t TilePathService::CellValueAtStatic(Vector3 position) { return s_Instance.Get()->CellValueAt(position); }
    bool TilePathService::TileHasFlagStatic(int32_t flag, Vector3 position) { return s_Instance.Get()->TileHasFlag(flag, position); }
}
