#pragma once
// "TarvoGame.PoolDemo": builds a pool of its own at Start (its group under
// this object, 1.5 along x) with a prefab pool of at most five spawned
// instances that reuses the oldest, spawns count instances in a row one per
// interval and then despawns them last first, one per interval. It also
// spawns the marker prefab of the demo's other pool once.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class SpawnPool;

    class PoolDemo : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PoolDemo, TarvoEngine::MonoBehaviour, "PoolDemo", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr int32_t kPreload = 5;
        static constexpr int32_t kLimit = 5;
        static constexpr int32_t kCullAbove = 10;
        static constexpr int32_t kCullDelaySeconds = 1;
        static constexpr float kGroupOffsetX = 1.5f;

        void Ctor();
        void Start();
        Ref<IEnumerator> SpawnRow();
        Ref<IEnumerator> DespawnRow();

        Ref<TarvoEngine::Transform> prefab;
        Ref<String> poolName;
        int32_t count = 50;
        float interval = 0.25f;
        Ref<SpawnPool> pool;
    };
}
