#pragma once
// The runtime scene manager: the list of scenes, the active scene, the stack
// of scenes whose activation runs, and the DontDestroyOnLoad scene. It
// resolves load requests through the build settings (or a loaded scene
// bundle), creates the scene load operations, keeps every root Transform in
// exactly one scene's root list (it is the object model's SceneRootList),
// tells scripts when scenes load, unload or become active, and keeps the
// scenes' managers through unused-asset collections. Main thread only; one
// instance for the run.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/GameObject/SceneRootListSeam.h"
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Serialization/PersistentManager/SerializedStateCopy.h"

class AwakeAfterLoadQueue;
class GenericSlowGarbageCollector;
class LoadSceneOperation;
class Object;

// What a load request resolves to.
struct SceneLookup
{
    core::string scenePath;
    core::string fileName;
    core::string sharedAssetsPath;
    int32_t buildIndex = -1;
};

class RuntimeSceneManager : public SceneRootList
{
public:
    // Registers the script events and installs itself as the SceneRootList.
    RuntimeSceneManager();
    // Unregisters, uninstalls and releases every scene it holds.
    ~RuntimeSceneManager() override;
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;

    // The scene of the handle among the scenes, else the DontDestroyOnLoad
    // scene when it matches; null otherwise.
    TarvoScene* GetSceneByHandle(int32_t handle);
    TarvoScene& GetDontDestroyOnLoadScene() { return m_DontDestroyOnLoadScene; }
    // Every scene whose state is not "not loaded" is appended.
    void GetLoadedScenes(dynamic_array<TarvoScene*>& scenes) const;

    // Build index -1 looks the name up (a loaded scene bundle first, then the
    // build settings); another index must be below the build settings'
    // scene count. False when nothing names a scene.
    bool ResolveSceneToLoad(const core::string& name, int32_t buildIndex, SceneLookup& result) const;
    // The queued operation (the caller's reference), or null after logging
    // why the request names no scene; no scene is made then.
    LoadSceneOperation* LoadSceneAsync(const core::string& name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame);
    // A new scene, loading, and its queued operation (the caller's
    // reference); a single load queues an unused-asset unload behind it.
    LoadSceneOperation* CreateSceneAndLoad(const core::string& scenePath, const core::string& fileName, const core::string& sharedAssetsPath, const GUID& guid,
        int32_t buildIndex, SceneLoadMode mode, bool mustCompleteNextFrame, TarvoScene** scene = nullptr);
    // The same, waited for; returns the loaded scene. filesRead, when
    // given, tells whether its file and shared-assets file could be read.
    TarvoScene* LoadSceneNow(const core::string& scenePath, const core::string& fileName, const core::string& sharedAssetsPath, const GUID& guid,
        int32_t buildIndex, SceneLoadMode mode, bool* filesRead = nullptr);
    // An empty loaded scene with fresh per-scene managers, made active.
    TarvoScene* CreateAndActivateEmptyScene();

    // False for a scene that is not loaded or already active; otherwise it
    // becomes active, its managers current, and scripts are told.
    bool SetActiveScene(TarvoScene* scene);

    // The steps of a scene's activation.
    void PushActivatingScene(TarvoScene& scene);
    // The scene's four per-scene managers: found in the queue's manager
    // bucket (a second one of a class is reported and not used) or made.
    void CollectSceneManagers(TarvoScene& scene, const AwakeAfterLoadQueue* queue);
    // The scene's live per-scene managers become the current ones.
    static void MakeSceneManagersCurrent(const TarvoScene& scene);
    // Marks the activating scene loaded, pops it, makes it active when none
    // is, and tells scripts.
    void SceneLoaded(TarvoScene& scene, SceneLoadMode mode);

    // A GameObject, or the GameObject of a component, whose Transform is a
    // root moves into the DontDestroyOnLoad scene. False (a warning for a
    // non-root) otherwise.
    bool DontDestroyOnLoad(Object& object);
    // Every object reachable from the DontDestroyOnLoad scene's GameObjects.
    void CollectDontDestroyOnLoadIDs(InstanceIDSet& instanceIDs);
    // After the world unload destroyed the scenes' objects: loaded scenes
    // are unloaded (event raised, managers destroyed, roots detached) and
    // dropped, loading ones kept; no scene stays active.
    void RemoveLoadedScenes();
    // At shutdown: every scene still loading is emptied and dropped.
    void ReleaseLoadingScenes();
    // The unused-asset scan: every scene's per-scene managers are in use.
    void MarkLevelManagersAsUsed(GenericSlowGarbageCollector& collector) const;

    // SceneRootList.
    TarvoScene* GetActiveScene() override;
    TarvoScene* GetActivatingScene() override;
    void AddRootToScene(TarvoScene& scene, Transform& root) override;
    void RemoveRootFromScene(Transform& root) override;

private:
    // Active scene, roots, unload event, managers and state of one scene.
    void RemoveSceneContents(TarvoScene& scene);
    static void DestroyLevelManagers(TarvoScene& scene);
    static void RemoveScene(dynamic_array<TarvoScene*>& scenes, TarvoScene& scene);

    dynamic_array<TarvoScene*> m_Scenes{ kMemDynamicArray };
    dynamic_array<TarvoScene*> m_LoadingScenes{ kMemDynamicArray };
    TarvoScene* m_ActiveScene = nullptr;
    dynamic_array<TarvoScene*> m_ActivationStack{ kMemDynamicArray };
    TarvoScene m_DontDestroyOnLoadScene;
};

// Null outside the run (before the object model's start and after its
// shutdown).
RuntimeSceneManager* GetRuntimeSceneManager();
// The start-up and shutdown pair; tests run them to start from a fresh
// manager.
void CreateRuntimeSceneManager();
void DestroyRuntimeSceneManager();
// Adds the pair to the start-up callback table.
void RegisterRuntimeSceneManagerCallbacks();
