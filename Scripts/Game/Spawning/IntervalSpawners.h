#pragma once
// "TarvoGame.IntervalSpawner" and "TarvoGame.SinglePrefabIntervalSpawner":
// from Awake, after startDelay and then every interval seconds, each makes a
// new copy of a prefab (one drawn from several, or its one) at its own
// position, unless aliveLimit of its copies exist or a 2D collider on the
// layer below the prefab's covers the spot.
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
    class IntervalSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(IntervalSpawner, TarvoEngine::MonoBehaviour, "IntervalSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void StaticCtor();
        void Ctor();
        void Awake();
        void OnEnable();
        void OnDisable();
        void OnDestroy();
        // One spawn attempt; the drawn index is logged before the spot test.
        void SpawnOne();
        static void RestartAll();

        float startDelay = 5.0f;
        float interval = 5.0f;
        int32_t aliveLimit = 5;
        Ref<Array<Ref<TarvoEngine::Transform>>> prefabs;
        int32_t lastIndex = 0;
        Ref<List<Ref<TarvoEngine::Transform>>> spawnedObjects;

        static inline StaticRef<HashSet<Ref<IntervalSpawner>>> activeSpawners;
    };

    class SinglePrefabIntervalSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SinglePrefabIntervalSpawner, TarvoEngine::MonoBehaviour, "SinglePrefabIntervalSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void StaticCtor();
        void Ctor();
        void Awake();
        void OnEnable();
        void OnDisable();
        void OnDestroy();
        // One spawn attempt, turned by a whole number of degrees about z.
        void SpawnOne();
        static void RestartAll();

        float startDelay = 5.0f;
        float interval = 5.0f;
        int32_t aliveLimit = 5;
        Ref<TarvoEngine::Transform> prefab;
        Ref<List<Ref<TarvoEngine::Transform>>> spawnedObjects;

        static inline StaticRef<HashSet<Ref<SinglePrefabIntervalSpawner>>> activeSpawners;
    };
}
