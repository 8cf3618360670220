/*
 * Keeps an index of the loaded asset bundles: ordinary ones by name in a sorted array, scene
 * bundles by scene path and by scene name. m_Lock guards all three; the Find methods do not take
 * it themselves, so their callers must hold it. On this index rest the lookup of a scene's file
 * inside its archive and the walk through bundles and dependencies that gathers the objects to
 * preload. No code here deletes a bundle, so each must be unregistered before it is destroyed, or
 * the index would keep a dangling pointer.
 */
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include <algorithm>
#include <cstring>
#include <set>
#include "Runtime/AssetBundles/AssetBundleNaming.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

namespace
{
LazyStaticPointer<AssetBundleManager> s_AssetBundleManager(kMemManager, 16);

// The container keys of a scene bundle, in container order.
void CollectScenePaths(const AssetBundle& bundle, std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> >& paths)
{
    // Ordinary bundles give an empty list, so the scene loops of the callers do nothing for them.
    if (!bundle.m_IsStreamedSceneAssetBundle)
        return;
    for (const AssetBundle::Container::value_type& entry : bundle.m_Container)
        paths.push_back(entry.first);
}

bool EndsWithSceneExtension(const core::string& path)
{
    static const char kExtension[] = ".tarvo";
    // sizeof counts the terminating zero, so 1 comes off: 7 - 1 = 6 characters. Case is ignored,
    // so "Assets/One.TARVO" passes too.
    return StrEndsWithCaseInsensitive(path.c_str(), path.size(), kExtension, sizeof(kExtension) - 1);
}
}

AssetBundleManager::NameEntry* AssetBundleManager::LowerBound(const char* name)
{
    // Finds the first entry whose name is not less than the key, or the end. Callers must still
    // compare the name: with "a" and "c" stored, "b" leads to "c", which is also the place to
    // insert it.
    return std::lower_bound(m_Names.begin(), m_Names.end(), name,
        [](const NameEntry& entry, const char* key) { return strcmp(entry.name, key) < 0; });
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle* bundle)
{
    std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > scenePaths;
    // The paths are copied before the lock is taken, which keeps this work out of the time other
    // threads have to wait.
    CollectScenePaths(*bundle, scenePaths);
    ScopedWriteLock lock(m_Lock);
    if (!bundle->m_IsStreamedSceneAssetBundle)
    {
        const char* name = bundle->GetAssetBundleName();
        NameEntry* at = LowerBound(name);
        // The newest bundle of a name wins. The name is replaced along with the bundle, so the
        // entry does not go on using the older bundle's string.
        if (at != m_Names.end() && strcmp(at->name, name) == 0)
            *at = NameEntry{ name, bundle };
        else
        {
            // The position is kept as an index because push_back may move the array and leave the
            // pointer dangling. Rotating then brings the new last entry into place: "b" added to
            // a, c, d gives a, c, d, b and then a, b, c, d.
            const size_t index = (size_t)(at - m_Names.begin());
            m_Names.push_back(NameEntry{ name, bundle });
            std::rotate(m_Names.begin() + index, m_Names.end() - 1, m_Names.end());
        }
    }
    for (const core::string& path : scenePaths)
    {
        // For scene paths the first bundle wins, unlike names, where the newest does. A path that
        // is refused leaves the scene name index untouched as well.
        auto inserted = m_ScenePaths.insert(std::make_pair(path, bundle));
        if (inserted.second)
        {
            m_SceneNames.insert(std::make_pair(GetSceneNameFromPath(path), bundle));
            continue;
        }
        WarningString(Format("Scene '%s' from AssetBundle '%s' is already registered with another AssetBundle '%s'.",
            path.c_str(), bundle->GetName(), inserted.first->second->GetName()).c_str());
    }
}

