#pragma once
// Examples of the spawn pools. "TarvoGame.PoolCreatedLogger" logs the
// creation of the pool "Delayed"; "TarvoGame.SpawnMessageLogger" logs the
// spawn and despawn messages its object gets from a pool;
// "TarvoGame.ParticlePoolTest" spawns a particle effect from a pool in an
// endless cycle: one left to the pool, checked every 3 s until it dies, a
// second despawned after 2 s, then a third, and again.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class ParticleSystem;
}

namespace TarvoGame
{
    class SpawnPool;

    class PoolCreatedLogger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PoolCreatedLogger, TarvoEngine::MonoBehaviour, "PoolCreatedLogger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        static void LogCreated(Ref<SpawnPool> pool);
    };

    class SpawnMessageLogger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SpawnMessageLogger, TarvoEngine::MonoBehaviour, "SpawnMessageLogger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnSpawned(const Ref<SpawnPool>& pool);
        void OnDespawned(const Ref<SpawnPool>& pool);
    };

    class ParticlePoolTest : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ParticlePoolTest, TarvoEngine::MonoBehaviour, "ParticlePoolTest", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The seconds between the checks of the first instance, and the
        // second one's life.
        static constexpr float kCheckInterval = 3.0f;
        static constexpr float kSecondLifetime = 2.0f;

        Ref<IEnumerator> Start();

        float spawnInterval = 0.25f;
        Ref<String> poolName;
        Ref<TarvoEngine::ParticleSystem> particlePrefab;
        Ref<SpawnPool> pool;
        TarvoEngine::Vector3 position;
        TarvoEngine::Quaternion rotation;
        Ref<TarvoEngine::ParticleSystem> current;
    };
}
