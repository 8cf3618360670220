/*
 * Keeps, per prefab, a list of instances and the index to hand out next, in two maps keyed by the
 * prefab's instance ID. Awake puts the component in a static slot, and the static calls reach the
 * maps through that slot, so a pool has to wake before Preload, Spawn or Remove is called. Start
 * fills the lists from the prefabs and counts arrays, Spawn walks a list in a circle, and Remove
 * empties it. A key enters and leaves both maps together.
 */
#include "Scripts/Game/Showcase/InstancePool.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PoolText(const char* text) { return String::NewFromUTF8(text); }

        Ref<String> PrefabMessage(const char* format, const Ref<GameObject>& prefab)
        {
            return Strings::Format(PoolText(format), prefab->get_name(), prefab->GetInstanceID());
        }
    }

    void InstancePool::Awake()
    {
        // The slot is overwritten whether or not the warning is logged. The earlier pool keeps its
        // own lists, but the static calls no longer reach them.
        if (Object::op_Implicit(s_Instance.Get()))
            Debug::LogWarning(PoolText(GameTexts::kInstancePoolSecondWarning));
        s_Instance = RefTo(this);
    }

    void InstancePool::Start()
    {
        // Stays false while the loop runs, so IsReady answers true only once the whole array has
        // been gone through. A skipped prefab does not hold it back.
        ready = false;
        // A null array counts as empty: the pool becomes ready with nothing preloaded.
        const int32_t prefabCount = prefabs ? prefabs->GetLength() : 0;
        for (int32_t i = 0; i < prefabCount; ++i)
        {
            // Each prefab needs its count: a shorter list would read past it.
            if (!counts || i >= counts->GetLength())
            {
                Debug::LogError(PrefabMessage(GameTexts::kInstancePoolNoCountFormat, (*prefabs)[i]));
                continue;
            }
            Preload((*prefabs)[i], (*counts)[i]);
        }
        ready = true;
    }

    bool InstancePool::IsReady()
    {
        Ref<InstancePool> pool = s_Instance.Get();
        // The null test comes first, so this can be asked before a pool has woken and then answers
        // false.
        return pool && pool->ready;
    }

    Ref<InstancePool> InstancePool::Current()
    {
        Ref<InstancePool> pool = s_Instance.Get();
        // Both maps are made together, so testing one is enough. Making them here lets a Preload
        // that comes before this pool's Start find them.
        if (!pool->pools)
        {
            pool->pools = New<Dictionary<int32_t, Ref<List<Ref<GameObject>>>>>();
            pool->nextIndex = New<Dictionary<int32_t, int32_t>>();
        }
        return pool;
    }

    void InstancePool::Preload(const Ref<GameObject>& prefab, int32_t count)
    {
        Ref<InstancePool> pool = Current();
        const int32_t id = prefab->GetInstanceID();
        Ref<List<Ref<GameObject>>> list;
        // A list already there keeps its index. With 3 instances and the index at 1, preloading 2
        // more puts them at 3 and 4, and the next one out is still number 1.
        if (!pool->pools->TryGetValue(id, list))
        {
            list = New<List<Ref<GameObject>>>();
            pool->pools->set_Item(id, list);
            pool->nextIndex->set_Item(id, 0);
        }
        // A count of zero or less adds nothing but leaves the empty list registered.
        for (int32_t n = 0; n < count; ++n)
        {
            Ref<GameObject> instance = Object::Instantiate<GameObject>(prefab);
            instance->SetActive(false);
            // The true includes inactive objects, which matters because the instance has just been
            // switched off and may have inactive children. The flags are set on the instance, not
            // on the prefab: an instance that destroyed itself would stay in the list and be
            // handed out again.
            Ref<Array<Ref<ParticleAutoDestroy>>> checks = instance->GetComponentsInChildren<ParticleAutoDestroy>(true);
            for (int32_t k = 0; k < checks->GetLength(); ++k)
                (*checks)[k]->deactivateInstead = true;
            Ref<Array<Ref<LightFade>>> fades = instance->GetComponentsInChildren<LightFade>(true);
            for (int32_t k = 0; k < fades->GetLength(); ++k)
                (*fades)[k]->destroyWhenDone = false;
            list->Add(instance);
            if (pool->hideInHierarchy)
                instance->set_hideFlags(HideFlags::HideInHierarchy);
        }
    }

    Ref<GameObject> InstancePool::Spawn(const Ref<GameObject>& prefab, bool activate)
    {
        Ref<InstancePool> pool = Current();
        const int32_t id = prefab->GetInstanceID();
        int32_t i = 0;
        Ref<List<Ref<GameObject>>> list;
        // A prefab preloaded with no instance has nothing to hand out either.
        if (!pool->nextIndex->TryGetValue(id, i) || !pool->pools->TryGetValue(id, list) || list->get_Count() == 0)
        {
            Debug::LogError(PrefabMessage(GameTexts::kInstancePoolNotPreloadedFormat, prefab));
            return nullptr;
        }
        // Moves the index on, back to 0 after the last. With 3 instances, index 2 gives 2 + 1 ==
        // 3, so 0 comes next, while the instance at 2 is the one returned now.
        pool->nextIndex->set_Item(id, i + 1 == list->get_Count() ? 0 : i + 1);
        Ref<GameObject> instance = list->get_Item(i);
        // Without activate the instance is left as its last user had it, so one still active from
        // an earlier round stays active.
        if (activate)
            instance->SetActive(true);
        return instance;
    }

    void InstancePool::Remove(const Ref<GameObject>& prefab)
    {
        Ref<InstancePool> pool = Current();
        const int32_t id = prefab->GetInstanceID();
        Ref<List<Ref<GameObject>>> list;
        if (!pool->pools->TryGetValue(id, list))
        {
            Debug::LogWarning(PrefabMessage(GameTexts::kInstancePoolNotPreloadedFormat, prefab));
            return;
        }
        // Goes from the end, so removing an entry does not shift those still to be visited.
        for (int32_t k = list->get_Count() - 1; k >= 0; --k)
        {
            Ref<GameObject> instance = list->get_Item(k);
            list->RemoveAt(k);
            Object::Destroy(instance);
        }
        // With both keys gone, Spawn reports the prefab as not preloaded, and a later Preload
        // starts a new list at index 0.
        pool->pools->Remove(id);
        pool->nextIndex->Remove(id);
    }
}
