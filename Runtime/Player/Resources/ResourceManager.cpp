/*
 * Keeps two tables: an ordered multimap from path to object, searched with a lower-cased copy of
 * the query, and a vector of dependency records, searched by binary search on the object's
 * instance ID. A read through Transfer replaces both and sorts the records, which FindRecord
 * relies on. PreloadDependencies walks the records from a root twice, first requesting scripts and
 * then everything, and changes neither table.
 */
#include "Runtime/Player/Resources/ResourceManager.h"
#include <algorithm>
#include <cstring>
#include <set>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MapSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
    typedef SerializedMapPair<core::string, PPtr<Object> > StoredPath;
    typedef std::vector<StoredPath, stl_allocator<StoredPath, kMemTempAlloc> > StoredPaths;
    typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemTempAlloc> > VisitedSet;

    // A base and its descendants are tested as one run of indices starting at the base: with base
    // index 40 and count 3, index 42 gives 2 and passes, 43 gives 3 and fails. A null type matches
    // nothing.
    bool IsOfType(const TypeRecord* type, const TypeRecord& base)
    {
        return type != nullptr && type->runtimeTypeIndex - base.runtimeTypeIndex < base.descendantCount;
    }

    // The class of the object without loading it: in memory, or as its
    // file's object table stores it.
    const TypeRecord* FindTypeWithoutLoading(int32_t instanceID)
    {
        if (Object* object = FindObjectInMemory(instanceID))
            return object->GetTypeRecord();
        FilePersistentManager* manager = GetPersistentManager();
        // Without a manager the class is unknown, so pass 1 leaves the object to pass 2.
        return manager != nullptr ? manager->GetSerializedClassOfInstanceID(instanceID) : nullptr;
    }

    // Pass 1 loads scripts only; pass 2 everything.
    void LoadDependency(int32_t instanceID, bool scriptsOnly)
    {
        if (instanceID == 0)
            return;
        // In pass 2 the first condition already decides, and no class is looked up.
        if (!scriptsOnly || IsOfType(FindTypeWithoutLoading(instanceID), TypeRecords::MonoScript))
            InstanceIDToObject(instanceID);
    }
}

template<class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

bool ResourceManager::PathLess::operator()(const core::string& a, const core::string& b) const
{
    // With "a" and "a/x" the common length is 1 and the bytes tie, so the sizes 1 and 3 put "a"
    // first. An empty string has no common bytes and skips memcmp.
    const size_t common = std::min(a.size(), b.size());
    const int order = common != 0 ? memcmp(a.data(), b.data(), common) : 0;
    return order != 0 ? order < 0 : a.size() < b.size();
}

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

const TypeRecord* ResourceManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* ResourceManager::GetStaticTypeRecord()
{
    return &TypeRecords::ResourceManager;
}

ResourceManager::range ResourceManager::GetPathRange(const core::string& path) const
{
    // Only this temporary copy is folded. The returned iterators point into m_Container, so they
    // remain valid after it is gone.
    core::string query(path, kMemTempAlloc);
    for (size_t i = 0; i < query.size(); ++i)
        if (query[i] >= 'A' && query[i] <= 'Z')
            query[i] = char(query[i] - 'A' + 'a');
    return m_Container.equal_range(query);
}

const ResourceManager_Dependency* ResourceManager::FindRecord(int32_t instanceID) const
{
    // Needs the records in ascending ID order. Among equal IDs lower_bound stops at the first;
    // with 10, 10, 20, 30 a search for 15 stops at 20, and the comparison below turns that into
    // null.
    DependencyContainer::const_iterator found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
        [](const ResourceManager_Dependency& record, int32_t id) { return record.m_Object.GetInstanceID() < id; });
    return found != m_DependentAssets.end() && found->m_Object.GetInstanceID() == instanceID ? &*found : nullptr;
}

