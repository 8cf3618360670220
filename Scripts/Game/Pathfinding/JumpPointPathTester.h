#pragma once
// "TarvoGame.JumpPointPathTester": a development component for trying the
// search by hand. A click picks a target cell of the level's tile map; the
// object then walks the found path one segment per 1 / speed seconds.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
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

    class JumpPointPathTester : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(JumpPointPathTester, TarvoEngine::MonoBehaviour, "JumpPointPathTester", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() { pathCells = New<List<TileMapKit::TileIndex>>(); }
        void Start();
        void Update();
        void MoveTo(TileMapKit::TileIndex target);

        Ref<TarvoEngine::Transform> mover;
        Ref<TileMapKit::TileSystem> tileSystem;
        Ref<JumpPointGrid> grid;
        TileMapKit::TileIndex lastTarget;
        Ref<List<TileMapKit::TileIndex>> pathCells;
        float speed = 1.0f;
        // The next path cell; -1 when idle.
        int32_t nextIndex = 0;
        TarvoEngine::Vector3 segmentStart;
        TarvoEngine::Vector3 segmentEnd;
        float progress = 1.0f;

    private:
        TarvoEngine::Vector3 CellPosition(int32_t index);
        void DrawPath();
    };
}
