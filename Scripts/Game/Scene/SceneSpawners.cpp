/*
 * Creates prefab instances for three kinds of component, which share SpawnPosition for the place
 * and differ in what sets the spawn off and where the new object ends up.
 */
#include "Scripts/Game/Scene/SceneSpawners.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Works in world space: an object at (2, 3, 0) spawns at (2, 3, -1).
        Vector3 SpawnPosition(const Ref<Transform>& transform) { return transform->get_position() - Vector3(0, 0, 1); }
    }

    void DelayedSpawner::Start() { StartCoroutine(SpawnAfterDelay()); }

    Ref<IEnumerator> DelayedSpawner::SpawnAfterDelay()
    {
        // The fields and the position are read after the wait, so an object that moves during the
        // delay spawns at its new place.
        co_yield New<WaitForSeconds>(delay);
        if (!prefab)
            co_return;
        const Vector3 position = SpawnPosition(get_transform());
        if (usePool)
            PoolManager::get_Pools()->get_Item(String::NewFromUTF8(GameTexts::kEffectsPoolName))->Spawn(prefab, position, Quaternion::get_identity(), Ref<Transform>());
        else
            Object::Instantiate(prefab, position, Quaternion::get_identity());
    }

    // The collider has to be a trigger for OnTriggerEnter to be called, so it is set here whatever
    // the prefab says.
    void TriggerSpawner::Awake() { GetComponent<Collider>()->set_isTrigger(true); }

    void TriggerSpawner::OnTriggerEnter(const Ref<Collider>&) { Object::Instantiate(prefab, SpawnPosition(get_transform()), Quaternion::get_identity()); }

    void ParentedSpawner::Start()
    {
        Ref<GameObject> spawned = Object::Instantiate(prefab, SpawnPosition(get_transform()), Quaternion::get_identity());
        Ref<Transform> placed = spawned->get_transform();
        placed->set_parent(GameObject::Find(String::NewFromUTF8(GameTexts::kSpawnParentObjectName))->get_transform());
        // Set after parenting because local scale is relative to the parent: the prefab's own
        // scale is replaced by the parent's.
        placed->set_localScale(Vector3(1, 1, 1));
    }
}
