#pragma once
// "TarvoGame.TilePathService": the level's one entry for path and cell
// queries in world space, beside the TileSystem and the JumpPointGrid. The
// static forms ask the live service (the last one awoken); with none they
// raise NullReferenceException.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/TileMap/TileIndex.h"

namespace TileMapKit
{
    class TileSystem;
}

namespace TarvoGame
{
    class JumpPointGrid;

    class TilePathService : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TilePathService, TarvoEngine::MonoBehaviour, "TilePathService", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() { pathCells = New<List<TileMapKit::TileIndex>>(); }
        void Awake();

        // Cell centres from the start's cell to the goal's; false leaves positions empty.
        bool FindPath(const Ref<List<TarvoEngine::Vector3>>& positions, TarvoEngine::Vector3 start, TarvoEngine::Vector3 goal);
        bool IsBlockedAt(TarvoEngine::Vector3 position);
        // The lowest user flag 1-8 of the cell when the grid read the map, 0 for none.
        int32_t CellValueAt(TarvoEngine::Vector3 position);
        // User flag 1-16 of the live tile; false without a tile.
        bool TileHasFlag(int32_t flag, TarvoEngine::Vector3 position);

        static bool FindPathStatic(const Ref<List<TarvoEngine::Vector3>>& positions, TarvoEngine::Vector3 start, TarvoEngine::Vector3 goal);
        static bool IsBlockedAtStatic(TarvoEngine::Vector3 position);
        static bool IsWalkableAt(TarvoEngine::Vector3 position) { return !IsBlockedAtStatic(position); }
        static int32_t CellValueAtStatic(TarvoEngine::Vector3 position);
        static bool TileHasFlagStatic(int32_t flag, TarvoEngine::Vector3 position);
        static Ref<TilePathService> get_Instance() { return s_Instance.Get(); }

        Ref<TileMapKit::TileSystem> tileSystem;
        Ref<JumpPointGrid> grid;
        Ref<List<TileMapKit::TileIndex>> pathCells;

    private:
        TileMapKit::TileIndex ClosestCell(TarvoEngine::Vector3 position);

        static inline StaticRef<TilePathService> s_Instance;
    };
}
