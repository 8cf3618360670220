/*
 * Loads a scene in two halves, reading its files on the loading thread and bringing its objects to
 * life on the main thread. Perform sorts what it reads into the object queue of the base class and
 * the awake queue kept here. CompleteOnMainThread works off the first in budgeted steps, and
 * IntegrateOnMainThread then publishes and awakes the second, either beside the current world or
 * after unloading it. The result of the file checks crosses between the threads in an atomic flag.
 */
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Runtime/Objects/Modules/OnScreenKeyboard.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/UnloadCurrentWorld.h"
#include "Runtime/Player/RuntimeInitialize/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/Scenes/PlayerSceneLoaded.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

namespace
{
// Progress while reading; 1.0 comes with the activation.
const float kReadProgressScale = 0.9f;
const int32_t kPhysicsManagerSlot = 9;

// Read but completed only on the main thread, never awoken with the scene.
bool IsAssetCompletedAlone(const TypeRecord* type)
{
    // An unknown class (null) counts as completed alone, so such an object never reaches the awake
    // queue.
    return type == nullptr || type->IsDerivedFrom(&TypeRecords::Material) || type->IsDerivedFrom(&TypeRecords::Sprite)
        || type->IsDerivedFrom(&TypeRecords::AnimationClip) || type->IsDerivedFrom(&TypeRecords::Texture) || type->IsDerivedFrom(&TypeRecords::Mesh);
}

// Sets the hide flag on the objects that lack it; returns those.
dynamic_array<int32_t> MarkKeptObjects(const InstanceIDSet& instanceIDs)
{
    dynamic_array<int32_t> marked(kMemTempAlloc);
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInMemory(instanceID);
        // An object that already has the flag stays out of the list; otherwise UnmarkKeptObjects
        // would clear a flag that was set before the load.
        if (object == nullptr || (object->GetHideFlags() & kKeptAcrossWorldUnloadHideFlag) != 0)
            continue;
        object->SetHideFlags(object->GetHideFlags() | kKeptAcrossWorldUnloadHideFlag);
        marked.push_back(instanceID);
    }
    return marked;
}

void UnmarkKeptObjects(const dynamic_array<int32_t>& marked)
{
    // Looks each ID up again instead of keeping pointers, since the world unload runs between
    // marking and unmarking and an object may be gone by then.
    for (int32_t instanceID : marked)
        if (Object* object = FindObjectInMemory(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kKeptAcrossWorldUnloadHideFlag);
}

// Logs why a file of the scene cannot be read (its load error, or that it
// does not exist); answers whether it can.
bool CheckSceneFile(FilePersistentManager& manager, const core::string& path)
{
    const core::string reason = manager.GetUnreadableFileMessage(path);
    if (!reason.empty())
        ErrorString(reason.c_str());
    return manager.IsFileOpen(path);
}

SceneLoadTimesCallbacks s_SceneLoadTimesCallbacks;
}

SceneLoadTimesCallbacks& GetSceneLoadTimesCallbacks()
{
    return s_SceneLoadTimesCallbacks;
}

LoadSceneOperation::LoadSceneOperation(MemoryLabel label, TarvoScene& scene, const core::string& path, SceneLoadMode mode, bool mustCompleteNextFrame)
    : LoadOperation(label)
    , m_Scene(&scene)
    , m_Path(path)
    , m_LoadMode(mode)
    , m_MustCompleteNextFrame(mustCompleteNextFrame)
{
    m_Scene->Retain();
}

LoadSceneOperation::~LoadSceneOperation()
{
    m_Scene->Release();
}

void LoadSceneOperation::ReportLoadTimes(float performMs, float finalStepMs, float integrationMs, float totalMs)
{
    const SceneLoadTimes times{ m_Scene->GetBuildIndex(), performMs, finalStepMs, integrationMs, totalMs };
    s_SceneLoadTimesCallbacks.Invoke(times, m_Scene->GetName().c_str());
}

