#pragma once
// "TarvoGame.TimedPoolSpawner" and "TarvoGame.TimedSpawner": spawners whose
// start delay, interval and spawn window are drawn from ranges. Each starts
// at Start, or once the unarmed enemy of alarmSource has raised its alarm,
// and then spawns at its position until aliveLimit of its objects exist, the
// total limit is reached or the window has passed. The pool spawner draws
// one of several prefabs and may take it from a pool; the other makes new
// copies of its one prefab where no 2D collider on the layer below the
// prefab's covers the spot.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class TimedPoolSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TimedPoolSpawner, TarvoEngine::MonoBehaviour, "TimedPoolSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void StaticCtor();
        void Ctor();
        void Start();
        void Update();
        void OnEnable();
        void OnDisable();
        void OnDestroy();
        // Draws the delay, interval and window and starts the repeating spawn.
        void Begin();
        // One spawn attempt; a refused pool spawn still counts as a spawn.
        void SpawnOne();
        static void RestartAll();

        // START DELAY
        float startDelayMin = 5.0f;
        float startDelayMax = 5.0f;
        float startDelay = 5.0f;
        // SPAWN FREQUENCY
        float intervalMin = 5.0f;
        float intervalMax = 5.0f;
        float interval = 5.0f;
        // SPAWN LIMIT
        int32_t aliveLimit = 5;
        bool totalLimitEnabled = false;
        int32_t totalLimit = 0;
        int32_t spawnedTotal = 0;
        // SPAWN TIME
        bool spawnTimeEnabled = false;
        float spawnTime = 0.0f;
        float spawnTimeMin = 0.0f;
        float spawnTimeMax = 0.0f;
        float elapsed = 0.0f;
        // PREFABS
        bool usePointPicker = true;
        bool destroySpawnedOnDestroy = false;
        bool randomRotation = true;
        bool usePool = false;
        Ref<Array<Ref<TarvoEngine::Transform>>> prefabs;
        // SPAWN IF ALARMED
        bool waitForAlarm = false;
        Ref<TarvoEngine::GameObject> alarmSource;
        bool started = false;
        Ref<List<Ref<TarvoEngine::Transform>>> spawnedObjects;

        static inline StaticRef<HashSet<Ref<TimedPoolSpawner>>> activeSpawners;
    };

    class TimedSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TimedSpawner, TarvoEngine::MonoBehaviour, "TimedSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void StaticCtor();
        void Ctor();
        void Start();
        void Update();
        void OnEnable();
        void OnDisable();
        void OnDestroy();
        void Begin();
        // One spawn attempt, with the spot test after the limits.
        void SpawnOne();
        static void RestartAll();

        // START DELAY
        float startDelayMin = 5.0f;
        float startDelayMax = 5.0f;
        float startDelay = 5.0f;
        // SPAWN FREQUENCY
        float intervalMin = 5.0f;
        float intervalMax = 5.0f;
        // SPAWN LIMIT
        int32_t aliveLimit = 5;
        float interval = 5.0f;
        bool totalLimitEnabled = false;
        int32_t totalLimit = 0;
        int32_t spawnedTotal = 0;
        // SPAWN TIME
        bool spawnTimeEnabled = false;
        float spawnTime = 0.0f;
        float spawnTimeMin = 0.0f;
        float spawnTimeMax = 0.0f;
        float elapsed = 0.0f;
        // PREFABS
        bool usePointPicker = true;
        bool destroySpawnedOnDestroy = false;
        Ref<TarvoEngine::Transform> prefab;
        // SPAWN IF ALARMED
        bool waitForAlarm = false;
        Ref<TarvoEngine::GameObject> alarmSource;
        bool started = false;
        Ref<List<Ref<TarvoEngine::Transform>>> spawnedObjects;

        static inline StaticRef<HashSet<Ref<TimedSpawner>>> activeSpawners;
    };
}
