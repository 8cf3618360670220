#pragma once
// "TarvoGame.ExplosionTestBench": a scene tool for trying explosion
// prefabs. A click outside the panel's corner spawns the current prefab
// where the main camera's ray through the mouse hits, lifted off the hit
// by a third of its composer's size and given the bench's detail; the
// target wall can be rebuilt, and the game speed follows the bench's
// setting (within half a second of a rebuild neither a click nor the speed
// counts).
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class ExplosionTestBench : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ExplosionTestBench, TarvoEngine::MonoBehaviour, "ExplosionTestBench", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static inline const TarvoEngine::Vector3 kWallPosition = TarvoEngine::Vector3(-7.0f, -12.0f, 48.0f);
        static constexpr float kRebuildPause = 0.5f;
        static constexpr float kClickReach = 1000.0f;

        void Start();
        void Update();
        void RebuildWall();
        void NextExplosion();
        void SpawnExplosion();

        Ref<TarvoEngine::GameObject> currentExplosion;
        int32_t explosionIndex = -1;
        Ref<Array<Ref<TarvoEngine::GameObject>>> explosions;
        float explosionLife = 10.0f;
        float timeScale = 1.0f;
        float detail = 1.0f;
        Ref<TarvoEngine::GameObject> wallPrefab;
        Ref<TarvoEngine::GameObject> currentWall;
        float lastWallTime = -1000.0f;
        TarvoEngine::Rect guiArea;
        TarvoEngine::Rect clickBlockArea = TarvoEngine::Rect(0.0f, 0.0f, 260.0f, 180.0f);
    };
}