void LoadSceneOperation::CollectPreloadList(FilePersistentManager& manager, dynamic_array<int32_t>& instanceIDs)
{
    const core::string& sharedAssets = m_Scene->GetSharedAssetsPath();
    if (sharedAssets.empty())
        return;
    // The preload list is looked for under local ID 1 of the shared-assets file; the type check
    // below turns away an object of another class.
    const int32_t preloadID = manager.GetInstanceIDFromPathAndLocalID(sharedAssets, 1);
    Object* preload = Object::IDToPointerThreadSafe(preloadID, 1);
    if (preload == nullptr)
    {
        // Has no progress target, so fetching the list itself does not move the operation's
        // progress.
        LoadProgress untracked;
        untracked.holdIntegrationLock = true;
        manager.LoadObjects(&preloadID, 1, untracked, false);
        // The object has been read but not published yet, so it is looked up among the activating
        // objects.
        preload = manager.FindReadActivatingObject(preloadID);
    }
    if (preload == nullptr || !preload->IsDerivedFrom(&TypeRecords::PreloadData))
        return;
    const PreloadData& data = static_cast<const PreloadData&>(*preload);
    data.CollectAssets(instanceIDs);
    AssetBundleManager* bundles = GetAssetBundleManagerPtr();
    // The file's own list is already collected here; without a bundle manager or dependencies only
    // the bundles' share is left out.
    if (bundles == nullptr || data.m_Dependencies.empty())
        return;
    AssetBundle::Dependencies names;
    names.resize(data.m_Dependencies.size());
    for (size_t i = 0; i < names.size(); ++i)
        names[i].assign(data.m_Dependencies[i].c_str(), kMemString);
    bundles->CollectPreloadData(nullptr, names, instanceIDs, false, false);
}

void LoadSceneOperation::ListSceneObjects(FilePersistentManager& manager, SceneObjects& objects)
{
    dynamic_array<int64_t> listed(kMemTempAlloc);
    dynamic_array<const TypeRecord*> classes(kMemTempAlloc);
    manager.GetLoadableObjectsOfFile(m_Path, listed, classes);
    for (size_t i = 0; i < listed.size() && i < classes.size(); ++i)
    {
        // A global manager stored in a level is never loaded with it.
        if (classes[i] != nullptr && classes[i]->IsDerivedFrom(&TypeRecords::GlobalGameManager))
            continue;
        // The two arrays grow together: awake[i] belongs to localIDs[i], and ReadSceneObjects
        // relies on that index.
        objects.localIDs.push_back(listed[i]);
        objects.awake.push_back(!IsAssetCompletedAlone(classes[i]));
    }
}

void LoadSceneOperation::ReadSceneObjects(FilePersistentManager& manager, SceneObjects& objects, LoadProgress& progress)
{
    // Has to precede the read, which allocates the objects with the scene's label.
    manager.SetObjectLabelOfFile(m_Path, m_Scene->GetObjectLabel());
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    manager.LoadFileCompletely(m_Path, objects.localIDs, instanceIDs, false, true, progress);
    dynamic_array<int32_t> toAwake(kMemTempAlloc);
    // instanceIDs[i] answers localIDs[i], so the same index finds the awake flag. An ID of 0 names
    // no object and is skipped.
    for (size_t i = 0; i < instanceIDs.size() && i < objects.awake.size(); ++i)
        if (objects.awake[i] && instanceIDs[i] != 0)
            toAwake.push_back(instanceIDs[i]);
    // The objects to awake must be taken out first, because the call after this one collects what
    // is still activating into the object queue, where objects are completed one by one.
    manager.ExtractObjectsToQueue(toAwake.data(), toAwake.size(), m_AwakeQueue);
    manager.CollectActivatingInstanceIDs(*this);
}

void LoadSceneOperation::Perform()
{
    if (IProceduralMaterials* materials = GetProceduralMaterials())
        materials->AddLoadInProgress();
    FilePersistentManager* manager = GetPersistentManager();
    // Without a manager nothing is read, but progress still reaches the 0.9 of a finished read.
    if (manager == nullptr)
    {
        SetProgress(kReadProgressScale);
        return;
    }
    dynamic_array<int32_t> preload(kMemTempAlloc);
    CollectPreloadList(*manager, preload);
    const core::string& sharedAssets = m_Scene->GetSharedAssetsPath();
    // Both checks run before their results are joined, so an unreadable scene file does not keep
    // the shared-assets file from being logged too. A failure does not stop the load.
    const bool sceneFileRead = CheckSceneFile(*manager, m_Path);
    const bool sharedAssetsRead = sharedAssets.empty() || CheckSceneFile(*manager, sharedAssets);
    m_FilesRead.store(sceneFileRead && sharedAssetsRead, std::memory_order_relaxed);
    SceneObjects objects;
    ListSceneObjects(*manager, objects);

    LoadProgress progress;
    progress.progress = &GetProgressStorage();
    progress.scale = kReadProgressScale;
    // Preload IDs and scene objects share one scale: 30 and 70 of them give a total of 100, mapped
    // to the range up to 0.9.
    progress.total = static_cast<float>(preload.size() + objects.localIDs.size());
    progress.holdIntegrationLock = true;
    AddObjectReadCallback(progress);
    manager->LoadObjects(preload.data(), preload.size(), progress, true);
    if (!sharedAssets.empty())
    {
        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        manager->LoadFileCompletely(sharedAssets, localIDs, instanceIDs, true, false, progress);
    }
    // Queues the assets read so far, before the scene's objects are read and split between the two
    // queues.
    manager->CollectActivatingInstanceIDs(*this);

    // ReadSceneObjects needs the lock held. Keeping it until the files are unloaded leaves no gap
    // in which another thread could use their records.
    manager->Lock();
    ReadSceneObjects(*manager, objects, progress);
    // The files' records go unless they are kept loaded.
    const core::string* const readFiles[] = { &m_Path, &sharedAssets };
    for (const core::string* path : readFiles)
        if (!path->empty() && !manager->IsStreamLoaded(*path))
            manager->UnloadFile(*path, false);
    manager->Unlock();
    SetProgress(kReadProgressScale);
}

