/*
 * Keeps the list of runtime scenes and takes each one from request to removal. A load is resolved
 * to file names, gets a scene in state kLoading and is queued with the preload manager;
 * SceneLoaded then finishes it and may make it the active scene. The scene list and the loading
 * list each own a reference to a scene, while the active scene pointer and the activation stack
 * own none. Activating a scene also puts its level managers into the global manager table. Scripts
 * learn of loads, unloads and active scene changes through static methods called over the bridge.
 */
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include <initializer_list>
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

namespace
{
// The one instance, set by CreateRuntimeSceneManager and cleared by DestroyRuntimeSceneManager.
// Code that runs outside that span must expect null.
RuntimeSceneManager* s_SceneManager = nullptr;

// The engine script-class registry names the class without its namespace.
const char kSceneManagerScriptClass[] = "SceneManager";
// Every creator of the unload behind a single load passes this flag.
const uint8_t kUnloadUnusedAssetsFlag = 1;

void SendScriptEvent(const char* method, std::initializer_list<int32_t> arguments)
{
    // Without a script bridge the event is dropped; the scene work around it does not depend on
    // it.
    if (ScriptingBridge* bridge = GetScriptingBridge())
        bridge->InvokeEngineStaticMethodWithIntegers(kSceneManagerScriptClass, method, arguments.begin(), static_cast<int32_t>(arguments.size()));
}

void OnSceneUnloaded(int32_t handle)
{
    SendScriptEvent("Internal_SceneUnloaded", { handle });
}

void OnActiveSceneChanged(TarvoScene* previous, TarvoScene* next)
{
    // Handle 0 stands for no scene. The first activation after start-up therefore sends 0 and the
    // new scene's handle.
    SendScriptEvent("Internal_ActiveSceneChanged", { previous != nullptr ? previous->GetHandle() : 0, next != nullptr ? next->GetHandle() : 0 });
}

void EraseAt(dynamic_array<TarvoScene*>& scenes, size_t index)
{
    // Shifts the later entries down instead of swapping in the last one, so the order is kept:
    // removing index 1 from A, B, C, D leaves A, C, D. The caller must pass an index inside the
    // array.
    for (size_t i = index + 1; i < scenes.size(); ++i)
        scenes[i - 1] = scenes[i];
    scenes.pop_back();
}

void MarkScenesLevelManagers(GenericSlowGarbageCollector& collector)
{
    // The scan callback is registered in the constructor, before this pointer is assigned, so a
    // null check is needed.
    if (s_SceneManager != nullptr)
        s_SceneManager->MarkLevelManagersAsUsed(collector);
}

const TypeRecord* LevelManagerClass(int32_t index)
{
    // Level manager indices count from 0 at kFirstLevelManagerSlot, while the manager table is
    // indexed by the full slot number.
    return GetManagerTable().classes[kFirstLevelManagerSlot + index];
}

// The scene's file names from the build settings.
void FillFromBuildSettings(const BuildSettings& settings, int32_t index, SceneLookup& result)
{
    result.scenePath = settings.GetScenePathAt(index);
    const BuildSettings::Strings& levels = settings.GetLevelNames();
    // When the settings list fewer level names than scenes, the name is built from the index:
    // index 2 gives "level2".
    result.fileName = static_cast<size_t>(index) < levels.size() ? levels[index] : Format("level%d", index);
}

// A scene of a loaded scene bundle whose archive file is kept loaded.
bool ResolveFromSceneBundle(const core::string& name, SceneLookup& result)
{
    AssetBundleManager* bundles = GetAssetBundleManagerPtr();
    FilePersistentManager* files = GetPersistentManager();
    core::string archivePath;
    // The order of the tests matters: both pointers are checked before use, and
    // GetSceneArchivePath fills archivePath before IsStreamLoaded reads it.
    if (bundles == nullptr || files == nullptr || !bundles->GetSceneArchivePath(name, archivePath) || !files->IsStreamLoaded(archivePath))
        return false;
    {
        // The read lock covers just the bundle lookup and ends with this block.
        ScopedReadLock lock(bundles->GetLock());
        bundles->FindAssetBundleForScene(name, result.scenePath);
    }
    result.fileName = archivePath;
    result.sharedAssetsPath = archivePath + ".sharedAssets";
    return true;
}
}

