#include "Scripts/Game/Pooling/PoolingRegistration.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using TarvoEngine::AudioSource;
    using TarvoEngine::Color;
    using TarvoEngine::GameObject;
    using TarvoEngine::ParticleEmitter;
    using TarvoEngine::ParticleSystem;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        constexpr uint32_t kPoolPublic = kFieldPublic;
        constexpr uint32_t kPoolState = kFieldPrivate | kFieldNotSerialized;

        void RegisterRegistry(ScriptRegistration& r, const char* ns)
        {
            ScriptClassBuilder<PoolCreatedCallback> callback = r.Class<PoolCreatedCallback>(ns, "PoolCreatedCallback");
            callback.Parent<MulticastDelegate>();
            PoolCreatedCallback::RegisterScriptMembers(callback);
            r.Class<SpawnPoolDictionary>(ns, "SpawnPoolDictionary")
                .TARVO_FIELD(SpawnPoolDictionary, createdCallbacks, kPoolState)
                .TARVO_FIELD(SpawnPoolDictionary, poolsByName, kPoolState)
                .TARVO_METHOD(SpawnPoolDictionary, get_Item)
                .TARVO_METHOD(SpawnPoolDictionary, TryGetValue)
                .TARVO_METHOD(SpawnPoolDictionary, ContainsKey)
                .TARVO_METHOD(SpawnPoolDictionary, get_Count)
                .Method<static_cast<Ref<SpawnPool> (SpawnPoolDictionary::*)(const Ref<String>&)>(&SpawnPoolDictionary::Create)>("Create")
                .Method<static_cast<Ref<SpawnPool> (SpawnPoolDictionary::*)(const Ref<String>&, const Ref<GameObject>&)>(&SpawnPoolDictionary::Create)>("Create")
                .TARVO_METHOD(SpawnPoolDictionary, IsValidPoolName)
                .Method<static_cast<void (SpawnPoolDictionary::*)(const Ref<SpawnPool>&)>(&SpawnPoolDictionary::Add)>("Add")
                .Method<static_cast<bool (SpawnPoolDictionary::*)(const Ref<SpawnPool>&)>(&SpawnPoolDictionary::Remove)>("Remove")
                .TARVO_METHOD(SpawnPoolDictionary, AddOnCreatedCallback)
                .TARVO_METHOD(SpawnPoolDictionary, RemoveOnCreatedCallback)
                .TARVO_METHOD(SpawnPoolDictionary, Destroy)
                .TARVO_METHOD(SpawnPoolDictionary, DestroyAll)
                .TARVO_METHOD(SpawnPoolDictionary, ToString)
                .TARVO_METHOD(SpawnPoolDictionary, GetEnumerator)
                .TARVO_METHOD(SpawnPoolDictionary, get_IsReadOnly)
                .TARVO_METHOD(SpawnPoolDictionary, set_Item)
                .Method<static_cast<void (SpawnPoolDictionary::*)(const Ref<String>&, const Ref<SpawnPool>&)>(&SpawnPoolDictionary::Add)>("Add")
                .Method<static_cast<void (SpawnPoolDictionary::*)(SpawnPoolDictionary::Entry)>(&SpawnPoolDictionary::Add)>("Add")
                .Method<static_cast<bool (SpawnPoolDictionary::*)(SpawnPoolDictionary::Entry)>(&SpawnPoolDictionary::Remove)>("Remove")
                .TARVO_METHOD(SpawnPoolDictionary, Contains)
                .TARVO_METHOD(SpawnPoolDictionary, Clear)
                .TARVO_METHOD(SpawnPoolDictionary, CopyTo)
                .TARVO_METHOD(SpawnPoolDictionary, get_Keys)
                .TARVO_METHOD(SpawnPoolDictionary, get_Values);
            r.Class<PoolManager>(ns, "PoolManager")
                .TARVO_METHOD(PoolManager, get_Pools)
                .TARVO_METHOD(PoolManager, SetActive)
                .TARVO_METHOD(PoolManager, IsActiveInHierarchy);
        }

        void RegisterPrefabPools(ScriptRegistration& r, const char* ns)
        {
            // Preset prefab pools are stored in the scene data.
            r.Class<PrefabPool>(ns, "PrefabPool")
                .Serializable()
                .TARVO_FIELD(PrefabPool, prefab, kPoolPublic)
                .TARVO_FIELD(PrefabPool, prefabObject, kPoolState)
                .TARVO_FIELD(PrefabPool, preloadCount, kPoolPublic)
                .TARVO_FIELD(PrefabPool, preloadOverFrames, kPoolPublic)
                .TARVO_FIELD(PrefabPool, preloadFrameCount, kPoolPublic)
                .TARVO_FIELD(PrefabPool, preloadDelay, kPoolPublic)
                .TARVO_FIELD(PrefabPool, limitEnabled, kPoolPublic)
                .TARVO_FIELD(PrefabPool, limitCount, kPoolPublic)
                .TARVO_FIELD(PrefabPool, limitRecycleOldest, kPoolPublic)
                .TARVO_FIELD(PrefabPool, cullEnabled, kPoolPublic)
                .TARVO_FIELD(PrefabPool, cullThreshold, kPoolPublic)
                .TARVO_FIELD(PrefabPool, cullDelay, kPoolPublic)
                .TARVO_FIELD(PrefabPool, cullPerPass, kPoolPublic)
                .TARVO_FIELD(PrefabPool, logEnabled, kPoolPublic)
                .TARVO_FIELD(PrefabPool, logSuppressed, kPoolState)
                .TARVO_FIELD(PrefabPool, owner, kPoolState)
                .TARVO_FIELD(PrefabPool, cullingRunning, kPoolState)
                .TARVO_FIELD(PrefabPool, spawnedInstances, kPoolState)
                .TARVO_FIELD(PrefabPool, despawnedInstances, kPoolState)
                .Method<static_cast<void (PrefabPool::*)()>(&PrefabPool::Ctor)>("Ctor")
                .Method<static_cast<void (PrefabPool::*)(const Ref<Transform>&)>(&PrefabPool::Ctor)>("Ctor")
                .TARVO_METHOD(PrefabPool, SpawnInstance)
                .Method<static_cast<Ref<Transform> (PrefabPool::*)()>(&PrefabPool::SpawnNew)>("SpawnNew")
                .Method<static_cast<Ref<Transform> (PrefabPool::*)(Vector3, Quaternion)>(&PrefabPool::SpawnNew)>("SpawnNew")
                .Method<static_cast<bool (PrefabPool::*)(const Ref<Transform>&)>(&PrefabPool::DespawnInstance)>("DespawnInstance")
                .Method<static_cast<bool (PrefabPool::*)(const Ref<Transform>&, bool)>(&PrefabPool::DespawnInstance)>("DespawnInstance")
                .TARVO_METHOD(PrefabPool, AddUnpooled)
                .TARVO_METHOD(PrefabPool, PreloadInstances)
                .TARVO_METHOD(PrefabPool, PreloadOverFrames)
                .TARVO_METHOD(PrefabPool, CullDespawned)
                .TARVO_METHOD(PrefabPool, Contains)
                .TARVO_METHOD(PrefabPool, SelfDestruct)
                .TARVO_METHOD(PrefabPool, get_TotalCount)
                .TARVO_METHOD(PrefabPool, get_LogMessages)
                .TARVO_METHOD(PrefabPool, get_spawned)
                .TARVO_METHOD(PrefabPool, get_despawned);
            r.Class<PrefabDictionary>(ns, "PrefabDictionary")
                .TARVO_FIELD(PrefabDictionary, prefabs, kPoolState)
                .TARVO_METHOD(PrefabDictionary, get_Item)
                .TARVO_METHOD(PrefabDictionary, get_Count)
                .TARVO_METHOD(PrefabDictionary, ContainsKey)
                .TARVO_METHOD(PrefabDictionary, TryGetValue)
                .TARVO_METHOD(PrefabDictionary, get_IsReadOnly)
                .TARVO_METHOD(PrefabDictionary, ToString)
                .TARVO_METHOD(PrefabDictionary, GetEnumerator)
                .TARVO_METHOD(PrefabDictionary, get_Keys)
                .TARVO_METHOD(PrefabDictionary, get_Values)
                .TARVO_METHOD(PrefabDictionary, CopyTo)
                .TARVO_METHOD(PrefabDictionary, Add)
                .TARVO_METHOD(PrefabDictionary, Remove)
                .TARVO_METHOD(PrefabDictionary, Clear)
                .TARVO_METHOD(PrefabDictionary, AddPrefab)
                .TARVO_METHOD(PrefabDictionary, RemovePrefab)
                .TARVO_METHOD(PrefabDictionary, ClearPrefabs);
        }

        typedef Ref<Transform> SpawnResult;

        void RegisterSpawnPool(ScriptRegistration& r, const char* ns)
        {
            r.Class<SpawnPool>(ns, "SpawnPool")
                .TARVO_FIELD(SpawnPool, poolName, kPoolPublic)
                .TARVO_FIELD(SpawnPool, resetScale, kPoolPublic)
                .TARVO_FIELD(SpawnPool, applyPoolLayer, kPoolPublic)
                .TARVO_FIELD(SpawnPool, leaveUnparented, kPoolPublic)
                .Field("persistAcrossScenes", &SpawnPool::m_PersistAcrossScenes, kPoolPublic)
                .TARVO_FIELD(SpawnPool, logEnabled, kPoolPublic)
                .TARVO_FIELD(SpawnPool, presetPrefabPools, kPoolPublic)
                .TARVO_FIELD(SpawnPool, particleWaitLimit, kPoolPublic)
                .Field("group", &SpawnPool::m_Group, kPoolState)
                .TARVO_FIELD(SpawnPool, prefabsByName, kPoolState)
                .TARVO_FIELD(SpawnPool, prefabPools, kPoolState)
                .TARVO_FIELD(SpawnPool, spawnedInstances, kPoolState)
                .MessageMethods()
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<Transform>&, Vector3, Quaternion, const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<Transform>&, Vector3, Quaternion)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<Transform>&, const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<GameObject>&, Vector3, Quaternion, const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<GameObject>&, Vector3, Quaternion)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<GameObject>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<GameObject>&, const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<String>&, Vector3, Quaternion, const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<String>&, Vector3, Quaternion)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<String>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<SpawnResult (SpawnPool::*)(const Ref<String>&, const Ref<Transform>&)>(&SpawnPool::Spawn)>("Spawn")
                .Method<static_cast<Ref<AudioSource> (SpawnPool::*)(const Ref<AudioSource>&, Vector3, Quaternion, const Ref<Transform>&)>(&SpawnPool::SpawnAudio)>("SpawnAudio")
                .Method<static_cast<Ref<AudioSource> (SpawnPool::*)(const Ref<AudioSource>&, Vector3, Quaternion)>(&SpawnPool::SpawnAudio)>("SpawnAudio")
                .Method<static_cast<Ref<AudioSource> (SpawnPool::*)(const Ref<AudioSource>&)>(&SpawnPool::SpawnAudio)>("SpawnAudio")
                .Method<static_cast<Ref<AudioSource> (SpawnPool::*)(const Ref<AudioSource>&, const Ref<Transform>&)>(&SpawnPool::SpawnAudio)>("SpawnAudio")
                .Method<static_cast<Ref<ParticleSystem> (SpawnPool::*)(const Ref<ParticleSystem>&, Vector3, Quaternion, const Ref<Transform>&)>(&SpawnPool::SpawnParticleSystem)>("SpawnParticleSystem")
                .Method<static_cast<Ref<ParticleSystem> (SpawnPool::*)(const Ref<ParticleSystem>&, Vector3, Quaternion)>(&SpawnPool::SpawnParticleSystem)>("SpawnParticleSystem")
                .Method<static_cast<Ref<ParticleEmitter> (SpawnPool::*)(const Ref<ParticleEmitter>&, Vector3, Quaternion)>(&SpawnPool::SpawnParticleEmitter)>("SpawnParticleEmitter")
                .Method<static_cast<Ref<ParticleEmitter> (SpawnPool::*)(const Ref<ParticleEmitter>&, Vector3, Quaternion, const Ref<String>&, Color)>(&SpawnPool::SpawnParticleEmitter)>("SpawnParticleEmitter")
                .TARVO_METHOD(SpawnPool, ListenForAudioStop)
                .TARVO_METHOD(SpawnPool, ListenForEmitterEnd)
                .TARVO_METHOD(SpawnPool, ListenForParticlesEnd)
                .Method<static_cast<void (SpawnPool::*)(const Ref<Transform>&)>(&SpawnPool::Despawn)>("Despawn")
                .Method<static_cast<void (SpawnPool::*)(const Ref<Transform>&, const Ref<Transform>&)>(&SpawnPool::Despawn)>("Despawn")
                .Method<static_cast<void (SpawnPool::*)(const Ref<Transform>&, float)>(&SpawnPool::DespawnAfter)>("DespawnAfter")
                .Method<static_cast<void (SpawnPool::*)(const Ref<Transform>&, float, const Ref<Transform>&)>(&SpawnPool::DespawnAfter)>("DespawnAfter")
                .TARVO_METHOD(SpawnPool, DespawnAfterCoroutine)
                .TARVO_METHOD(SpawnPool, DespawnAll)
                .TARVO_METHOD(SpawnPool, IsSpawned)
                .TARVO_METHOD(SpawnPool, CreatePrefabPool)
                .Method<static_cast<Ref<PrefabPool> (SpawnPool::*)(const Ref<Transform>&)>(&SpawnPool::GetPrefabPool)>("GetPrefabPool")
                .Method<static_cast<Ref<PrefabPool> (SpawnPool::*)(const Ref<GameObject>&)>(&SpawnPool::GetPrefabPool)>("GetPrefabPool")
                .Method<static_cast<Ref<Transform> (SpawnPool::*)(const Ref<Transform>&)>(&SpawnPool::GetPrefab)>("GetPrefab")
                .Method<static_cast<Ref<GameObject> (SpawnPool::*)(const Ref<GameObject>&)>(&SpawnPool::GetPrefab)>("GetPrefab")
                .TARVO_METHOD(SpawnPool, AddInstance)
                .TARVO_METHOD(SpawnPool, get_group)
                .TARVO_METHOD(SpawnPool, set_group)
                .TARVO_METHOD(SpawnPool, get_persistAcrossScenes)
                .TARVO_METHOD(SpawnPool, set_persistAcrossScenes)
                .TARVO_METHOD(SpawnPool, get_Item)
                .TARVO_METHOD(SpawnPool, get_Count)
                .TARVO_METHOD(SpawnPool, CopyTo)
                .TARVO_METHOD(SpawnPool, GetEnumerator)
                .TARVO_METHOD(SpawnPool, ToString)
                .TARVO_METHOD(SpawnPool, set_Item)
                .TARVO_METHOD(SpawnPool, Add)
                .TARVO_METHOD(SpawnPool, Insert)
                .TARVO_METHOD(SpawnPool, Remove)
                .TARVO_METHOD(SpawnPool, RemoveAt)
                .TARVO_METHOD(SpawnPool, Clear)
                .TARVO_METHOD(SpawnPool, IndexOf)
                .TARVO_METHOD(SpawnPool, Contains)
                .TARVO_METHOD(SpawnPool, get_IsReadOnly);
            r.Class<PreRuntimePoolItem>(ns, "PreRuntimePoolItem")
                .TARVO_FIELD(PreRuntimePoolItem, poolName, kPoolPublic)
                .TARVO_FIELD(PreRuntimePoolItem, prefabName, kPoolPublic)
                .TARVO_FIELD(PreRuntimePoolItem, despawnOnStart, kPoolPublic)
                .TARVO_FIELD(PreRuntimePoolItem, leaveUnparented, kPoolPublic)
                .MessageMethods();
        }
    }

    void RegisterPooling(ScriptRegistration& r)
    {
        RegisterRegistry(r, GameTexts::kGameNamespace);
        RegisterPrefabPools(r, GameTexts::kGameNamespace);
        RegisterSpawnPool(r, GameTexts::kGameNamespace);
    }
}