bool LoadSceneOperation::CompleteOnMainThread(int32_t budgetMs)
{
    if (!LoadOperation::CompleteOnMainThread(budgetMs))
        return false;
    // With the thread done and the queues empty, the first call answers false and the second true.
    // In another state, as when Perform was called directly, the extra step is left out.
    if (GetState() == kPerformed && !m_IntegratedOnce)
    {
        m_IntegratedOnce = true;
        return false;
    }
    return true;
}

void LoadSceneOperation::ActivateScene(RuntimeSceneManager& scenes)
{
    // Comes first so that the callbacks and the awakes below can find the scene's objects by
    // instance ID.
    m_AwakeQueue.RegisterObjectsInInstanceIDMap();
    scenes.CollectSceneManagers(*m_Scene, &m_AwakeQueue);
    // An additive scene collects its managers too, but those of the active scene stay current.
    if (m_LoadMode != kLoadSceneAdditive)
        RuntimeSceneManager::MakeSceneManagersCurrent(*m_Scene);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Listeners see the objects registered but not yet awoken.
    callbacks.beforeSceneAwake.Invoke(m_Scene->GetHandle(), m_AwakeQueue, m_LoadMode);
    m_AwakeQueue.AwakeInActivationOrder(kDidLoadFromDisk, true);
    callbacks.afterSceneAwake.Invoke(m_Scene->GetHandle(), m_AwakeQueue, m_LoadMode);
}

void LoadSceneOperation::ReplaceWorld(RuntimeSceneManager& scenes)
{
    IOnScreenKeyboard* keyboard = GetOnScreenKeyboard();
    if (keyboard != nullptr && keyboard->IsVisible())
        keyboard->Hide();
    // The world unload skips what carries the flag.
    InstanceIDSet kept;
    scenes.CollectDontDestroyOnLoadIDs(kept);
    const dynamic_array<int32_t> marked = MarkKeptObjects(kept);
    // Must come before the unload, while the old world's objects can still be found.
    if (IAudio* audio = GetIAudio())
        audio->PrepareForWorldUnload();
    UnloadCurrentWorld();
    // Takes the flag back before activation, so code run by the awakes sees the kept objects with
    // their own hide flags.
    UnmarkKeptObjects(marked);
    ActivateScene(scenes);
    PlayerSceneLoaded();
    // First-scene loads send no level message; a single load sends the scene's build index to the
    // active GameObjects, kept ones included.
    if (m_LoadMode == kLoadSceneSingle)
    {
        MessageData data{};
        data.type = &TypeRecords::Int;
        data.value.intValue = m_Scene->GetBuildIndex();
        BroadcastToActiveGameObjects(EngineMessages::OnLevelWasLoaded, data);
    }
    GetGlobalCallbacks().didLoadScene.Invoke();
    if (TimeManager* time = GetTimeManager())
        time->OnSceneLoaded();
    if (m_LoadMode == kLoadSceneFirst)
        if (Object* physics = GetGlobalManager(kPhysicsManagerSlot))
            physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void LoadSceneOperation::IntegrateOnMainThread()
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManager();
    // Expects CompleteOnMainThread to have answered true, so that the object queue is drained.
    FreeQueueBlocks();
    if (scenes != nullptr)
    {
        // Precedes the awakes, because roots woken during the activation join the scene pushed
        // here.
        scenes->PushActivatingScene(*m_Scene);
        m_Scene->SetFilesRead(FilesRead());
        if (m_LoadMode == kLoadSceneAdditive)
            ActivateScene(*scenes);
        else
            ReplaceWorld(*scenes);
        scenes->SceneLoaded(*m_Scene, m_LoadMode);
        // Runs after SceneLoaded so that these methods find the scene in its loaded state.
        if (m_LoadMode == kLoadSceneFirst)
            if (RuntimeInitializeOnLoadManager* initializeOnLoad = GetRuntimeInitializeOnLoadManager())
                initializeOnLoad->ExecuteInitializeOnLoad(false);
    }
    m_AwakeQueue.Clear();
    FreeQueueBlocks();
    SetProgress(1.0f);
}