RuntimeSceneManager::RuntimeSceneManager()
    : m_DontDestroyOnLoadScene(kMemSceneManager, core::string("DontDestroyOnLoad"), core::string(), GUID(), -1)
{
    // This scene is a member and never goes through a load operation, so its state is set by hand.
    m_DontDestroyOnLoadScene.SetState(TarvoScene::kLoaded);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeSceneUnload.Register(&OnSceneUnloaded);
    callbacks.activeSceneChanged.Register(&OnActiveSceneChanged);
    callbacks.unusedAssetScan.Register(&MarkScenesLevelManagers);
    // Published last, when the members and callbacks are in place.
    SetSceneRootList(this);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    // Withdraws the root list only while it is still this object; a list that someone else has set
    // since then stays.
    if (GetSceneRootList() == this)
        SetSceneRootList(nullptr);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeSceneUnload.Unregister(&OnSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&OnActiveSceneChanged);
    callbacks.unusedAssetScan.Unregister(&MarkScenesLevelManagers);
    // A scene still loading is in both lists and holds a reference for each, so it is released
    // once in each loop.
    for (TarvoScene* scene : m_LoadingScenes)
        scene->Release();
    for (TarvoScene* scene : m_Scenes)
        scene->Release();
}

TarvoScene* RuntimeSceneManager::GetSceneByHandle(int32_t handle)
{
    for (TarvoScene* scene : m_Scenes)
        if (scene->GetHandle() == handle)
            return scene;
    // The DontDestroyOnLoad scene is not in m_Scenes, so its handle needs a check of its own. An
    // unknown handle gives null.
    return m_DontDestroyOnLoadScene.GetHandle() == handle ? &m_DontDestroyOnLoadScene : nullptr;
}

void RuntimeSceneManager::GetLoadedScenes(dynamic_array<TarvoScene*>& scenes) const
{
    // Scenes still in state kLoading are included, as only kNotLoaded is left out. Results are
    // appended; the caller's array is not cleared first.
    for (TarvoScene* scene : m_Scenes)
        if (scene->GetState() != TarvoScene::kNotLoaded)
            scenes.push_back(scene);
}