void AssetBundleManager::UnregisterAssetBundle(AssetBundle* bundle)
{
    if (bundle == nullptr)
        return;
    std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > scenePaths;
    // The keys to erase are read from the bundle itself, so its container must still hold what it
    // held when it was registered.
    CollectScenePaths(*bundle, scenePaths);
    ScopedWriteLock lock(m_Lock);
    if (!bundle->m_IsStreamedSceneAssetBundle)
    {
        // Only this bundle's entry: a newer bundle of the same name stays.
        NameEntry* at = LowerBound(bundle->GetAssetBundleName());
        if (at != m_Names.end() && at->bundle == bundle)
        {
            // Rotating moves the entry to the end and keeps the others sorted: removing "b" from
            // a, b, c gives a, c, b, and the pop leaves a, c.
            std::rotate(at, at + 1, m_Names.end());
            m_Names.pop_back();
        }
    }
    for (const core::string& path : scenePaths)
    {
        auto byPath = m_ScenePaths.find(path);
        // The path may belong to another bundle that registered it first, and that bundle's entry
        // must stay.
        if (byPath != m_ScenePaths.end() && byPath->second == bundle)
            m_ScenePaths.erase(byPath);
        auto byName = m_SceneNames.find(GetSceneNameFromPath(path));
        if (byName != m_SceneNames.end() && byName->second == bundle)
            m_SceneNames.erase(byName);
    }
}

AssetBundle* AssetBundleManager::FindAssetBundleByName(const char* name) const
{
    NameEntry* at = const_cast<AssetBundleManager*>(this)->LowerBound(name);
    return at != m_Names.end() && strcmp(at->name, name) == 0 ? at->bundle : nullptr;
}

AssetBundle* AssetBundleManager::FindAssetBundleForScene(const core::string& text, core::string& scenePath) const
{
    // Text without a slash is taken as a bare scene name; anything else is looked up as a path.
    if (strchr(text.c_str(), '/') == nullptr)
    {
        auto found = m_SceneNames.find(text);
        if (found == m_SceneNames.end())
            return nullptr;
        // The name index gives only the bundle, so its container is searched for the full path. If
        // no key matches, scenePath keeps the value it came in with.
        for (const AssetBundle::Container::value_type& entry : found->second->m_Container)
        {
            const core::string name = GetSceneNameFromPath(entry.first);
            if (name.size() == text.size() && StrICmp(name.c_str(), text.c_str()) == 0)
            {
                scenePath = entry.first;
                break;
            }
        }
        return found->second;
    }
    // "Assets/Levels/One.tarvo" has both the prefix and the extension and is used as it stands,
    // while "Levels/One" is completed first.
    const core::string key = StartsWithPathNoCase(text, "Assets/") && EndsWithSceneExtension(text) ? text : GetFullScenePath(text);
    auto found = m_ScenePaths.find(key);
    if (found == m_ScenePaths.end())
        return nullptr;
    scenePath = found->first;
    return found->second;
}

bool AssetBundleManager::GetSceneArchivePath(const core::string& text, core::string& archivePath)
{
    ScopedReadLock lock(m_Lock);
    core::string scenePath;
    AssetBundle* bundle = FindAssetBundleForScene(text, scenePath);
    // The nodes may be read only once the directory is ready, and the list must not be empty
    // because its first element names the mount point below.
    if (bundle == nullptr || bundle->m_ArchiveStorage == nullptr || !bundle->m_ArchiveStorage->IsDirectoryReady()
        || bundle->m_ArchiveStorage->GetNodes().empty())
        return false;
    // A first node "CAB-1" and the scene "Assets/One.tarvo" give "archive:/CAB-1/BuildPlayer-One".
    const core::string file = ConcatStrings("BuildPlayer-", GetSceneNameFromPath(text).c_str());
    archivePath = JoinPath(GetArchiveMountPoint(bundle->m_ArchiveStorage->GetNodes()[0].path), file);
    return true;
}

