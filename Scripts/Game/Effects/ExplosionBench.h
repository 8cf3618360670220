#pragma once
// "TarvoGame.ExplosionTestBench": a scene tool for trying explosion
// prefabs. A click outside the panel's corner spawns the current prefab
// where the main camera's ray through the mouse hits, lifted off the hit
// by a third of its composer's size and given the bench's detail; the
// target wall can be rebuilt, and the game speed follows the bench's
// setting (within half a second of a rebuild neither a click nor the speed
// counts). Its panel, at the screen's bottom left, picks the next prefab,
// rebuilds the wall, moves the main camera to one of two places and sets
// the game speed and the detail.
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
        // The panel: its left edge, its rise from the screen's bottom, its size.
        static constexpr float kPanelLeft = 7.0f;
        static constexpr float kPanelRise = 180.0f;
        static constexpr float kPanelWidth = 250.0f;
        static constexpr float kPanelHeight = 200.0f;
        // The main camera's two places and Euler angles.
        static inline const TarvoEngine::Vector3 kNearCameraPosition = TarvoEngine::Vector3(0.0f, 0.0f, -7.0f);
        static inline const TarvoEngine::Vector3 kNearCameraAngles = TarvoEngine::Vector3(13.5f, 0.0f, 0.0f);
        static inline const TarvoEngine::Vector3 kFarCameraPosition = TarvoEngine::Vector3(0.0f, -8.66446590423584f, 31.3826904296875f);
        static inline const TarvoEngine::Vector3 kFarCameraAngles = TarvoEngine::Vector3(1.213461995124817f, 0.0f, 0.0f);

        void Start();
        void Update();
        void RebuildWall();
        void NextExplosion();
        void SpawnExplosion();
        void OnGUI();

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