bool RuntimeSceneManager::ResolveSceneToLoad(const core::string& name, int32_t buildIndex, SceneLookup& result) const
{
    // Clears whatever the caller's structure held, so the empty checks below see just this
    // lookup's results.
    result = SceneLookup();
    const BuildSettings* settings = GetBuildSettingsPtr();
    // An index of -1 means lookup by name. A scene in a loaded bundle is tried first and so wins
    // over a build settings scene of the same name.
    if (buildIndex == -1)
    {
        if (ResolveFromSceneBundle(name, result))
            return true;
        // Without settings, or with an unknown name, the index stays negative and both names stay
        // empty, which makes the check below return false.
        result.buildIndex = settings != nullptr ? settings->GetSceneIndex(name) : -1;
        if (result.buildIndex >= 0)
            FillFromBuildSettings(*settings, result.buildIndex, result);
    }
    else
    {
        result.buildIndex = buildIndex;
        // Compared unsigned: negative indices fail too.
        if (settings == nullptr || static_cast<uint32_t>(buildIndex) >= static_cast<uint32_t>(settings->GetSceneCount()))
            return false;
        FillFromBuildSettings(*settings, buildIndex, result);
    }
    if (result.scenePath.empty() && result.fileName.empty())
        return false;
    // Reached for build settings scenes only, since a bundle scene has returned already. Build
    // index 3 gives "sharedassets3.assets".
    result.sharedAssetsPath = Format("sharedassets%d.assets", result.buildIndex);
    return true;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsync(const core::string& name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame)
{
    SceneLookup lookup;
    if (ResolveSceneToLoad(name, buildIndex, lookup))
        return CreateSceneAndLoad(lookup.scenePath, lookup.fileName, lookup.sharedAssetsPath, GUID(), lookup.buildIndex,
            additive ? kLoadSceneAdditive : kLoadSceneSingle, mustCompleteNextFrame);
    // The message names what the request was based on. A non-negative index is reported first,
    // even when a name was passed too.
    if (buildIndex >= 0)
        ErrorString(Format("Scene with build index: %d couldn't be loaded because it has not been added to the build settings.\n"
                           "To add a scene to the build settings use the menu File->Build Settings...", buildIndex).c_str());
    else if (!name.empty())
        ErrorString(Format("Scene '%s' couldn't be loaded because it has not been added to the build settings or the AssetBundle has not been loaded.\n"
                           "To add a scene to the build settings use the menu File->Build Settings...", name.c_str()).c_str());
    else
        ErrorString(Format("Cannot load scene: Invalid scene name (empty string) and invalid build index %d", buildIndex).c_str());
    // Null tells the caller that nothing was queued and no scene was created.
    return nullptr;
}

LoadSceneOperation* RuntimeSceneManager::CreateSceneAndLoad(const core::string& scenePath, const core::string& fileName, const core::string& sharedAssetsPath,
    const GUID& guid, int32_t buildIndex, SceneLoadMode mode, bool mustCompleteNextFrame, TarvoScene** scene)
{
    // The reference that comes with creation belongs to m_Scenes.
    TarvoScene* created = NewWithLabel<TarvoScene>(kMemSceneManager, kMemSceneLoad, scenePath, sharedAssetsPath, guid, buildIndex);
    m_Scenes.push_back(created);
    LoadSceneOperation* operation = NewWithLabel<LoadSceneOperation>(kMemSceneManager, kMemSceneManager, *created, fileName, mode, mustCompleteNextFrame);
    // This state makes RemoveLoadedScenes keep the scene when a single load clears out the others.
    created->SetState(TarvoScene::kLoading);
    // The loading list needs its own reference, given up in RemoveScene or ReleaseLoadingScenes.
    // Without it, the scene would be released once too often.
    created->Retain();
    m_LoadingScenes.push_back(created);
    PreloadManager& preload = GetPreloadManager();
    preload.AddToQueue(operation);
    if (mode == kLoadSceneSingle)
    {
        UnloadUnusedAssetsOperation* unload = NewWithLabel<UnloadUnusedAssetsOperation>(kMemSceneManager, kMemSceneManager, kUnloadUnusedAssetsFlag);
        // Queued after the load operation, so that the scan for unused assets follows the new
        // scene.
        preload.AddToQueue(unload);
        // The creator's reference to the unload is dropped at once. The load operation's reference
        // goes to the caller instead, who must release it as LoadSceneNow does.
        unload->Release();
    }
    if (scene != nullptr)
        *scene = created;
    return operation;
}

TarvoScene* RuntimeSceneManager::LoadSceneNow(const core::string& scenePath, const core::string& fileName, const core::string& sharedAssetsPath,
    const GUID& guid, int32_t buildIndex, SceneLoadMode mode, bool* filesRead)
{
    TarvoScene* scene = nullptr;
    LoadSceneOperation* operation = CreateSceneAndLoad(scenePath, fileName, sharedAssetsPath, guid, buildIndex, mode, true, &scene);
    // Blocks until the whole queue is done, including operations that were queued earlier by
    // others.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    // Must be read before the release below, which may delete the operation.
    if (filesRead != nullptr)
        *filesRead = operation->FilesRead();
    operation->Release();
    // The pointer carries no reference for the caller; m_Scenes keeps the scene alive until it is
    // removed.
    return scene;
}

TarvoScene* RuntimeSceneManager::CreateAndActivateEmptyScene()
{
    TarvoScene* scene = NewWithLabel<TarvoScene>(kMemSceneManager, kMemSceneManager, core::string(), core::string(), GUID(), -1);
    m_Scenes.push_back(scene);
    // With no awake queue there are no loaded managers to adopt, so the second half of
    // CollectSceneManagers creates them.
    CollectSceneManagers(*scene, nullptr);
    // Has to come before SetActiveScene, which refuses a scene that is not in state kLoaded.
    scene->SetState(TarvoScene::kLoaded);
    SetActiveScene(scene);
    return scene;
}

bool RuntimeSceneManager::SetActiveScene(TarvoScene* scene)
{
    // False means that nothing changed, which includes the case where the scene is already active.
    // RemoveSceneContents uses the result to find a scene that can take over.
    if (scene == nullptr || scene->GetState() != TarvoScene::kLoaded || scene == m_ActiveScene)
        return false;
    TarvoScene* previous = m_ActiveScene;
    // The pointer and the manager table are both updated before the callback, so listeners already
    // see the new scene as active.
    m_ActiveScene = scene;
    MakeSceneManagersCurrent(*scene);
    GetGlobalCallbacks().activeSceneChanged.Invoke(previous, scene);
    return true;
}

void RuntimeSceneManager::PushActivatingScene(TarvoScene& scene)
{
    // No reference is taken; the scene must stay in one of the owning lists until SceneLoaded pops
    // it.
    m_ActivationStack.push_back(&scene);
}

// Works in two passes: the first adopts managers that came with the loaded scene, the second
// creates those still missing. Running them the other way round would make default managers hide
// the loaded ones.
void RuntimeSceneManager::CollectSceneManagers(TarvoScene& scene, const AwakeAfterLoadQueue* queue)
{
    for (int32_t index = 0; index < kLevelManagerCount; ++index)
    {
        // Zero marks an empty slot, so IDs from an earlier run do not count as found.
        scene.SetLevelManagerID(index, 0);
        const TypeRecord* type = LevelManagerClass(index);
        if (type == nullptr || queue == nullptr)
            continue;
        for (size_t i = 0; i < queue->GetBucketSize(0); ++i)
        {
            const AwakeRecord& record = queue->GetRecord(0, i);
            // The type must match exactly; an object of a derived class is not taken.
            if (record.type != type)
                continue;
            // The first manager of a type is kept. Each further one gives an error and leaves the
            // slot as it is, so of two loaded managers the later one is ignored.
            if (scene.GetLevelManagerID(index) == 0)
                scene.SetLevelManagerID(index, record.instanceID);
            else
                ErrorString(Format("Multiple managers are loaded of type: %s", type->className).c_str());
        }
    }
    for (int32_t index = 0; index < kLevelManagerCount; ++index)
    {
        // Asks for the object itself and not just for a non-zero ID.
        if (scene.GetLevelGameManager(kFirstLevelManagerSlot + index) != nullptr)
            continue;
        const TypeRecord* type = LevelManagerClass(index);
        // A class without a factory gives no object: the slot stays empty.
        Object* manager = Object::Produce(type, 0, scene.GetObjectLabel(), kCreateObjectDefault);
        if (manager == nullptr)
            continue;
        // A new manager has no stored data, so default values are set before it is awakened. Its
        // ID is stored last, when it is ready for use.
        manager->Reset();
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        manager->SetName(type->className);
        scene.SetLevelManagerID(index, manager->GetInstanceID());
    }
}

void RuntimeSceneManager::MakeSceneManagersCurrent(const TarvoScene& scene)
{
    // Slots for which the scene has no manager keep their present entry in the table.
    for (int32_t slot = kFirstLevelManagerSlot; slot < kManagerCount; ++slot)
        if (Object* manager = scene.GetLevelGameManager(slot))
            SetManager(slot, manager);
}

void RuntimeSceneManager::SceneLoaded(TarvoScene& scene, SceneLoadMode mode)
{
    // The scene on top of the activation stack gets the loaded state. This has to happen before
    // SetActiveScene below, which accepts loaded scenes only.
    if (!m_ActivationStack.empty())
        m_ActivationStack.back()->SetState(TarvoScene::kLoaded);
    // Drops the loading list's reference; the one held by m_Scenes keeps the scene alive.
    RemoveScene(m_LoadingScenes, scene);
    if (!m_ActivationStack.empty())
        m_ActivationStack.pop_back();
    // True after a single load, because RemoveLoadedScenes cleared the pointer. An additive load
    // normally finds an active scene and leaves it in place.
    if (m_ActiveScene == nullptr)
        SetActiveScene(&scene);
    // Sent last, so scripts that handle it find the scene loaded and the active scene settled.
    SendScriptEvent("Internal_SceneLoaded", { scene.GetHandle(), static_cast<int32_t>(mode) });
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    GameObject* gameObject = nullptr;
    // A component stands for the GameObject that owns it; other kinds of object are refused
    // without a warning.
    if (object.IsDerivedFrom(&TypeRecords::GameObject))
        gameObject = static_cast<GameObject*>(&object);
    else if (object.IsDerivedFrom(&TypeRecords::Component))
        gameObject = static_cast<Tarvo::Component&>(object).GetGameObject();
    else
        return false;
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    // Moving a child would tear it from its parent's hierarchy, so only a Transform without a
    // parent is accepted.
    if (transform == nullptr || transform->GetParent() != nullptr)
    {
        WarningString("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.", object.GetInstanceID());
        return false;
    }
    // The root leaves its present scene before it joins the other, so it is never listed in two
    // scenes.
    TarvoScene::RemoveRootTransform(*transform);
    m_DontDestroyOnLoadScene.AddRootTransform(*transform);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadIDs(InstanceIDSet& instanceIDs)
{
    // Covers the roots of the DontDestroyOnLoad scene; a root Transform without a GameObject is
    // passed over.
    for (Transform::SceneRootNode& node : m_DontDestroyOnLoadScene.GetRoots())
        if (GameObject* gameObject = node.GetOwner()->GetGameObject())
            CollectReferencedInstanceIDs(*gameObject, instanceIDs);
}

void RuntimeSceneManager::DestroyLevelManagers(TarvoScene& scene)
{
    for (int32_t index = 0; index < kLevelManagerCount; ++index)
    {
        const int32_t slot = kFirstLevelManagerSlot + index;
        // A destroyed manager leaves every table slot that held it.
        if (Object* manager = scene.GetLevelGameManager(slot))
            DestroyObjectImmediate(manager);
        // Cleared even when no manager was found, so no ID of a destroyed object remains in the
        // scene.
        scene.SetLevelManagerID(index, 0);
    }
}

void RuntimeSceneManager::RemoveScene(dynamic_array<TarvoScene*>& scenes, TarvoScene& scene)
{
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        if (scenes[i] != &scene)
            continue;
        // The entry goes before the reference, since Release may delete the scene. A scene that is
        // not in the list is not released at all.
        EraseAt(scenes, i);
        scene.Release();
        return;
    }
}

void RuntimeSceneManager::RemoveLoadedScenes()
{
    // All loaded scenes are announced before the first one is taken apart, so listeners still find
    // every scene complete.
    for (TarvoScene* scene : m_Scenes)
        if (scene->GetState() == TarvoScene::kLoaded)
            GetGlobalCallbacks().beforeSceneUnload.Invoke(scene->GetHandle());
    dynamic_array<TarvoScene*> kept(kMemDynamicArray);
    for (TarvoScene* scene : m_Scenes)
    {
        if (scene->GetState() == TarvoScene::kLoading)
        {
            // A scene being loaded moves to the new list together with its reference, so there is
            // no Retain or Release. With A loaded and B loading, A is released and B remains.
            kept.push_back(scene);
            continue;
        }
        if (scene->GetState() == TarvoScene::kLoaded)
        {
            // The level managers are destroyed here, while the root objects are only detached from
            // the scene.
            DestroyLevelManagers(*scene);
            scene->DetachAllRoots();
        }
        scene->Release();
    }
    m_Scenes = kept;
    // Cleared without an activeSceneChanged callback; the next scene to finish loading becomes
    // active in SceneLoaded.
    m_ActiveScene = nullptr;
}

void RuntimeSceneManager::RemoveSceneContents(TarvoScene& scene)
{
    if (m_ActiveScene == &scene)
    {
        // Cleared first, so the callback reports no previous scene instead of the one being
        // removed.
        m_ActiveScene = nullptr;
        // Takes the first other scene that SetActiveScene accepts. This runs before the
        // destruction below, so the successor's managers are already in the table when this
        // scene's managers go. If no scene fits, there is no active scene.
        for (TarvoScene* other : m_Scenes)
            if (other != &scene && SetActiveScene(other))
                break;
    }
    TarvoScene::RootList& roots = scene.GetRoots();
    // Starts from the front each time instead of stepping on, because destroying one root can
    // remove others and make a stored next node invalid.
    while (Transform::SceneRootNode* node = roots.front())
    {
        Transform& root = *node->GetOwner();
        // A Transform without a GameObject is destroyed itself.
        DestroyObjectImmediate(root.GetGameObject() != nullptr ? static_cast<Object*>(root.GetGameObject()) : &root);
        // A destruction refused now must not stall the loop.
        if (roots.front() == node)
            TarvoScene::RemoveRootTransform(root);
    }
    // Here listeners are told after the objects are gone but before the level managers are, unlike
    // in RemoveLoadedScenes.
    GetGlobalCallbacks().beforeSceneUnload.Invoke(scene.GetHandle());
    DestroyLevelManagers(scene);
    scene.SetState(TarvoScene::kNotLoaded);
}

void RuntimeSceneManager::ReleaseLoadingScenes()
{
    // Works on a copy with the member already emptied, so callbacks fired during the removal do
    // not find these scenes in the loading list.
    const dynamic_array<TarvoScene*> loading(m_LoadingScenes);
    m_LoadingScenes.clear();
    for (TarvoScene* scene : loading)
    {
        // The scene list's reference keeps it until RemoveScene.
        scene->Release();
        RemoveSceneContents(*scene);
        // May drop the last reference, so the scene must not be used after this call.
        RemoveScene(m_Scenes, *scene);
    }
}

void RuntimeSceneManager::MarkLevelManagersAsUsed(GenericSlowGarbageCollector& collector) const
{
    // Keeps the managers of every listed scene from being collected, not just those of the active
    // scene. Empty slots pass ID 0.
    for (const TarvoScene* scene : m_Scenes)
        for (int32_t index = 0; index < kLevelManagerCount; ++index)
            collector.MarkInstanceID(scene->GetLevelManagerID(index));
}

TarvoScene* RuntimeSceneManager::GetActiveScene()
{
    // While a scene is being activated and none is active yet, the one on top of the activation
    // stack stands in for it. Null means there is neither.
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return m_ActivationStack.empty() ? nullptr : m_ActivationStack.back();
}

TarvoScene* RuntimeSceneManager::GetActivatingScene()
{
    return m_ActivationStack.empty() ? nullptr : m_ActivationStack.back();
}

void RuntimeSceneManager::AddRootToScene(TarvoScene& scene, Transform& root)
{
    scene.AddRootTransform(root);
}

void RuntimeSceneManager::RemoveRootFromScene(Transform& root)
{
    TarvoScene::RemoveRootTransform(root);
}

RuntimeSceneManager* GetRuntimeSceneManager()
{
    return s_SceneManager;
}

void CreateRuntimeSceneManager()
{
    // A second call keeps the existing manager; to get a fresh one, destroy the old one first.
    if (s_SceneManager == nullptr)
        s_SceneManager = NewWithLabel<RuntimeSceneManager>(kMemSceneManager);
}

void DestroyRuntimeSceneManager()
{
    DeleteWithLabel(s_SceneManager, kMemSceneManager);
    // Cleared so that a later CreateRuntimeSceneManager builds a new manager.
    s_SceneManager = nullptr;
}

namespace
{
void InitRuntimeSceneManager(void*)
{
    CreateRuntimeSceneManager();
}

void CleanupRuntimeSceneManager(void*)
{
    DestroyRuntimeSceneManager();
}
}

void RegisterRuntimeSceneManagerCallbacks()
{
    // Ties the manager's life to engine start-up and shutdown through the two functions above.
    AddInitAndCleanupCallbacks(&InitRuntimeSceneManager, &CleanupRuntimeSceneManager, 0);
}
