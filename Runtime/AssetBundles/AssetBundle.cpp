/*
 * Implements the asset bundle object: its stored table of named assets, the lookup from an asset's
 * instance ID to the objects to preload with it, and the teardown of the archive behind it.
 * Serialization fills the container and the preload table, and each serialization entry point then
 * rebuilds the lookup, which points into the container's entries. Unloading is strictly ordered:
 * loaded objects and ID mappings go first, then the bundle object, then the open serialized files,
 * and last the archive and its backing storage.
 */
#include "Runtime/AssetBundles/AssetBundle.h"
#include <vector>
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundleNaming.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Cache/CachingManager.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/SerializedStateCopy.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// Outside every registered subtree: IsDerivedFrom answers false for any
// registered class, and only this record names a bundle.
TypeRecord s_AssetBundleTypeRecord{ &TypeRecords::NamedObject, nullptr, "AssetBundle", "", -1, (int32_t)sizeof(AssetBundle),
    0x80000000u, 0, false, false, true };

const int32_t kHideFlagsOfBundles = 61;

// One stored container entry.
template<class Second>
struct ContainerPair
{
    // The field names and the type string describe the stored layout, so they have to match
    // existing data.
    core::string first;
    Second second;

    static const char* GetTypeString() { return "pair"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

template<class Second>
using ContainerPairs = std::vector<ContainerPair<Second>, stl_allocator<ContainerPair<Second>, kMemTempAlloc> >;
typedef std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > StoredNames;
}

template<class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PreloadTable(kMemDynamicArray), m_RuntimeCompatibility(1),
      m_IsStreamedSceneAssetBundle(false), m_ArchiveStorage(nullptr), m_ArchivePath(kMemString), m_ArchiveIsCached(false)
{
    m_AssetBundleName.create_empty();
    // The hash map reserves this key for empty slots, so 0 must never be inserted;
    // RebuildAssetLookup skips such IDs. The key has to be set before the map is used.
    m_AssetLookup.set_empty_key(0);
    SetHideFlags(kHideFlagsOfBundles);
}

AssetBundle::~AssetBundle()
{
    // Whatever destroys a bundle, no table keeps pointing at it.
    if (AssetBundleManager* manager = GetAssetBundleManagerPtr())
        manager->UnregisterAssetBundle(this);
    m_AssetBundleName.release();
}

const TypeRecord* AssetBundle::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AssetBundle::GetStaticTypeRecord()
{
    return &s_AssetBundleTypeRecord;
}

template<class TransferFunction>
void AssetBundle::TransferContainer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
    {
        // Remapping changes references in place. The list of pairs used below is copied back only
        // when reading, so changes made to it here would be lost.
        for (Container::iterator it = m_Container.begin(); it != m_Container.end(); ++it)
            transfer.Transfer(it->second, "second");
        return;
    }
    // Starts from the current entries: stored data without the field keeps them.
    ContainerPairs<AssetInfo> pairs;
    pairs.reserve(m_Container.size());
    for (const Container::value_type& entry : m_Container)
        pairs.push_back(ContainerPair<AssetInfo>{ entry.first, entry.second });
    // The pairs are stored under the type name of a map, although a vector carries them.
    transfer.TransferWithTypeName(pairs, "m_Container", "map");
    if constexpr (TransferFunction::kIsReading)
    {
        // Clearing drops the entries that m_AssetLookup points at, so the lookup must not be used
        // until it has been rebuilt.
        m_Container.clear();
        for (const ContainerPair<AssetInfo>& pair : pairs)
            m_Container.insert(Container::value_type(pair.first, pair.second));
    }
}