void ResourceManager::PreloadDependencies(int32_t root) const
{
    // Depth first in list order, on an explicit stack: a dependency is
    // loaded before its own record is expanded, each record once per pass.
    struct Frame
    {
        const ResourceManager_Dependency* record;
        size_t next;
    };
    // Shared by both passes, since each pass ends only when it is empty. The frames point into
    // m_DependentAssets, which must not change during the walk.
    std::vector<Frame, stl_allocator<Frame, kMemTempAlloc> > stack;
    for (bool scriptsOnly : { true, false })
    {
        // Fresh for each pass: pass 2 has to expand the records that pass 1 already visited.
        VisitedSet visited;
        auto enter = [&](int32_t instanceID) {
            if (visited.count(instanceID) != 0)
                return;
            const ResourceManager_Dependency* record = FindRecord(instanceID);
            // An object without a record is a leaf: it may have been requested, but there is
            // nothing to expand.
            if (record == nullptr)
                return;
            // Marked on entry and not on completion, so a cycle that leads back to a record still
            // on the stack ends here.
            visited.insert(instanceID);
            stack.push_back(Frame{ record, 0 });
        };
        enter(root);
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.next == frame.record->m_Dependencies.size())
            {
                stack.pop_back();
                continue;
            }
            // The index advances and the ID is copied out before enter, whose push_back may move
            // the frames and leave this reference dangling.
            const int32_t dependency = frame.record->m_Dependencies[frame.next++].GetInstanceID();
            LoadDependency(dependency, scriptsOnly);
            // Entered even when pass 1 did not load it, so that scripts further down are still
            // found.
            enter(dependency);
        }
    }
}

void ResourceManager::AddPath(const core::string& path, PPtr<Object> object)
{
    // The key is rebuilt under kMemResource to live as long as the map. The multimap puts it after
    // existing entries with the same key.
    m_Container.emplace(core::string(path, kMemResource), object);
}

void ResourceManager::AddDependency(const ResourceManager_Dependency& dependency)
{
    // Appends without sorting; lookups depend on the order in which the callers add, until a read
    // sorts the records.
    m_DependentAssets.push_back(dependency);
}

template<class TransferFunction>
void ResourceManager::TransferContainer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
    {
        // Remapping changes only the object references, in place; the paths and their order stay
        // as they are.
        for (Container::value_type& entry : m_Container)
            transfer.Transfer(entry.second, "second");
        return;
    }
    StoredPaths stored;
    if constexpr (TransferFunction::kIsWriting)
    {
        stored.reserve(m_Container.size());
        for (const Container::value_type& entry : m_Container)
            stored.push_back(StoredPath{ entry.first, entry.second });
    }
    transfer.TransferWithTypeName(stored, "m_Container", "map");
    if constexpr (TransferFunction::kIsReading)
    {
        // Replaced only after the whole list was read. Inserting in stored order keeps the
        // sequence of equal keys, such as 5, 3, 9 under one path.
        m_Container.clear();
        for (const StoredPath& entry : stored)
            AddPath(entry.first, entry.second);
    }
}

// The order of these calls is the stored order of the fields. Only a read sorts the records; a
// remap changes their IDs and leaves them in place.
template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(1);
    TransferContainer(transfer);
    if constexpr (TransferFunction::kIsReading)
    {
        // A field the safe reader does not find still leaves no old record.
        DependencyContainer stored;
        transfer.Transfer(stored, "m_DependentAssets");
        m_DependentAssets.swap(stored);
        // Instance IDs are assigned when the file loads: the stored order
        // says nothing about them.
        std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
            [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) { return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID(); });
    }
    else
        transfer.Transfer(m_DependentAssets, "m_DependentAssets");
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager* GetResourceManager()
{
    // The cast is unchecked: slot 12 must hold a ResourceManager or null.
    return static_cast<ResourceManager*>(GetGlobalManager(kResourceManagerSlot));
}

void RegisterResourceManagerClass()
{
    SetClassFactory(TypeRecords::ResourceManager, &ObjectFactoryOf<ResourceManager>, sizeof(ResourceManager));
}
