#pragma once
// "TarvoGame.WarningSpawner": spawns up to two prefabs at its position on a
// repeating timer (random start delay and interval drawn at wake-up) while
// fewer than aliveLimit of its instances live, and by default destroys
// itself after its first spawn. Its sprites blink between two colours,
// both white until the warning call, warningLead seconds before every
// spawn, turns one end red. The live (enabled) spawners are class-wide
// registered so that RestartAll can restart their spawn timers.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class SpriteRenderer;
}

namespace TarvoGame
{
    class WarningSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(WarningSpawner, TarvoEngine::MonoBehaviour, "WarningSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Awake();
        void OnEnable();
        void OnDisable();
        void Update();
        void Spawn();
        void Warn();
        void DestroySpawned();
        static void RestartAll();
        static Ref<HashSet<Ref<WarningSpawner>>> get_Registry();

        float startDelay = 3.0f;
        float startDelayMin = 2.0f;
        float startDelayMax = 4.0f;
        float interval = 2.0f;
        float intervalMin = 1.0f;
        float intervalMax = 3.0f;
        int32_t aliveLimit = 5;
        float warningLead = 1.75f;
        bool destroyAfterSpawn = true;
        Ref<TarvoEngine::GameObject> prefabA;
        Ref<TarvoEngine::GameObject> prefabB;
        TarvoEngine::Color warningColor{ 1.0f, 1.0f, 1.0f, 1.0f };
        TarvoEngine::Color normalColor{ 1.0f, 1.0f, 1.0f, 1.0f };
        float blinkPeriod = 0.1f;
        Ref<List<Ref<TarvoEngine::GameObject>>> spawned;
        Ref<TarvoEngine::SpriteRenderer> spriteRenderer;

        static inline StaticRef<HashSet<Ref<WarningSpawner>>> registry;
    };
}
