#pragma once
// Spawners of the levels and menus. Each spawns at its own position moved
// one unit along -z, with no rotation: after a delay (from the effects
// pool or by instantiation), whenever something enters its trigger, or at
// start under the scene's fixed spawn parent.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class Collider;
}

namespace TarvoGame
{
    class DelayedSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DelayedSpawner, TarvoEngine::MonoBehaviour, "DelayedSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        // Without a prefab it ends without spawning.
        Ref<IEnumerator> SpawnAfterDelay();

        bool usePool = false;
        Ref<TarvoEngine::GameObject> prefab;
        float delay = 0.0f;
    };

    class TriggerSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TriggerSpawner, TarvoEngine::MonoBehaviour, "TriggerSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);

        Ref<TarvoEngine::GameObject> prefab;
    };

    class ParentedSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParentedSpawner, TarvoEngine::MonoBehaviour, "ParentedSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::GameObject> prefab;
    };
}