template<class TransferFunction>
void AssetBundle::TransferDependencies(TransferFunction& transfer)
{
    // The constant strings are transferred through ordinary temporary strings, filled from the
    // current values so that a field absent from the data keeps what was there.
    core::string name(m_AssetBundleName.c_str(), kMemTempAlloc);
    transfer.Transfer(name, "m_AssetBundleName");
    StoredNames names;
    for (const ConstantString& dependency : m_Dependencies)
        names.push_back(core::string(dependency.c_str(), kMemTempAlloc));
    transfer.Transfer(names, "m_Dependencies");
    if constexpr (TransferFunction::kIsReading)
    {
        m_AssetBundleName.assign(name.c_str(), kMemString);
        m_Dependencies.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            m_Dependencies[i].assign(names[i].c_str(), kMemString);
    }
}

// Version 1 stored a bare object reference where later versions store an AssetInfo, both in the
// container and for the main asset. The references are wrapped here.
void AssetBundle::ReadVersion1(SafeReader& reader)
{
    ContainerPairs<PPtr<Object> > pairs;
    reader.TransferWithTypeName(pairs, "m_Container", "map");
    PPtr<Object> mainAsset = m_MainAsset.asset;
    reader.Transfer(mainAsset, "m_MainAsset");
    m_Container.clear();
    for (const ContainerPair<PPtr<Object> >& pair : pairs)
    {
        AssetInfo info;
        info.asset = pair.second;
        m_Container.insert(Container::value_type(pair.first, info));
    }
    // Starting from a fresh AssetInfo drops a preload slice left from earlier contents.
    m_MainAsset = AssetInfo();
    m_MainAsset.asset = mainAsset;
}

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(3);
    // Data without this field must end up with 0, not with the constructor's 1. It is therefore
    // reset before the old version paths below, which do not read it.
    if constexpr (TransferFunction::kIsReading)
        m_RuntimeCompatibility = 0;
    // Only SafeReader can take the version 1 path, and the compile-time test keeps the call out of
    // the other instantiations.
    if constexpr (std::is_same_v<TransferFunction, SafeReader>)
    {
        if (transfer.IsOldVersion(1))
        {
            ReadVersion1(transfer);
            return;
        }
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    TransferContainer(transfer);
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    // Version 2 data was written before the field existed.
    if (!transfer.IsOldVersion(2))
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    // The bundle's name and its dependencies are plain strings without object references, so
    // remapping has nothing to do there.
    if constexpr (!TransferFunction::kIsRemapping)
        TransferDependencies(transfer);
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
}

// The rebuild follows every kind of pass: reading replaces the container's entries, and remapping
// can change the instance IDs that serve as keys.
void AssetBundle::SerializeStreamedWrite(StreamedWriter& writer) { TransferObject(*this, writer); RebuildAssetLookup(); }
void AssetBundle::SerializeStreamedRead(StreamedReader& reader) { TransferObject(*this, reader); RebuildAssetLookup(); }
void AssetBundle::SerializeRemapPPtrs(PPtrRemapper& remapper) { TransferObject(*this, remapper); RebuildAssetLookup(); }
void AssetBundle::SerializeTypeTree(TypeTreeGenerator& generator) { TransferObject(*this, generator); RebuildAssetLookup(); }
void AssetBundle::SerializeStreamedReadSwapped(SwappedStreamedReader& reader) { TransferObject(*this, reader); RebuildAssetLookup(); }
void AssetBundle::SerializeSafeRead(SafeReader& reader) { TransferObject(*this, reader); RebuildAssetLookup(); }
INSTANTIATE_TEMPLATE_TRANSFER(AssetBundle)

void AssetBundle::RebuildAssetLookup()
{
    m_AssetLookup.clear();
    for (const Container::value_type& entry : m_Container)
    {
        // An entry without an object has ID 0, which is the map's reserved key.
        const int32_t instanceID = entry.second.asset.GetInstanceID();
        if (instanceID != 0)
            m_AssetLookup.insert({ instanceID, &entry.second }); // the first entry stays
    }
}

