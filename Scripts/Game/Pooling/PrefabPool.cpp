/*
 * Moves the instances of one prefab between a spawned and a despawned list, and creates or
 * destroys them as the limit and culling settings ask. SpawnInstance reuses a parked instance or
 * falls back to SpawnNew; DespawnInstance parks one and may start the culling coroutine. The owner
 * must be set before spawning or preloading, because parenting, layer, messages and coroutines go
 * through it. The owner also keeps its own list of spawned instances, so a move made here has to
 * be matched there.
 */
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/TarvoException.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    typedef List<Ref<Transform>> TransformList;

    void PrefabPool::Ctor()
    {
        spawnedInstances = New<TransformList>();
        despawnedInstances = New<TransformList>();
    }

    void PrefabPool::Ctor(const Ref<Transform>& prefabTransform)
    {
        Ctor();
        prefab = prefabTransform;
        prefabObject = prefabTransform->get_gameObject();
    }

    void PrefabPool::CompletePreset()
    {
        prefabObject = prefab->get_gameObject();
        // Replaces both lists, so a preset must not hold instances yet.
        Ctor();
    }

    template<class... Args>
    void PrefabPool::LogPoolMessage(const char* format, const Args&... args)
    {
        if (!get_LogMessages())
            return;
        // A destroyed prefab tests as null, and the message then gets a null name instead of
        // reading from a dead object.
        Ref<String> prefabName = prefab ? prefab->get_name() : Ref<String>();
        Debug::Log(Strings::Format(String::NewFromUTF8(format), owner->poolName, prefabName, args...));
    }

    void PrefabPool::LogInstanceMessage(const char* format, const Ref<Transform>& instance)
    {
        // The name is read only when the line is written: spawning is hot.
        if (get_LogMessages())
            LogPoolMessage(format, instance->get_name());
    }

    int32_t PrefabPool::get_TotalCount() { return spawnedInstances->get_Count() + despawnedInstances->get_Count(); }

    bool PrefabPool::get_LogMessages()
    {
        if (logSuppressed)
            return false;
        // The owner's switch turns logging on for all its prefab pools; with it off, this pool's
        // own logEnabled decides. logSuppressed above overrides both while preloading.
        return owner && owner->logEnabled ? true : logEnabled;
    }

    // Despawning changes the lists, so a caller that loops while doing it needs a copy, as
    // SpawnPool::DespawnAll does.
    Ref<TransformList> CopyPoolList(const Ref<TransformList>& source)
    {
        Ref<TransformList> copy = New<TransformList>(source->get_Count());
        copy->AddRange(source);
        return copy;
    }

    Ref<TransformList> PrefabPool::get_spawned() { return CopyPoolList(spawnedInstances); }
    Ref<TransformList> PrefabPool::get_despawned() { return CopyPoolList(despawnedInstances); }

    Ref<Transform> PrefabPool::SpawnInstance(Vector3 position, Quaternion rotation)
    {
        // With limitCount 3, three instances out and none parked, the oldest is parked here and
        // taken straight back below, so it receives OnDespawned and then OnSpawned.
        if (limitEnabled && limitRecycleOldest && spawnedInstances->get_Count() >= limitCount)
        {
            Ref<Transform> oldest = spawnedInstances->get_Item(0);
            LogPoolMessage(GameTexts::kRecycleOldestFormat, oldest);
            DespawnInstance(oldest, true);
            // DespawnInstance changes only this pool's lists. Without this line the owner would
            // list the recycled instance twice once Spawn adds it again.
            owner->spawnedInstances->Remove(oldest);
        }
        if (despawnedInstances->get_Count() == 0)
            return SpawnNew(position, rotation);

        Ref<Transform> instance = despawnedInstances->get_Item(0);
        despawnedInstances->RemoveAt(0);
        // A parked instance destroyed by other code leaves no dead entry
        // behind: it would count against the limit and be reused later.
        if (!instance)
            Raise(New<MissingReferenceException>(String::NewFromUTF8(GameTexts::kMissingInstanceText)));
        spawnedInstances->Add(instance);
        LogInstanceMessage(GameTexts::kRespawnFormat, instance);
        // A reused instance gets the pose exactly as passed, so a zero position means the origin,
        // unlike in SpawnNew. It is moved while inactive, so its enable callbacks already see the
        // new pose.
        instance->set_position(position);
        instance->set_rotation(rotation);
        instance->get_gameObject()->SetActive(true);
        return instance;
    }

    Ref<Transform> PrefabPool::SpawnNew() { return SpawnNew(Vector3::get_zero(), Quaternion::get_identity()); }

    Ref<Transform> PrefabPool::SpawnNew(Vector3 position, Quaternion rotation)
    {
        // Parked and spawned instances both count against the limit. The null result is passed on
        // by SpawnPool::Spawn, which then sends no message.
        if (limitEnabled && get_TotalCount() >= limitCount)
        {
            LogPoolMessage(GameTexts::kLimitRefusedFormat);
            return nullptr;
        }
        Ref<Transform> group = owner->get_group();
        // Zero and identity stand for "not given", each on its own: position (1, 0, 0) with
        // identity rotation keeps the position but takes the group's rotation.
        if (position == Vector3::get_zero())
            position = group->get_position();
        if (rotation == Quaternion::get_identity())
            rotation = group->get_rotation();

        Ref<Transform> instance = Object::Instantiate(prefab, position, rotation);
        // The instance is in no list yet, so the count plus one is its number: the second Crate
        // becomes Crate(Clone)002. Numbers can repeat once culling has lowered the count.
        instance->set_name(Strings::Format(String::NewFromUTF8(GameTexts::kInstanceNameFormat), instance->get_name(), get_TotalCount() + 1));
        if (!owner->leaveUnparented)
            instance->set_parent(group);
        // Comes after set_parent, so the local scale ends at one whatever parenting did to it.
        if (owner->resetScale)
            instance->set_localScale(Vector3::get_one());
        if (owner->applyPoolLayer)
        {
            const int32_t layer = owner->get_gameObject()->get_layer();
            // An explicit stack walks the whole hierarchy, since setting the layer on the root
            // alone would leave its descendants on the prefab's layer.
            Ref<List<Ref<Transform>>> pending = New<TransformList>();
            pending->Add(instance);
            while (pending->get_Count() > 0)
            {
                const int32_t last = pending->get_Count() - 1;
                Ref<Transform> node = pending->get_Item(last);
                pending->RemoveAt(last);
                node->get_gameObject()->set_layer(layer);
                for (int32_t child = node->get_childCount() - 1; child >= 0; --child)
                    pending->Add(node->GetChild(child));
            }
        }
        // Appending keeps the oldest at index 0, where recycling looks for it.
        spawnedInstances->Add(instance);
        LogInstanceMessage(GameTexts::kSpawnNewFormat, instance);
        return instance;
    }

    bool PrefabPool::DespawnInstance(const Ref<Transform>& instance) { return DespawnInstance(instance, true); }

    // The instance must be out in this pool. That is not checked here, and a second call would
    // park it twice; SpawnPool::Despawn looks it up first.
    bool PrefabPool::DespawnInstance(const Ref<Transform>& instance, bool sendEventMessage)
    {
        LogInstanceMessage(GameTexts::kDespawnFormat, instance);
        spawnedInstances->Remove(instance);
        despawnedInstances->Add(instance);
        // Sent before SetActive(false), so receivers still run on an active object. Preloading
        // passes false, as its instances were never handed out.
        if (sendEventMessage)
            owner->SendOnDespawned(instance);
        instance->get_gameObject()->SetActive(false);
        // The flag allows one culling coroutine at a time. CullDespawned clears it at its end, and
        // the owner clears it when it stops its coroutines.
        if (!cullingRunning && cullEnabled && get_TotalCount() > cullThreshold)
        {
            cullingRunning = true;
            owner->StartCoroutine(CullDespawned());
        }
        return true;
    }

    void PrefabPool::AddUnpooled(const Ref<Transform>& instance, bool despawn)
    {
        // Numbered as in SpawnNew: a scene object Puff joining a pool of one becomes Puff002.
        // Neither the limit nor the culling threshold is looked at here.
        instance->set_name(Strings::Format(String::NewFromUTF8(GameTexts::kInstanceNameFormat), instance->get_name(), get_TotalCount() + 1));
        if (despawn)
        {
            instance->get_gameObject()->SetActive(false);
            despawnedInstances->Add(instance);
        }
        else
            spawnedInstances->Add(instance);
    }

    void PrefabPool::PreloadInstances()
    {
        if (!prefab)
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kNoPrefabFormat), owner->poolName, Ref<String>()));
            return;
        }
        if (limitEnabled && limitCount < preloadCount)
        {
            Debug::LogWarning(Strings::Format(String::NewFromUTF8(GameTexts::kLimitBelowPreloadFormat), owner->poolName, prefab->get_name()));
            // SpawnNew returns null at the limit. With the count lowered, the loop below stops
            // before that and never hands a null to DespawnInstance.
            preloadCount = limitCount;
        }
        if (cullEnabled && cullThreshold < preloadCount)
            Debug::LogWarning(Strings::Format(String::NewFromUTF8(GameTexts::kCullBelowPreloadFormat), owner->poolName, prefab->get_name()));
        if (!preloadOverFrames)
        {
            logSuppressed = true;
            // Counts what exists already, so a repeated call for the same pool adds only what is
            // lacking.
            while (get_TotalCount() < preloadCount)
                DespawnInstance(SpawnNew(), false);
            logSuppressed = false;
            return;
        }
        if (preloadCount < preloadFrameCount)
        {
            Debug::LogWarning(Strings::Format(String::NewFromUTF8(GameTexts::kFramesAbovePreloadFormat), owner->poolName, prefab->get_name()));
            preloadFrameCount = preloadCount;
        }
        owner->StartCoroutine(PreloadOverFrames());
    }

    Ref<IEnumerator> PrefabPool::PreloadOverFrames()
    {
        co_yield New<WaitForSeconds>(preloadDelay);
        // Worked out after the wait, because spawns in the meantime may have created instances.
        const int32_t amount = preloadCount - get_TotalCount();
        if (amount <= 0)
            co_return;
        // 7 instances in 3 groups give 2, 2 and 3, the last group taking the remainder. Every
        // instance is followed by a yield, so the work takes a frame per instance. A frame count
        // of 0 makes no group and creates nothing.
        const int32_t groupSize = preloadFrameCount == 0 ? 0 : amount / preloadFrameCount;
        const int32_t remainder = preloadFrameCount == 0 ? amount : amount % preloadFrameCount;
        logSuppressed = true;
        for (int32_t group = 0; group < preloadFrameCount; ++group)
        {
            const int32_t count = group == preloadFrameCount - 1 ? groupSize + remainder : groupSize;
            for (int32_t i = 0; i < count; ++i)
            {
                Ref<Transform> instance = SpawnNew();
                // Spawns made between two frames can use up the limit, and SpawnNew then returns
                // null.
                if (instance)
                    DespawnInstance(instance, false);
                co_yield nullptr;
            }
            if (get_TotalCount() > preloadCount)
                break;
        }
        logSuppressed = false;
    }

    Ref<IEnumerator> PrefabPool::CullDespawned()
    {
        LogPoolMessage(GameTexts::kCullStartFormat, cullDelay);
        co_yield New<WaitForSeconds>(static_cast<float>(cullDelay));
        // The total includes spawned instances, which culling leaves alone. If too few are parked,
        // the loop keeps waiting for one delay after another.
        while (get_TotalCount() > cullThreshold)
        {
            // With 14 instances, threshold 10 and 5 per pass, the pass stops after four, because
            // the total is checked before each step.
            for (int32_t step = 0; step < cullPerPass; ++step)
            {
                if (get_TotalCount() <= cullThreshold)
                    break;
                if (despawnedInstances->get_Count() == 0)
                {
                    LogPoolMessage(GameTexts::kCullWaitFormat, cullDelay);
                    break;
                }
                Ref<Transform> instance = despawnedInstances->get_Item(0);
                despawnedInstances->RemoveAt(0);
                // An entry already destroyed elsewhere is only dropped, which lowers the total as
                // well.
                if (instance)
                    Object::Destroy(instance->get_gameObject());
                LogPoolMessage(GameTexts::kCullDestroyedFormat, cullThreshold, get_TotalCount());
            }
            co_yield New<WaitForSeconds>(static_cast<float>(cullDelay));
        }
        LogPoolMessage(GameTexts::kCullDoneFormat);
        cullingRunning = false;
        co_yield nullptr;
    }

    bool PrefabPool::Contains(const Ref<Transform>& instance)
    {
        if (!prefabObject)
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPrefabDestroyedFormat), owner->poolName));
        return spawnedInstances->Contains(instance) || despawnedInstances->Contains(instance);
    }

    void PrefabPool::DestroyInstances(const Ref<TransformList>& instances)
    {
        for (Ref<Transform> instance : instances)
            if (instance)
                Object::Destroy(instance->get_gameObject());
        instances->Clear();
    }

    void PrefabPool::SelfDestruct()
    {
        // The owner's OnDestroy stops the coroutines before calling this; a preload or culling
        // pass resumed later would find no owner.
        prefab = nullptr;
        prefabObject = nullptr;
        owner = nullptr;
        DestroyInstances(despawnedInstances);
        DestroyInstances(spawnedInstances);
    }
}
