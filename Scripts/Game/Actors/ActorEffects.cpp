/*
 * Puts effects and drops into the scene, each taken from the one effects pool or made as a new
 * instance. Show shifts the position and hands over to ShowAt; Drop shifts it too but sets no
 * lifetime. ShowAt and Drop both reach the pool through SpawnPooled, which looks the pool up
 * afresh on each call and finds the prefab in it by name.
 */
#include "Scripts/Game/Actors/ActorEffects.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace ActorEffects
    {
        Ref<SpawnPool> EffectsPool() { return PoolManager::get_Pools()->get_Item(String::NewFromUTF8(GameTexts::kEffectsPoolName)); }

        Ref<Transform> SpawnPooled(const Ref<GameObject>& prefab, Vector3 position, Quaternion rotation)
        {
            Ref<SpawnPool> pool = EffectsPool();
            return pool->Spawn(pool->prefabsByName->get_Item(prefab->get_name()), position, rotation);
        }

        // Only z changes: (2, 3, 0) becomes (2, 3, -1).
        Vector3 InFront(Vector3 position) { return position - Vector3(0.0f, 0.0f, 1.0f); }

        void Show(const Ref<GameObject>& prefab, bool pooled, Vector3 position, float lifetime)
        {
            ShowAt(prefab, pooled, InFront(position), Quaternion::get_identity(), lifetime);
        }

        void ShowAt(const Ref<GameObject>& prefab, bool pooled, Vector3 place, Quaternion rotation, float lifetime)
        {
            if (!prefab)
                return;
            // The lifetime governs only a new instance, through the delayed Destroy; the pooled
            // branch leaves it unused.
            if (pooled)
                SpawnPooled(prefab, place, rotation);
            else
                Object::Destroy(Object::Instantiate(prefab, place, rotation), lifetime);
        }

        void Drop(const Ref<GameObject>& prefab, bool pooled, Vector3 position)
        {
            if (pooled)
                SpawnPooled(prefab, InFront(position), Quaternion::get_identity());
            else
                Object::Instantiate(prefab, InFront(position), Quaternion::get_identity());
        }
    }
}