bool AssetBundle::GetPreloadData(int32_t instanceID, dynamic_array<int32_t>& out) const
{
    // False means the ID belongs to no container entry. An entry with an empty slice still returns
    // true, and results are appended to out without clearing it.
    auto found = m_AssetLookup.find(instanceID);
    if (found == m_AssetLookup.end())
        return false;
    const AssetInfo& info = *found->second;
    // The 64-bit sum keeps a large index plus size from overflowing. Index -2 with size 5 ends at
    // 3 and yields table entries 0, 1 and 2; index 8 with size 5 in a table of 10 yields 8 and 9.
    const int64_t begin = info.preloadIndex;
    const int64_t end = begin + info.preloadSize;
    // A slice outside the table names nothing more.
    for (int64_t i = std::max<int64_t>(begin, 0); i < end && i < (int64_t)m_PreloadTable.size(); ++i)
        out.push_back(m_PreloadTable[(size_t)i].GetInstanceID());
    return true;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    // Taken now because the bundle is later destroyed through its ID.
    const int32_t instanceID = GetInstanceID();
    GetAssetBundleManager().UnregisterAssetBundle(this);
    // Without an archive only the unregistering happens; the error is logged and the bundle object
    // is not destroyed here.
    if (m_ArchiveStorage == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    // Everything needed after the bundle's destruction is copied into locals, as members cannot be
    // read then. The nodes reference points into the storage, so it holds until the Release below.
    ArchiveStorageReader* storage = m_ArchiveStorage;
    const core::string archivePath = m_ArchivePath;
    const bool archiveIsCached = m_ArchiveIsCached;
    const ArchiveNodes& nodes = storage->GetNodes();
    // All node paths are joined to one mount point, taken from the first node.
    const core::string mountPoint = nodes.empty() ? core::string("archive:/") : GetArchiveMountPoint(nodes[0].path);

    FilePersistentManager* persistentManager = GetPersistentManager();
    for (const ArchiveNode& node : nodes)
    {
        if ((node.flags & kNodeFlagSerializedFile) == 0 || persistentManager == nullptr)
            continue;
        const core::string path = JoinPath(mountPoint, node.path);
        if (unloadAllLoadedObjects)
        {
            // The IDs are gathered before the lock is taken. Each one is looked up again under the
            // lock, so an ID whose object is no longer in memory is skipped.
            InstanceIDSet loaded;
            persistentManager->CollectLoadedInstanceIDsOfFile(path, loaded);
            InstanceIDMapLock lock;
            for (int32_t id : loaded)
            {
                if (Object* object = FindObjectInMemoryUnlocked(id))
                    DestroySingleObjectUnlocked(object);
            }
        }
        // Runs whether or not the objects were destroyed, and has to come after the collection
        // above, which asks for the same file's IDs.
        persistentManager->RemoveInstanceIDsOfFile(path);
    }

    DestroyObjectFromInstanceID(instanceID); // this object is gone from here on

    // A second pass, because the serialized files are closed only after the bundle object is gone,
    // yet before the archive that holds them is unmounted.
    for (const ArchiveNode& node : nodes)
    {
        if ((node.flags & kNodeFlagSerializedFile) != 0 && persistentManager != nullptr)
            persistentManager->UnloadFile(JoinPath(mountPoint, node.path), false);
    }
    if (AssetBundleFileSystem* fileSystem = GetAssetBundleFileSystem())
        fileSystem->UnmountArchive(storage);
    // Gives up this function's hold on the storage; nodes must not be used past this point.
    storage->Release();

    // Without a recorded path there is no cache entry or memory folder to give back.
    if (archivePath.empty())
        return;
    // A cached archive returns its path to the cache. For any other, the memory file system is
    // released only if a memory folder was really deleted.
    if (archiveIsCached)
        GetCachingManager().ReleaseCachedPath(archivePath);
    else if (DeleteMemoryArchiveFolder(archivePath))
        GetFileSystem()->ReleaseMemoryFileSystem();
}
