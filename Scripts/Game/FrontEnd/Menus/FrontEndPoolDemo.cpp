/*
 * Runs two separate coroutine chains from Start. SpawnRow fills one pool and, when done, starts
 * DespawnRow to empty it; CycleParticles spawns an effect three times from the other pool. Both
 * chains look their pool up by name, so the pools have to exist before the component starts.
 */
#include "Scripts/Game/FrontEnd/Menus/FrontEndPoolDemo.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame::FrontEnd
{
    using namespace TarvoEngine;

    void PoolDemo::Start()
    {
        StartCoroutine(SpawnRow());
        StartCoroutine(CycleParticles());
    }

    Ref<IEnumerator> PoolDemo::SpawnRow()
    {
        Ref<SpawnPool> pool = PoolManager::get_Pools()->get_Item(rowPoolName);
        for (int32_t remaining = rowCount; remaining > 0; --remaining)
        {
            Ref<Transform> instance = pool->Spawn(rowPrefab, Vector3(0.0f, 0.0f, 0.0f), Quaternion::get_identity());
            // Replaces the zero position given to Spawn. With rowCount 50, remaining 50 gives x =
            // 2 and remaining 1 gives x = 51.
            instance->set_localPosition(Vector3(static_cast<float>(rowCount - remaining + 2), 0.0f, 0.0f));
            co_yield New<WaitForSeconds>(stepDelay);
        }
        StartCoroutine(DespawnRow());
    }

    Ref<IEnumerator> PoolDemo::DespawnRow()
    {
        Ref<SpawnPool> pool = PoolManager::get_Pools()->get_Item(rowPoolName);
        Debug::Log(pool->ToString());
        // Relies on Despawn lowering the count; otherwise the loop would not end.
        while (pool->get_Count() > 0)
        {
            pool->Despawn(pool->get_Item(pool->get_Count() - 1));
            co_yield New<WaitForSeconds>(stepDelay);
        }
    }

    Ref<IEnumerator> PoolDemo::CycleParticles()
    {
        Ref<SpawnPool> pool = PoolManager::get_Pools()->get_Item(particlePoolName);
        Ref<Transform> place = particlePrefab->get_transform();
        const Vector3 position = place->get_position();
        const Quaternion rotation = place->get_rotation();
        firstParticles = pool->SpawnParticleSystem(particlePrefab, position, rotation);
        // Waits before it tests, so the effect gets at least one full interval.
        do
            co_yield New<WaitForSeconds>(kCheckInterval);
        while (firstParticles && firstParticles->IsAlive(true));
        secondParticles = pool->SpawnParticleSystem(particlePrefab, position, rotation);
        // The return to the pool and the wait below use the same time, so the third effect follows
        // as the second ends.
        pool->DespawnAfter(secondParticles->get_transform(), kSecondLifetime);
        co_yield New<WaitForSeconds>(kSecondLifetime);
        pool->SpawnParticleSystem(particlePrefab, position, rotation);
    }
}
