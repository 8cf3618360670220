#pragma once
// LoadSceneOperation: loads one scene. The loading thread reads the scene's
// preload list, its shared-assets file and its objects (progress 0 to 0.9);
// the main thread completes the read objects over several frames and then,
// once activation is allowed, activates the scene in its load mode
// (progress 1.0).
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Player/Loading/LoadOperation.h"
#include "Runtime/Player/Scenes/TarvoScene.h"

class FilePersistentManager;
class RuntimeSceneManager;

// What one scene load took, reported when it is done.
struct SceneLoadTimes
{
    int32_t buildIndex;
    float performMs;
    float finalStepMs;
    float integrationMs;
    float totalMs;
};
// Called with the times and the scene's name.
typedef CallbackArray<const SceneLoadTimes&, const char*> SceneLoadTimesCallbacks;
SceneLoadTimesCallbacks& GetSceneLoadTimesCallbacks();

class LoadSceneOperation : public LoadOperation
{
public:
    // label: the label the operation is allocated with. Holds a reference
    // to the scene; path names the scene's serialized file.
    LoadSceneOperation(MemoryLabel label, TarvoScene& scene, const core::string& path, SceneLoadMode mode, bool mustCompleteNextFrame);
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(std::memory_order_relaxed); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_relaxed); }
    void ReportLoadTimes(float performMs, float finalStepMs, float integrationMs, float totalMs) override;
    void Perform() override;
    // As the base, but reports "not finished" once more after the queues
    // emptied with the thread done: activation comes a step later.
    bool CompleteOnMainThread(int32_t budgetMs) override;
    // The activation.
    void IntegrateOnMainThread() override;
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Whether the scene's file and its shared-assets file could be read;
    // known once performed (each that could not was logged, naming it).
    bool FilesRead() const { return m_FilesRead.load(std::memory_order_relaxed); }
    TarvoScene& GetScene() const { return *m_Scene; }
    SceneLoadMode GetLoadMode() const { return m_LoadMode; }

private:
    // The instance IDs the shared-assets file's PreloadData names, with the
    // preload lists of the bundles it depends on.
    void CollectPreloadList(FilePersistentManager& manager, dynamic_array<int32_t>& instanceIDs);
    // The scene file's objects to load (not its global managers) and
    // whether each is awoken with the scene.
    struct SceneObjects
    {
        dynamic_array<int64_t> localIDs{ kMemTempAlloc };
        dynamic_array<bool> awake{ kMemTempAlloc };
    };
    void ListSceneObjects(FilePersistentManager& manager, SceneObjects& objects);
    // Reads them as scene objects (manager's lock held); the ones to awake
    // go into the awake queue, the rest into the object queue.
    void ReadSceneObjects(FilePersistentManager& manager, SceneObjects& objects, LoadProgress& progress);
    // Replaces the world with the scene (single and first-scene loads).
    void ReplaceWorld(RuntimeSceneManager& scenes);
    // Publishes the awake queue, gives the scene its managers and awakes it.
    void ActivateScene(RuntimeSceneManager& scenes);

    TarvoScene* m_Scene;
    core::string m_Path;
    AwakeAfterLoadQueue m_AwakeQueue{ kMemSerialization };
    SceneLoadMode m_LoadMode;
    std::atomic<bool> m_AllowSceneActivation{ true };
    std::atomic<bool> m_FilesRead{ true };
    bool m_IntegratedOnce = false;
    bool m_MustCompleteNextFrame;
};
