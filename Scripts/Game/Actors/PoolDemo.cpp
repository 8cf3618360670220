/*
 * Shows a pool being filled, recycled and emptied, driven by two coroutines that run one after the
 * other. Start builds the pool and its prefab settings first, because both coroutines work through
 * the pool field. SpawnRow starts DespawnRow as its last step, so the row is complete before it
 * shrinks.
 */
#include "Scripts/Game/Actors/PoolDemo.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void PoolDemo::Ctor() { poolName = String::NewFromUTF8(GameTexts::kPoolDemoPoolName); }

    void PoolDemo::Start()
    {
        pool = PoolManager::get_Pools()->Create(poolName);
        const Ref<Transform> group = pool->get_group();
        group->set_parent(get_transform());
        group->set_localPosition(Vector3(kGroupOffsetX, 0.0f, 0.0f));
        group->set_localRotation(Quaternion::get_identity());

        Ref<PrefabPool> prefabPool = New<PrefabPool>(prefab);
        prefabPool->preloadCount = kPreload;
        prefabPool->limitEnabled = true;
        prefabPool->limitCount = kLimit;
        prefabPool->limitRecycleOldest = true;
        prefabPool->cullEnabled = true;
        prefabPool->cullThreshold = kCullAbove;
        prefabPool->cullDelay = kCullDelaySeconds;
        // The prefab pool is handed over only once its settings are complete.
        pool->CreatePrefabPool(prefabPool);

        StartCoroutine(SpawnRow());

        // The other pool, and its prefab under this name, must exist before this Start runs.
        Ref<SpawnPool> other = PoolManager::get_Pools()->get_Item(String::NewFromUTF8(GameTexts::kPoolDemoOtherPoolName));
        Ref<Transform> marker = other->prefabsByName->get_Item(String::NewFromUTF8(GameTexts::kPoolDemoOtherPrefabName));
        other->Spawn(marker, Vector3::get_zero(), Quaternion::get_identity())->get_gameObject()->set_name(String::NewFromUTF8(GameTexts::kPoolDemoOtherInstanceName));
    }

    Ref<IEnumerator> PoolDemo::SpawnRow()
    {
        for (int32_t n = count; n > 0; --n)
        {
            Ref<Transform> instance = pool->Spawn(prefab, Vector3::get_zero(), Quaternion::get_identity());
            // Local to the group, so the row moves with the demo object. With count 8, n runs from
            // 8 to 1 and x from 0 to 7.
            instance->set_localPosition(Vector3(static_cast<float>(count - n), 0.0f, 0.0f));
            co_yield New<WaitForSeconds>(interval);
        }
        // Reached one interval after the last spawn: 50 instances at 0.25 s take about 12.5 s. A
        // count of 0 comes here directly, and DespawnRow then ends on the empty pool.
        StartCoroutine(DespawnRow());
    }

    Ref<IEnumerator> PoolDemo::DespawnRow()
    {
        while (pool->get_Count() > 0)
        {
            pool->Despawn(pool->get_Item(pool->get_Count() - 1));
            co_yield New<WaitForSeconds>(interval);
        }
    }
}
