#pragma once
// "TarvoGame.WinConditionKind" and "TarvoGame.LevelWave": a level's choice of
// win condition and one wave of its enemies.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Picks the win-condition text at Awake (GameTexts::kWinConditionTexts
    // in this order).
    enum class WinConditionKind : int32_t
    {
        None = 0,
        SurviveWaves = 1,
        KillEnemies = 2,
        KillEnemiesAndWaves = 3,
        ReachGoal = 4,
        DestroyObject = 5,
        DestroyObjectAndReachGoal = 6,
        CollectItems = 7,
        KillCount = 8
    };
    constexpr int32_t kWinConditionKindCount = 9;

    // A title shown before the wave, then five (prefab, count) pairs spawned
    // in this order.
    class LevelWave : public ScriptObject
    {
        TARVO_CLASS_NAMED(LevelWave, ScriptObject, "LevelWave", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kPairCount = 5;

        Ref<TarvoEngine::GameObject> GetPrefab(int32_t pair);
        int32_t GetCount(int32_t pair);

        Ref<String> title;
        Ref<TarvoEngine::GameObject> prefab1;
        int32_t count1 = 0;
        Ref<TarvoEngine::GameObject> prefab2;
        int32_t count2 = 0;
        Ref<TarvoEngine::GameObject> prefab3;
        int32_t count3 = 0;
        Ref<TarvoEngine::GameObject> prefab4;
        int32_t count4 = 0;
        Ref<TarvoEngine::GameObject> prefab5;
        int32_t count5 = 0;
    };
}