void AssetBundleManager::CollectPreloadData(AssetBundle* bundle, const AssetBundle::Dependencies& dependencies,
    dynamic_array<int32_t>& ids, bool onlyScripts, bool lockHeld)
{
    // An ID whose own preload list is still to be read, with the bundle to ask first and the
    // dependency names to try after it.
    struct Pending
    {
        int32_t instanceID;
        AssetBundle* bundle;
        const AssetBundle::Dependencies* dependencies;
    };
    std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemTempAlloc> > visited;
    std::vector<Pending, stl_allocator<Pending, kMemTempAlloc> > stack;
    auto visit = [&](const dynamic_array<int32_t>& list, AssetBundle* owner, const AssetBundle::Dependencies* names) {
        for (int32_t id : list)
        {
            // Each ID is taken once, which also ends cycles: if 5 lists 7 and 7 lists 5, the
            // second 5 is dropped here.
            if (!visited.insert(id).second)
                continue;
            // An object already in memory stays in the result, but its own preload list is not
            // followed.
            if (FindObjectInMemory(id) == nullptr)
                stack.push_back(Pending{ id, owner, names });
        }
    };
    visit(ids, bundle, &dependencies);
    dynamic_array<int32_t> scratch(kMemTempAlloc);
    while (!stack.empty())
    {
        const Pending pending = stack.back();
        stack.pop_back();
        AssetBundle* owner = nullptr;
        // The lock is taken for one ID at a time so that writers can get in between. A caller that
        // already holds it must pass lockHeld, since locking again could deadlock.
        if (!lockHeld)
            m_Lock.ReadLock();
        // The bundle the ID came from is asked first, then its dependencies in order, and the
        // first that knows the ID becomes the owner. An ID nobody knows stays in the result and
        // leads no further.
        if (pending.bundle != nullptr && pending.bundle->GetPreloadData(pending.instanceID, scratch))
            owner = pending.bundle;
        else
        {
            for (const ConstantString& name : *pending.dependencies)
            {
                AssetBundle* dependency = FindAssetBundleByName(name.c_str());
                if (dependency != nullptr && dependency->GetPreloadData(pending.instanceID, scratch))
                {
                    owner = dependency;
                    break;
                }
            }
        }
        if (!lockHeld)
            m_Lock.ReadUnlock();
        // What was found is resolved from the owner's point of view, through the owner's
        // dependencies and not those of the bundle the walk began with.
        if (owner != nullptr)
            visit(scratch, owner, &owner->m_Dependencies);
        scratch.clear();
    }
    ids.clear();
    for (int32_t id : visited)
        ids.push_back(id);
    SortPreloadData(ids, onlyScripts);
}

void AssetBundleManager::SortPreloadData(dynamic_array<int32_t>& ids, bool onlyScripts)
{
    FilePersistentManager* persistentManager = GetPersistentManager();
    // Without a persistent manager the classes are unknown, so the list stays unsorted and is not
    // narrowed to scripts either.
    if (ids.empty() || persistentManager == nullptr)
        return;
    dynamic_array<const TypeRecord*> classes(kMemTempAlloc);
    dynamic_array<SerializedFileIndexAndLocalID> locations(kMemTempAlloc);
    persistentManager->GetSerializedClassesOfInstanceIDs(ids, classes, &locations);
    struct Keyed
    {
        bool isScript;
        SerializedFileIndexAndLocalID location;
        int32_t instanceID;
    };
    std::vector<Keyed, stl_allocator<Keyed, kMemTempAlloc> > kept;
    // The three arrays run in parallel, and the loop ends with the shortest, so an ID without a
    // class or location is dropped.
    for (size_t i = 0; i < ids.size() && i < classes.size() && i < locations.size(); ++i)
    {
        const bool isScript = classes[i] == &TypeRecords::MonoScript;
        if (!onlyScripts || isScript)
            kept.push_back(Keyed{ isScript, locations[i], ids[i] });
    }
    // Scripts come first, then objects by file and by local identifier, so those of one file stand
    // together. A script in file 2 precedes objects 9 and 4 of file 1, which end up as 4, 9.
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        if (a.isScript != b.isScript)
            return a.isScript;
        if (a.location.serializedFileIndex != b.location.serializedFileIndex)
            return a.location.serializedFileIndex < b.location.serializedFileIndex;
        return a.location.localIdentifier < b.location.localIdentifier;
    });
    ids.clear();
    for (const Keyed& entry : kept)
        ids.push_back(entry.instanceID);
}

AssetBundleManager& GetAssetBundleManager()
{
    return *s_AssetBundleManager;
}

AssetBundleManager* GetAssetBundleManagerPtr()
{
    // IsCreated is asked first so that the question does not itself create the manager; callers
    // have to expect null.
    return s_AssetBundleManager.IsCreated() ? s_AssetBundleManager.Get() : nullptr;
}

void RegisterAssetBundleManagerCallbacks()
{
    s_AssetBundleManager.Register("AssetBundleManager", "AssetBundle", true, 1);
}
