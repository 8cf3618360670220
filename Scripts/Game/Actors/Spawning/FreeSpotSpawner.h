#pragma once
// "TarvoGame.FreeSpotSpawner": one instance of a random prefab per tick of
// the repeating spawn call, while fewer than a limit drawn each tick of its
// instances live and no 2D collider on the layer just below the prefab's
// own lies within half a unit of it. The live (enabled) spawners are
// class-wide registered so that RestartAll can restart their timers.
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
    class FreeSpotSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FreeSpotSpawner, TarvoEngine::MonoBehaviour, "FreeSpotSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kFreeRadius = 0.5f;

        void Ctor();
        void Start();
        void OnEnable();
        void OnDisable();
        void Spawn();
        static void RestartAll();
        static Ref<HashSet<Ref<FreeSpotSpawner>>> get_Registry();
        // The mask of the one layer below the layer (layer 0 gives 31).
        static int32_t BlockingMask(int32_t layer);

        float startDelay = 5.0f;
        float interval = 5.0f;
        int32_t aliveMin = 5;
        int32_t aliveMax = 5;
        Ref<Array<Ref<TarvoEngine::GameObject>>> prefabs;
        int32_t aliveLimit = 5;
        int32_t chosenIndex = 0;
        Ref<List<Ref<TarvoEngine::GameObject>>> spawned;

        static inline StaticRef<HashSet<Ref<FreeSpotSpawner>>> registry;
    };
}
