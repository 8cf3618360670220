#pragma once
// AssetBundle: the object standing for one loaded bundle archive. It names
// the assets its serialized files hold (m_Container), lists what must load
// with each (m_PreloadTable), and records its name, the bundles it depends
// on and whether it holds scenes. Only the bundle load operations make one;
// the class is not in the class registry.
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

class ArchiveStorageReader;

struct AssetInfo
{
    // The asset's objects are m_PreloadTable[preloadIndex, preloadIndex + preloadSize).
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AssetBundle : public NamedObject
{
public:
    // Keys in unsigned byte order; equal keys keep their stored order.
    typedef std::multimap<core::string, AssetInfo, std::less<core::string>, stl_allocator<std::pair<const core::string, AssetInfo>, kMemSerialization> > Container;
    typedef std::vector<ConstantString, stl_allocator<ConstantString, kMemSerialization> > Dependencies;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    const TypeRecord* GetTypeRecord() const override;
    // The module's own record: never registered, outside every class's
    // subtree, so no registered class derives from it.
    static const TypeRecord* GetStaticTypeRecord();
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }

    // Version 3. Every pass ends by rebuilding the asset lookup.
    DECLARE_OBJECT_SERIALIZE()

    // Appends the asset's preload slice; false when the bundle does not name
    // the asset.
    bool GetPreloadData(int32_t instanceID, dynamic_array<int32_t>& out) const;
    // Unregisters, then (with an archive) destroys the bundle and closes and
    // unmounts its files; unloadAllLoadedObjects also destroys the objects
    // loaded from them.
    void Unload(bool unloadAllLoadedObjects);
    void RebuildAssetLookup();

    const char* GetAssetBundleName() const { return m_AssetBundleName.c_str(); }
    void SetAssetBundleName(const char* name) { m_AssetBundleName.assign(name, kMemString); }

    dynamic_array<PPtr<Object> > m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility;
    Dependencies m_Dependencies;
    bool m_IsStreamedSceneAssetBundle;

    // Shared, counted; null without an archive.
    ArchiveStorageReader* m_ArchiveStorage;
    // The folder of the archive's data file: an asset-cache entry, or a
    // "mem:" folder that Unload deletes; empty when none.
    core::string m_ArchivePath;
    bool m_ArchiveIsCached;

private:
    template<class TransferFunction>
    void TransferContainer(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferDependencies(TransferFunction& transfer);
    void ReadVersion1(SafeReader& reader);

    ConstantString m_AssetBundleName;
    OpenHashMap<int32_t, const AssetInfo*, IntegerKeyHash, IntegerKeyEqual, kMemSerialization> m_AssetLookup;
};
