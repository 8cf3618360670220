#pragma once
// The registry of loaded bundles: by bundle name, and for scene bundles by
// scene path and scene name; and the collection of the objects an asset or
// scene needs loaded with it.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"

class AssetBundleManager
{
public:
    struct NameEntry
    {
        const char* name; // the bundle's own name
        AssetBundle* bundle;
    };

    AssetBundleManager() = default;
    AssetBundleManager(const AssetBundleManager&) = delete;
    AssetBundleManager& operator=(const AssetBundleManager&) = delete;

    void RegisterAssetBundle(AssetBundle* bundle);
    // Removes only the entries that hold this bundle; null is ignored.
    void UnregisterAssetBundle(AssetBundle* bundle);

    // The caller holds the lock.
    AssetBundle* FindAssetBundleByName(const char* name) const;
    // By bare scene name (exact), or by path (completed to a full scene
    // path); scenePath receives the stored path. The caller holds the read lock.
    AssetBundle* FindAssetBundleForScene(const core::string& text, core::string& scenePath) const;
    // The path under "archive:/" of the scene's serialized file.
    bool GetSceneArchivePath(const core::string& text, core::string& archivePath);

    // Adds to ids every object not yet in memory that the listed ones need,
    // following the bundles' dependencies; ids ends sorted for loading.
    void CollectPreloadData(AssetBundle* bundle, const AssetBundle::Dependencies& dependencies, dynamic_array<int32_t>& ids,
        bool onlyScripts, bool lockHeld);
    // Nothing queues asset requests with the manager: appends nothing.
    void CollectObjectsUsedByRequests(dynamic_array<int32_t>&) {}

    ReadWriteLock& GetLock() { return m_Lock; }

private:
    struct StringHash
    {
        size_t operator()(const core::string& s) const { return std::hash<std::string_view>()(std::string_view(s.c_str(), s.size())); }
    };
    typedef std::unordered_map<core::string, AssetBundle*, StringHash, std::equal_to<core::string>,
        stl_allocator<std::pair<const core::string, AssetBundle*>, kMemManager> > SceneTable;

    void SortPreloadData(dynamic_array<int32_t>& ids, bool onlyScripts);
    NameEntry* LowerBound(const char* name);

    dynamic_array<NameEntry> m_Names{ kMemManager };
    SceneTable m_ScenePaths;
    SceneTable m_SceneNames;
    ReadWriteLock m_Lock;
};

// Made at start-up by the registered callback.
AssetBundleManager& GetAssetBundleManager();
// Null before start-up and after shut-down.
AssetBundleManager* GetAssetBundleManagerPtr();
void RegisterAssetBundleManagerCallbacks();
