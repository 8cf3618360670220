/*
 * Hands out and takes back instances of many prefabs, passing each request to the prefab pool
 * whose prefab matches and making one on the first spawn of an unknown prefab. Awake turns the
 * presets into prefab pools and registers the pool with PoolManager; OnDestroy undoes both. A
 * spawned instance stands in two lists, the prefab pool's and the one here, and the two must
 * change together. Preloading over frames, culling and delayed despawns run as coroutines on this
 * component, so disabling it ends them. PreRuntimePoolItem hands a scene object to a pool found by
 * name.
 */
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Player/Instantiation/CloneObject.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/PrefabPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TarvoEngine::Transform;
    typedef List<Ref<Transform>> SpawnedList;

    void SpawnPool::Ctor()
    {
        poolName = String::NewFromUTF8("");
        presetPrefabPools = New<List<Ref<PrefabPool>>>();
        prefabsByName = New<PrefabDictionary>();
        prefabPools = New<List<Ref<PrefabPool>>>();
        spawnedInstances = New<SpawnedList>();
    }

    // The pool's name is the format's first argument, so args start at the second.
    template<class... Args>
    void SpawnPool::LogIfEnabled(const char* format, const Args&... args)
    {
        if (logEnabled)
            Debug::Log(Strings::Format(String::NewFromUTF8(format), poolName, args...));
    }

    void SpawnPool::Awake()
    {
        if (m_PersistAcrossScenes)
            Object::DontDestroyOnLoad(get_gameObject());
        // Set before the presets are handled, because preloading places and parents its instances
        // by the pool's group.
        m_Group = get_transform();
        // A name that was set wins. Otherwise the object's name is used without the pool and clone
        // suffixes, so a pool cloned from a prefab registers under the plain name.
        if (Strings::IsNullOrEmpty(poolName))
        {
            Ref<String> empty = String::NewFromUTF8("");
            Ref<String> name = Strings::Replace(m_Group->get_name(), String::NewFromUTF8(GameTexts::kPoolSuffix), empty);
            poolName = Strings::Replace(name, String::NewFromUTF8(kCloneNameSuffix), empty);
        }
        LogIfEnabled(GameTexts::kPoolSetUpFormat);
        for (Ref<PrefabPool> preset : presetPrefabPools)
        {
            if (!preset->prefab)
            {
                Debug::LogWarning(Strings::Format(String::NewFromUTF8(GameTexts::kPresetWithoutPrefabFormat), poolName));
                continue;
            }
            // Has to come first: CreatePrefabPool compares prefabObject with the existing pools,
            // and preloading fills the lists made here.
            preset->CompletePreset();
            CreatePrefabPool(preset);
        }
        // Registered last, so whoever finds the pool by name gets it with its presets already in
        // place.
        PoolManager::get_Pools()->Add(RefTo(this));
    }

    void SpawnPool::EndPrefabPoolCoroutines()
    {
        // Ends delayed despawns and unfinished preloads along with culling.
        StopAllCoroutines();
        // Culling stopped here never finishes, so its flag would stay set
        // and the prefab pool would never cull again.
        for (Ref<PrefabPool> prefabPool : prefabPools)
            prefabPool->cullingRunning = false;
    }

    void SpawnPool::OnDisable() { EndPrefabPoolCoroutines(); }

    void SpawnPool::OnDestroy()
    {
        LogIfEnabled(GameTexts::kPoolDestroyingFormat);
        // Leaves the registry first, so no lookup by name finds a pool that is being taken apart.
        PoolManager::get_Pools()->Remove(RefTo(this));
        // Must precede SelfDestruct, which takes away the owner and prefab that a running preload
        // or culling coroutine uses.
        EndPrefabPoolCoroutines();
        spawnedInstances->Clear();
        for (Ref<PrefabPool> prefabPool : prefabPools)
            prefabPool->SelfDestruct();
        prefabPools->Clear();
        prefabsByName->ClearPrefabs();
    }

    // Does nothing if another prefab pool already serves the same prefab; the one passed in then
    // gets no owner. Passing a pool that is already listed is allowed: it is not added twice, and
    // its preload runs again.
    void SpawnPool::CreatePrefabPool(const Ref<PrefabPool>& prefabPool)
    {
        Ref<PrefabPool> existing = GetPrefabPool(prefabPool->prefabObject);
        if (existing && existing.GetObject() != prefabPool.GetObject())
            return;
        // PreloadInstances, called below, needs the owner for the group and for starting its
        // coroutine.
        prefabPool->owner = RefTo(this);
        if (!prefabPools->Contains(prefabPool))
            prefabPools->Add(prefabPool);
        prefabsByName->AddPrefab(prefabPool->prefab->get_name(), prefabPool->prefab);
        LogIfEnabled(GameTexts::kPreloadingFormat, prefabPool->preloadCount, prefabPool->prefab->get_name());
        prefabPool->PreloadInstances();
    }

    Ref<Transform> SpawnPool::Spawn(const Ref<Transform>& prefab, Vector3 position, Quaternion rotation, const Ref<Transform>& parent)
    {
        Ref<GameObject> prefabObject = prefab->get_gameObject();
        Ref<Transform> instance;
        for (Ref<PrefabPool> prefabPool : prefabPools)
        {
            // Compares the objects themselves, so two prefabs of the same name get separate pools.
            if (prefabPool->prefabObject.GetObject() != prefabObject.GetObject())
                continue;
            instance = prefabPool->SpawnInstance(position, rotation);
            if (!instance)
                return nullptr;
            // A reused instance may still hang under the parent of its last spawn. Without a new
            // parent it goes back to the group, unless the pool leaves its instances unparented.
            if (parent)
                instance->set_parent(parent);
            else if (!leaveUnparented && instance->get_parent().GetObject() != m_Group.GetObject())
                instance->set_parent(m_Group);
            spawnedInstances->Add(instance);
            // Sent last, so receivers see the final parent and IsSpawned already returns true for
            // the instance.
            SendOnSpawned(instance);
            return instance;
        }
        // The first spawn of this prefab gets a pool with default settings. Its preload count of 1
        // parks an instance at once, and SpawnInstance then reuses that one, so the pose is
        // applied exactly as passed.
        Ref<PrefabPool> created = New<PrefabPool>(prefab);
        CreatePrefabPool(created);
        instance = created->SpawnInstance(position, rotation);
        if (!instance)
            return nullptr;
        instance->set_parent(parent ? parent : m_Group);
        spawnedInstances->Add(instance);
        SendOnSpawned(instance);
        return instance;
    }

    // The overloads from here on end in the version above, after filling in defaults or resolving
    // the prefab.
    Ref<Transform> SpawnPool::Spawn(const Ref<Transform>& prefab, Vector3 position, Quaternion rotation) { return Spawn(prefab, position, rotation, nullptr); }
    // The defaults mean different things later: a newly created instance takes the group's pose, a
    // reused one goes to the origin.
    Ref<Transform> SpawnPool::Spawn(const Ref<Transform>& prefab) { return Spawn(prefab, Vector3::get_zero(), Quaternion::get_identity(), nullptr); }
    Ref<Transform> SpawnPool::Spawn(const Ref<Transform>& prefab, const Ref<Transform>& parent) { return Spawn(prefab, Vector3::get_zero(), Quaternion::get_identity(), parent); }
    Ref<Transform> SpawnPool::Spawn(const Ref<GameObject>& prefab, Vector3 position, Quaternion rotation, const Ref<Transform>& parent) { return Spawn(prefab->get_transform(), position, rotation, parent); }
    Ref<Transform> SpawnPool::Spawn(const Ref<GameObject>& prefab, Vector3 position, Quaternion rotation) { return Spawn(prefab->get_transform(), position, rotation, nullptr); }
    Ref<Transform> SpawnPool::Spawn(const Ref<GameObject>& prefab) { return Spawn(prefab->get_transform()); }
    Ref<Transform> SpawnPool::Spawn(const Ref<GameObject>& prefab, const Ref<Transform>& parent) { return Spawn(prefab->get_transform(), parent); }
    Ref<Transform> SpawnPool::Spawn(const Ref<String>& prefabName, Vector3 position, Quaternion rotation, const Ref<Transform>& parent) { return Spawn(prefabsByName->get_Item(prefabName), position, rotation, parent); }
    Ref<Transform> SpawnPool::Spawn(const Ref<String>& prefabName, Vector3 position, Quaternion rotation) { return Spawn(prefabsByName->get_Item(prefabName), position, rotation, nullptr); }
    Ref<Transform> SpawnPool::Spawn(const Ref<String>& prefabName) { return Spawn(prefabsByName->get_Item(prefabName)); }
    Ref<Transform> SpawnPool::Spawn(const Ref<String>& prefabName, const Ref<Transform>& parent) { return Spawn(prefabsByName->get_Item(prefabName), parent); }

    namespace
    {
        // The message names are made once: every spawn and despawn sends one.
        Ref<String> PoolMessageName(StaticRef<String>& cached, const char* message)
        {
            if (!cached)
                cached = String::NewFromUTF8(message);
            return cached.Get();
        }
    }

    void SpawnPool::SendOnSpawned(const Ref<Transform>& instance)
    {
        // Each message needs its own cache; a shared one would send whichever name was stored
        // first for both.
        static StaticRef<String> s_Name;
        // Reaches the instance and its children. DontRequireReceiver lets a prefab without a
        // handler pass without an error.
        instance->BroadcastMessage(PoolMessageName(s_Name, GameTexts::kSpawnedMessage), RefTo(this), SendMessageOptions::DontRequireReceiver);
    }

    void SpawnPool::SendOnDespawned(const Ref<Transform>& instance)
    {
        static StaticRef<String> s_Name;
        instance->BroadcastMessage(PoolMessageName(s_Name, GameTexts::kDespawnedMessage), RefTo(this), SendMessageOptions::DontRequireReceiver);
    }

    // Finds the prefab pool by searching the lists of each in turn. An instance that is already
    // parked or unknown is logged as an error and no list changes.
    void SpawnPool::Despawn(const Ref<Transform>& instance)
    {
        for (Ref<PrefabPool> prefabPool : prefabPools)
        {
            if (prefabPool->spawnedInstances->Contains(instance))
            {
                prefabPool->DespawnInstance(instance, true);
                // Removed after DespawnInstance has sent its message, so an OnDespawned receiver
                // still gets true from IsSpawned.
                spawnedInstances->Remove(instance);
                return;
            }
            if (prefabPool->despawnedInstances->Contains(instance))
            {
                Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kDespawnedAlreadyFormat), poolName, instance->get_name()));
                return;
            }
        }
        Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kNotInPoolFormat), poolName, instance->get_name()));
    }

    void SpawnPool::Despawn(const Ref<Transform>& instance, const Ref<Transform>& parent)
    {
        // The parent changes even if the despawn then only logs an error. Parking does no
        // parenting of its own, so the instance stays under this parent until it is spawned again.
        instance->set_parent(parent);
        Despawn(instance);
    }

    // The flag tells "no parent given" from a null parent, which the overload below passes on to
    // set_parent.
    void SpawnPool::DespawnAfter(const Ref<Transform>& instance, float seconds) { StartCoroutine(DespawnAfterCoroutine(instance, seconds, false, nullptr)); }
    void SpawnPool::DespawnAfter(const Ref<Transform>& instance, float seconds, const Ref<Transform>& parent) { StartCoroutine(DespawnAfterCoroutine(instance, seconds, true, parent)); }

    // The references are taken by value because the coroutine outlives the call that made it.
    Ref<IEnumerator> SpawnPool::DespawnAfterCoroutine(Ref<Transform> instance, float seconds, bool useParent, Ref<Transform> parent)
    {
        Ref<GameObject> instanceObject = instance->get_gameObject();
        // A time of 0 or less despawns without waiting a frame. With 0.3 s and frames of 0.125 s
        // the rest goes 0.175, 0.05, -0.075, so the despawn comes in the third frame.
        while (seconds > 0)
        {
            co_yield nullptr;
            // An instance switched off during the wait, for example by another despawn, needs no
            // despawn here; going on would log an error for a parked one.
            if (!instanceObject->get_activeInHierarchy())
                co_return;
            seconds -= Time::get_deltaTime();
        }
        if (useParent)
            Despawn(instance, parent);
        else
            Despawn(instance);
    }

    void SpawnPool::DespawnAll()
    {
        // Loops over a copy, because each Despawn removes an entry from spawnedInstances.
        for (Ref<Transform> instance : CopyPoolList(spawnedInstances))
            Despawn(instance);
    }

    bool SpawnPool::IsSpawned(const Ref<Transform>& instance) { return spawnedInstances->Contains(instance); }

    Ref<PrefabPool> SpawnPool::GetPrefabPool(const Ref<Transform>& prefab) { return GetPrefabPool(prefab->get_gameObject()); }

    Ref<PrefabPool> SpawnPool::GetPrefabPool(const Ref<GameObject>& prefab)
    {
        for (Ref<PrefabPool> prefabPool : prefabPools)
        {
            // A pool whose prefab is gone is reported on each lookup that passes it and then
            // skipped, so later pools can still match.
            if (!prefabPool->prefabObject)
            {
                Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPrefabDestroyedFormat), poolName));
                continue;
            }
            if (prefabPool->prefabObject.GetObject() == prefab.GetObject())
                return prefabPool;
        }
        return nullptr;
    }

    // Contains looks at parked instances too, so the prefab is found whether or not the instance
    // is out.
    Ref<Transform> SpawnPool::GetPrefab(const Ref<Transform>& instance)
    {
        for (Ref<PrefabPool> prefabPool : prefabPools)
            if (prefabPool->Contains(instance))
                return prefabPool->prefab;
        return nullptr;
    }

    Ref<GameObject> SpawnPool::GetPrefab(const Ref<GameObject>& instance)
    {
        Ref<Transform> prefab = GetPrefab(instance->get_transform());
        return prefab ? prefab->get_gameObject() : Ref<GameObject>();
    }

    void SpawnPool::AddInstance(const Ref<Transform>& instance, const Ref<String>& prefabName, bool despawn, bool parent)
    {
        for (Ref<PrefabPool> prefabPool : prefabPools)
        {
            if (!prefabPool->prefabObject)
            {
                Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPrefabDestroyedFormat), poolName));
                return;
            }
            // Matches by the prefab object's current name, so among prefabs of equal name the
            // first pool in the list takes the instance.
            if (!Strings::Equals(prefabPool->prefabObject->get_name(), prefabName))
                continue;
            prefabPool->AddUnpooled(instance, despawn);
            LogIfEnabled(GameTexts::kAddInstanceFormat, instance->get_name());
            if (parent)
                instance->set_parent(m_Group);
            // A parked instance belongs in the prefab pool's list alone. One that stays out is
            // listed here as well, but gets no OnSpawned message.
            if (!despawn)
                spawnedInstances->Add(instance);
            return;
        }
        Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kNoPrefabPoolNamedFormat), poolName, prefabName));
    }

    void SpawnPool::set_persistAcrossScenes(bool value)
    {
        m_PersistAcrossScenes = value;
        // Before Awake there is no group yet, so the value is only stored and Awake acts on it.
        if (m_Group)
            Object::DontDestroyOnLoad(m_Group->get_gameObject());
    }

    Ref<Transform> SpawnPool::get_Item(int32_t index) { return spawnedInstances->get_Item(index); }
    int32_t SpawnPool::get_Count() { return spawnedInstances->get_Count(); }
    void SpawnPool::CopyTo(const Ref<Array<Ref<Transform>>>& array, int32_t arrayIndex)
    {
        const int32_t count = spawnedInstances->get_Count();
        // Added in 64 bits, since index 2147483647 plus one instance would overflow int32_t. The
        // check comes before the loop, so an array that is too short is left unchanged.
        if (arrayIndex < 0 || static_cast<int64_t>(arrayIndex) + count > array->GetLength())
            CollectionErrors::RaiseOutOfRange("arrayIndex");
        for (int32_t i = 0; i < count; ++i)
            array->Set(arrayIndex + i, spawnedInstances->get_Item(i));
    }

    Ref<IEnumerator> SpawnPool::GetEnumerator()
    {
        // Reads the count anew at each step, so the list may shrink while it is enumerated.
        // Removing the current entry moves the next one into its place, and the loop passes over
        // it; DespawnAll uses a copy instead.
        for (int32_t i = 0; i < spawnedInstances->get_Count(); ++i)
            co_yield spawnedInstances->get_Item(i);
    }

    Ref<String> SpawnPool::ToString()
    {
        Ref<List<Ref<String>>> names = New<List<Ref<String>>>();
        for (Ref<Transform> instance : spawnedInstances)
            names->Add(instance->get_name());
        return Strings::Join(String::NewFromUTF8(GameTexts::kPoolListSeparator), names->ToArray());
    }

    // The members from here to get_IsReadOnly raise NotImplementedException, the queries IndexOf
    // and Contains included. IsSpawned answers whether an instance is out.
    void SpawnPool::set_Item(int32_t, const Ref<Transform>&) { RaisePoolReadOnly(); }
    void SpawnPool::Add(const Ref<Transform>&) { RaisePoolReadOnly(); }
    void SpawnPool::Insert(int32_t, const Ref<Transform>&) { RaisePoolReadOnly(); }
    bool SpawnPool::Remove(const Ref<Transform>&) { RaisePoolReadOnly(); }
    void SpawnPool::RemoveAt(int32_t) { RaisePoolReadOnly(); }
    void SpawnPool::Clear() { RaisePoolReadOnly(); }
    int32_t SpawnPool::IndexOf(const Ref<Transform>&) { RaisePoolReadOnly(); }
    bool SpawnPool::Contains(const Ref<Transform>&) { RaisePoolReadOnly(); }
    bool SpawnPool::get_IsReadOnly() { RaisePoolReadOnly(); }

    void PreRuntimePoolItem::Ctor()
    {
        poolName = String::NewFromUTF8("");
        prefabName = String::NewFromUTF8("");
    }

    // Runs in Start because pools register in Awake, which comes earlier for objects loaded with
    // the same scene.
    void PreRuntimePoolItem::Start()
    {
        Ref<SpawnPool> pool;
        if (!PoolManager::get_Pools()->TryGetValue(poolName, pool))
        {
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kPreRuntimeNoPoolFormat), get_gameObject()->get_name(), poolName));
            return;
        }
        // AddInstance asks whether to parent, the field whether not to, hence the negation.
        pool->AddInstance(get_transform(), prefabName, despawnOnStart, !leaveUnparented);
    }
}
