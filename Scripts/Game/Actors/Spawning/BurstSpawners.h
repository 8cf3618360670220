#pragma once
// "TarvoGame.SimpleBurstSpawner" and "TarvoGame.BurstSpawner": each tick of
// the repeating spawn call starts a burst, a random number of instances in
// [burstMin, burstMax) created spawnDelay seconds apart at the spawner's
// position. The simple one logs its pick and keeps the spawner's rotation;
// BurstSpawner may draw a random rotation about z and, with a total limit,
// cancels its timer once that many instances are counted (a running burst
// still finishes, so the total can pass the limit by less than a burst).
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class SimpleBurstSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SimpleBurstSpawner, TarvoEngine::MonoBehaviour, "SimpleBurstSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Spawn();
        Ref<IEnumerator> Burst();

        float startDelay = 5.0f;
        float interval = 5.0f;
        int32_t burstMin = 5;
        int32_t burstMax = 15;
        float spawnDelay = 0.03f;
        Ref<Array<Ref<TarvoEngine::GameObject>>> prefabs;
        int32_t burstSize = 8;
        int32_t chosenIndex = 0;
    };

    class BurstSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(BurstSpawner, TarvoEngine::MonoBehaviour, "BurstSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Spawn();
        Ref<IEnumerator> Burst();

        float startDelay = 5.0f;
        float interval = 5.0f;
        int32_t burstMin = 5;
        int32_t burstMax = 15;
        float spawnDelay = 0.03f;
        bool useTotalLimit = false;
        int32_t totalLimit = 0;
        Ref<Array<Ref<TarvoEngine::GameObject>>> prefabs;
        bool randomRotation = false;
        int32_t burstSize = 0;
        int32_t spawnedTotal = 0;
    };
}
