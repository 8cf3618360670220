#pragma once
// "TarvoGame.SpawnPool": the front of one named pool. It keeps one
// PrefabPool per prefab (compared by game object), registers itself in
// PoolManager.Pools when it wakes and hands instances out and back,
// telling them with the "OnSpawned" and "OnDespawned" broadcasts. Its
// delayed despawns, preloading and culling are coroutines on this
// component, so deactivating or destroying it ends them.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class AudioSource;
    class ParticleEmitter;
    class ParticleSystem;
    struct Color;
}

namespace TarvoGame
{
    class PrefabDictionary;
    class PrefabPool;

    class SpawnPool : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SpawnPool, TarvoEngine::MonoBehaviour, "SpawnPool", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Awake();
        void OnDestroy();
        void OnDisable();

        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::Transform>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::Transform>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::Transform>& prefab);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::Transform>& prefab, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::GameObject>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::GameObject>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::GameObject>& prefab);
        Ref<TarvoEngine::Transform> Spawn(const Ref<TarvoEngine::GameObject>& prefab, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::Transform> Spawn(const Ref<String>& prefabName, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::Transform> Spawn(const Ref<String>& prefabName, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        Ref<TarvoEngine::Transform> Spawn(const Ref<String>& prefabName);
        Ref<TarvoEngine::Transform> Spawn(const Ref<String>& prefabName, const Ref<TarvoEngine::Transform>& parent);

        // The effect forms: each spawns the component's object, starts the
        // effect on the instance's component and a coroutine that despawns
        // the instance when the effect has ended. None, starting nothing,
        // when the spawn is refused.
        Ref<TarvoEngine::AudioSource> SpawnAudio(const Ref<TarvoEngine::AudioSource>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::AudioSource> SpawnAudio(const Ref<TarvoEngine::AudioSource>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        Ref<TarvoEngine::AudioSource> SpawnAudio(const Ref<TarvoEngine::AudioSource>& prefab);
        Ref<TarvoEngine::AudioSource> SpawnAudio(const Ref<TarvoEngine::AudioSource>& prefab, const Ref<TarvoEngine::Transform>& parent);
        // Playback is left to the caller.
        Ref<TarvoEngine::ParticleSystem> SpawnParticleSystem(const Ref<TarvoEngine::ParticleSystem>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<TarvoEngine::Transform>& parent);
        Ref<TarvoEngine::ParticleSystem> SpawnParticleSystem(const Ref<TarvoEngine::ParticleSystem>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        Ref<TarvoEngine::ParticleEmitter> SpawnParticleEmitter(const Ref<TarvoEngine::ParticleEmitter>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        // Sets the colour property on the material of the instance's renderer before emission starts.
        Ref<TarvoEngine::ParticleEmitter> SpawnParticleEmitter(const Ref<TarvoEngine::ParticleEmitter>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<String>& colorPropertyName, TarvoEngine::Color color);
        Ref<IEnumerator> ListenForAudioStop(Ref<TarvoEngine::AudioSource> source);
        Ref<IEnumerator> ListenForEmitterEnd(Ref<TarvoEngine::ParticleEmitter> emitter);
        Ref<IEnumerator> ListenForParticlesEnd(Ref<TarvoEngine::ParticleSystem> system);

        void Despawn(const Ref<TarvoEngine::Transform>& instance);
        void Despawn(const Ref<TarvoEngine::Transform>& instance, const Ref<TarvoEngine::Transform>& parent);
        void DespawnAfter(const Ref<TarvoEngine::Transform>& instance, float seconds);
        void DespawnAfter(const Ref<TarvoEngine::Transform>& instance, float seconds, const Ref<TarvoEngine::Transform>& parent);
        Ref<IEnumerator> DespawnAfterCoroutine(Ref<TarvoEngine::Transform> instance, float seconds, bool useParent, Ref<TarvoEngine::Transform> parent);
        void DespawnAll();
        bool IsSpawned(const Ref<TarvoEngine::Transform>& instance);

        void CreatePrefabPool(const Ref<PrefabPool>& prefabPool);
        Ref<PrefabPool> GetPrefabPool(const Ref<TarvoEngine::Transform>& prefab);
        Ref<PrefabPool> GetPrefabPool(const Ref<TarvoEngine::GameObject>& prefab);
        Ref<TarvoEngine::Transform> GetPrefab(const Ref<TarvoEngine::Transform>& instance);
        Ref<TarvoEngine::GameObject> GetPrefab(const Ref<TarvoEngine::GameObject>& instance);
        void AddInstance(const Ref<TarvoEngine::Transform>& instance, const Ref<String>& prefabName, bool despawn, bool parent);

        Ref<TarvoEngine::Transform> get_group() { return m_Group; }
        void set_group(const Ref<TarvoEngine::Transform>& value) { m_Group = value; }
        bool get_persistAcrossScenes() { return m_PersistAcrossScenes; }
        void set_persistAcrossScenes(bool value);

        Ref<TarvoEngine::Transform> get_Item(int32_t index);
        int32_t get_Count();
        void CopyTo(const Ref<Array<Ref<TarvoEngine::Transform>>>& array, int32_t arrayIndex);
        // Reads the count anew at each step.
        Ref<IEnumerator> GetEnumerator();
        Ref<String> ToString();
        // The changing and searching members of a list: NotImplementedException
        // (IsSpawned is the membership test).
        void set_Item(int32_t index, const Ref<TarvoEngine::Transform>& value);
        void Add(const Ref<TarvoEngine::Transform>& item);
        void Insert(int32_t index, const Ref<TarvoEngine::Transform>& item);
        bool Remove(const Ref<TarvoEngine::Transform>& item);
        void RemoveAt(int32_t index);
        void Clear();
        int32_t IndexOf(const Ref<TarvoEngine::Transform>& item);
        bool Contains(const Ref<TarvoEngine::Transform>& item);
        bool get_IsReadOnly();

        // Broadcast "OnSpawned" / "OnDespawned" to the instance and its
        // descendants with this pool; no receiver is needed.
        void SendOnSpawned(const Ref<TarvoEngine::Transform>& instance);
        void SendOnDespawned(const Ref<TarvoEngine::Transform>& instance);
        // The pool's name, for log lines.
        Ref<String> get_poolName() { return poolName; }

        Ref<String> poolName;
        bool resetScale = false;
        bool applyPoolLayer = false;
        bool leaveUnparented = false;
        bool m_PersistAcrossScenes = false;
        bool logEnabled = false;
        Ref<List<Ref<PrefabPool>>> presetPrefabPools;
        float particleWaitLimit = 300;
        Ref<TarvoEngine::Transform> m_Group;
        Ref<PrefabDictionary> prefabsByName;
        Ref<List<Ref<PrefabPool>>> prefabPools;
        Ref<List<Ref<TarvoEngine::Transform>>> spawnedInstances;

    private:
        template<class... Args>
        void LogIfEnabled(const char* format, const Args&... args);
        void EndPrefabPoolCoroutines();
        Ref<TarvoEngine::ParticleEmitter> SpawnEmitterInstance(const Ref<TarvoEngine::ParticleEmitter>& prefab, TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation, const Ref<String>& colorPropertyName, const TarvoEngine::Color* color);
        void WarnPastParticleWaitLimit(float waited);
    };

    // "TarvoGame.PreRuntimePoolItem": hands an object placed in a scene to
    // a preset prefab pool (matched by prefab name) when it starts.
    class PreRuntimePoolItem : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PreRuntimePoolItem, TarvoEngine::MonoBehaviour, "PreRuntimePoolItem", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Start();

        Ref<String> poolName;
        Ref<String> prefabName;
        bool despawnOnStart = true;
        bool leaveUnparented = false;
    };
}
