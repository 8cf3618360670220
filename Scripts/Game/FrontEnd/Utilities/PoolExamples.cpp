/*
 * Small components that exercise the pools. One logs the creation of a pool it watches by name,
 * one logs the spawning and despawning of its own object, and ParticlePoolTest spawns particle
 * systems from a pool in an endless coroutine.
 */
#include "Scripts/Game/FrontEnd/Utilities/PoolExamples.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void PoolCreatedLogger::Start()
    {
        // The callback is tied to the pool's name, so pools with other names log nothing.
        PoolManager::get_Pools()->AddOnCreatedCallback(String::NewFromUTF8(GameTexts::kWatchedPoolName), PoolCreatedCallback::FromFunction(&PoolCreatedLogger::LogCreated));
    }

    void PoolCreatedLogger::LogCreated(Ref<SpawnPool> pool)
    {
        Debug::Log(Strings::Concat(String::NewFromUTF8(GameTexts::kPoolCreatedLogPrefix), pool->poolName));
    }

    void SpawnMessageLogger::OnSpawned(const Ref<SpawnPool>& pool)
    {
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kSpawnedLogFormat), get_gameObject()->get_name(), pool->poolName));
    }

    void SpawnMessageLogger::OnDespawned(const Ref<SpawnPool>& pool)
    {
        // The name is read at this moment, so an instance renamed since it was spawned is logged
        // under its new name.
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kDespawnedLogFormat), get_gameObject()->get_name(), pool->poolName));
    }

    Ref<IEnumerator> ParticlePoolTest::Start()
    {
        // Looked up once by name, so the pool must exist before this Start runs.
        pool = PoolManager::get_Pools()->get_Item(poolName);
        Ref<Transform> place = particlePrefab->get_transform();
        // Read once before the loop; moving the prefab later does not move the spawns.
        position = place->get_position();
        rotation = place->get_rotation();
        co_yield New<WaitForSeconds>(spawnInterval);
        for (;;)
        {
            current = pool->SpawnParticleSystem(particlePrefab, position, rotation);
            // Polls at intervals, not each frame, and also stops when the reference no longer
            // holds a live object.
            while (current && current->IsAlive(true))
                co_yield New<WaitForSeconds>(kCheckInterval);
            current = pool->SpawnParticleSystem(particlePrefab, position, rotation);
            // The pool takes this one back by timer, and the wait below lasts just as long.
            pool->DespawnAfter(current->get_transform(), kSecondLifetime);
            co_yield New<WaitForSeconds>(kSecondLifetime);
            current = pool->SpawnParticleSystem(particlePrefab, position, rotation);
            co_yield New<WaitForSeconds>(spawnInterval);
        }
    }
}
