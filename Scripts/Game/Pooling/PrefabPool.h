#pragma once
// "TarvoGame.PrefabPool": the instances of one prefab inside one spawn pool,
// those out in the game (oldest first) and the parked ones (longest parked
// first). It reuses, creates or refuses on spawn, preloads at once or over
// frames, and culls parked instances above a threshold. Its coroutines run
// on the owner pool.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoGame
{
    class SpawnPool;

    // A new list with the same entries.
    Ref<List<Ref<TarvoEngine::Transform>>> CopyPoolList(const Ref<List<Ref<TarvoEngine::Transform>>>& source);

    class PrefabPool : public ScriptObject
    {
        TARVO_CLASS_NAMED(PrefabPool, ScriptObject, "PrefabPool", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Ctor(const Ref<TarvoEngine::Transform>& prefabTransform);
        // A preset from scene data: its prefab object and fresh lists.
        void CompletePreset();

        Ref<TarvoEngine::Transform> SpawnInstance(TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        Ref<TarvoEngine::Transform> SpawnNew();
        Ref<TarvoEngine::Transform> SpawnNew(TarvoEngine::Vector3 position, TarvoEngine::Quaternion rotation);
        bool DespawnInstance(const Ref<TarvoEngine::Transform>& instance);
        bool DespawnInstance(const Ref<TarvoEngine::Transform>& instance, bool sendEventMessage);
        void AddUnpooled(const Ref<TarvoEngine::Transform>& instance, bool despawn);
        void PreloadInstances();
        Ref<IEnumerator> PreloadOverFrames();
        Ref<IEnumerator> CullDespawned();
        bool Contains(const Ref<TarvoEngine::Transform>& instance);
        void SelfDestruct();

        int32_t get_TotalCount();
        bool get_LogMessages();
        Ref<List<Ref<TarvoEngine::Transform>>> get_spawned();
        Ref<List<Ref<TarvoEngine::Transform>>> get_despawned();

        Ref<TarvoEngine::Transform> prefab;
        Ref<TarvoEngine::GameObject> prefabObject;
        int32_t preloadCount = 1;
        bool preloadOverFrames = false;
        int32_t preloadFrameCount = 2;
        float preloadDelay = 0;
        bool limitEnabled = false;
        int32_t limitCount = 100;
        bool limitRecycleOldest = false;
        bool cullEnabled = false;
        int32_t cullThreshold = 50;
        int32_t cullDelay = 60;
        int32_t cullPerPass = 5;
        bool logEnabled = false;
        bool logSuppressed = false;
        Ref<SpawnPool> owner;
        bool cullingRunning = false;
        Ref<List<Ref<TarvoEngine::Transform>>> spawnedInstances;
        Ref<List<Ref<TarvoEngine::Transform>>> despawnedInstances;

    private:
        // Logs the format with the pool's and the prefab's names before the rest.
        template<class... Args>
        void LogPoolMessage(const char* format, const Args&... args);
        // LogPoolMessage with the instance's name.
        void LogInstanceMessage(const char* format, const Ref<TarvoEngine::Transform>& instance);
        void DestroyInstances(const Ref<List<Ref<TarvoEngine::Transform>>>& instances);
    };
}
