#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
    bool TypeIndexIsDerivedFrom(uint32_t flags, const TypeRecord& type)
    {
        return (flags & GenericSlowGarbageCollector::kTypeIndexMask) - type.runtimeTypeIndex < type.descendantCount;
    }

    // The hide flag that keeps an object although nothing references it.
    constexpr uint32_t kHideFlagDontUnloadUnusedAsset = 32;
    // The transfer flags of the reference walk.
    constexpr uint32_t kScanTransferFlags = 0x2002000;
    // The global managers: table slots 0-24.
    constexpr int32_t kGlobalManagerSlotCount = 25;
    // How many table positions ahead the first reads of the objects are
    // started.
    constexpr size_t kFetchAhead = 8;

    // Objects of these classes are marked, but their references are not
    // followed. Bundles never reach the table.
    const TypeRecord* const kLeafTypes[] = { &TypeRecords::TagManager, &TypeRecords::Mesh, &TypeRecords::RenderTexture,
        &TypeRecords::Cubemap, &TypeRecords::CubemapArray, &TypeRecords::Texture2DArray, &TypeRecords::Texture3D, &TypeRecords::LowerResBlitTexture,
        &TypeRecords::Texture2D, &TypeRecords::Texture, &TypeRecords::PreloadData, &TypeRecords::ResourceManager,
        &TypeRecords::MonoScript, &TypeRecords::NetworkManager };

    enum class Verdict : uint8_t
    {
        kRemove,
        kCandidate,
        kRoot
    };

    // Which objects the collection never deletes, and which it starts from.
    Verdict Classify(Object& object, uint32_t flags)
    {
        const bool keep = (flags & GenericSlowGarbageCollector::kKeepWhenUnused) != 0;
        const Verdict keptIsRoot = keep ? Verdict::kRoot : Verdict::kCandidate;
        // Bundles are released by their own unloading, never here.
        if (object.GetTypeRecord() == AssetBundle::GetStaticTypeRecord())
            return Verdict::kRemove;
        if ((flags & GenericSlowGarbageCollector::kPersistent) != 0)
            return keptIsRoot;
        if (object.IsDerivedFrom(&TypeRecords::GameObject) || object.IsDerivedFrom(&TypeRecords::Transform))
            return Verdict::kRemove;
        if (object.IsDerivedFrom(&TypeRecords::MonoBehaviour))
            return static_cast<Tarvo::Component&>(object).GetGameObject() != nullptr ? Verdict::kRoot : keptIsRoot;
        if (object.IsDerivedFrom(&TypeRecords::Component))
            return Verdict::kRoot;
        return keptIsRoot;
    }
}

GenericSlowGarbageCollector::GenericSlowGarbageCollector(bool includeScriptReferences)
    : m_IncludeScriptReferences(includeScriptReferences), m_Objects(kMemTempAlloc), m_Roots(kMemTempAlloc), m_Stack(kMemTempAlloc),
      m_LeafTypes(kMemTempAlloc), m_ScanFunctions(kMemTempAlloc), m_Remapper(kScanTransferFlags, false)
{
    m_Index.set_empty_key(-1);
    m_Index.set_deleted_key(-2);
    m_Remapper.SetGenerateIDFunctor(this);
    const RuntimeTypeTable& types = GetRuntimeTypeTable();
    m_LeafTypes.resize_initialized(types.count, 0);
    m_ScanFunctions.resize_initialized(types.count, nullptr);
    for (uint32_t i = 0; i < types.count; ++i)
        m_ScanFunctions[i] = FindUnusedAssetScanFunction(types.types[i]);
    for (const TypeRecord* leaf : kLeafTypes)
        if (leaf->runtimeTypeIndex < types.count)
            m_LeafTypes[leaf->runtimeTypeIndex] = 1;
}

static_assert(sizeof(GenericSlowGarbageCollector::Entry) == 16, "the table is a flat array of 16-byte entries");

GenericSlowGarbageCollector::~GenericSlowGarbageCollector() = default;

int32_t GenericSlowGarbageCollector::MapInstanceID(int32_t instanceID, uint32_t)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    auto found = m_Index.find(instanceID);
    if (found == m_Index.end() || (found->second & kIndexMarked) != 0)
        return;
    found->second |= kIndexMarked;
    MarkPosition(found->second & ~kIndexMarked, m_Stack);
}

void GenericSlowGarbageCollector::MarkPosition(uint32_t position, dynamic_array<uint32_t>& pending)
{
    Entry& entry = m_Objects[position];
    entry.flags |= kMarked;
    if (IsLeafType(entry.flags))
        return;
    // The object is read when its position is taken again, for a reference
    // usually after the walk of a sibling: fetching it now overlaps that
    // miss with the sibling's.
    __builtin_prefetch(entry.object);
    pending.push_back(position);
}

void GenericSlowGarbageCollector::FindLiveObjects()
{
    // Each object is classified while its first read has it in the cache:
    // over a hundred thousand objects a second read misses on every one.
    // The verdicts wait beside the table for the filter below.
    dynamic_array<Verdict> verdicts(kMemTempAlloc);
    {
        InstanceIDMapLock lock;
        const InstanceIDMap* map = GetInstanceIDMap();
        if (map == nullptr)
            return;
        m_Objects.reserve(map->size());
        verdicts.reserve(map->size());
        // The map's order is not the objects' memory order, so each object
        // is a miss of its own: the table is filled first without touching
        // them, and the objects some entries ahead are fetched while the
        // current one is read.
        for (const auto& mapped : *map)
            m_Objects.push_back(Entry{ mapped.second, 0, mapped.first });
        for (size_t position = 0; position < m_Objects.size(); ++position)
        {
            if (position + kFetchAhead < m_Objects.size())
                __builtin_prefetch(m_Objects[position + kFetchAhead].object);
            Entry& entry = m_Objects[position];
            Object& object = *entry.object;
            uint32_t flags = object.GetRuntimeTypeIndex() & kTypeIndexMask;
            if (object.IsPersistent())
                flags |= kPersistent;
            if ((object.GetHideFlags() & kHideFlagDontUnloadUnusedAsset) != 0)
                flags |= kKeepWhenUnused;
            entry.flags = flags;
            verdicts.push_back(Classify(object, flags));
        }
    }
    // A removed entry takes the last one's place, which is examined next.
    for (size_t position = 0; position < m_Objects.size();)
    {
        const Verdict verdict = verdicts[position];
        if (verdict == Verdict::kRemove)
        {
            m_Objects[position] = m_Objects.back();
            m_Objects.pop_back();
            verdicts[position] = verdicts.back();
            verdicts.pop_back();
            continue;
        }
        if (verdict == Verdict::kRoot)
            MarkPosition(static_cast<uint32_t>(position), m_Roots);
        ++position;
    }
    m_RootCount.store(static_cast<int32_t>(m_Roots.size()));
}

void GenericSlowGarbageCollector::CreateObjectMapping()
{
    // Sized once: marking never grows it.
    decltype(m_Index) sized(m_Objects.size() * 2);
    sized.set_empty_key(-1);
    sized.set_deleted_key(-2);
    m_Index.swap(sized);
    for (size_t position = 0; position < m_Objects.size(); ++position)
        if ((m_Objects[position].flags & kMarked) == 0)
            m_Index.insert({ m_Objects[position].instanceID, static_cast<uint32_t>(position) });
}

void GenericSlowGarbageCollector::MarkObjects()
{
    for (int32_t slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        if (Object* manager = GetManagerTable().managers[slot])
            MarkInstanceID(manager->GetInstanceID());
    if (AssetBundleManager* bundles = GetAssetBundleManagerPtr())
    {
        dynamic_array<int32_t> requested(kMemTempAlloc);
        bundles->CollectObjectsUsedByRequests(requested);
        for (int32_t instanceID : requested)
            MarkInstanceID(instanceID);
    }
    if (m_IncludeScriptReferences)
        if (ScriptingBridge* bridge = GetScriptingBridge())
            bridge->WalkLiveObjectWrappers(&MarkScriptObjects, this);
    GetGlobalCallbacks().unusedAssetScan.Invoke(*this);

    for (;;)
    {
        uint32_t position;
        if (!m_Stack.empty())
        {
            position = m_Stack.back();
            m_Stack.pop_back();
        }
        else
        {
            const int32_t root = m_RootCount.fetch_sub(1) - 1;
            if (root < 0)
                break;
            position = m_Roots[root];
        }
        FollowReferences(position);
    }
}

void GenericSlowGarbageCollector::MarkScriptObjects(const ScriptingObjectPtr* objects, size_t count, void* collector)
{
    GenericSlowGarbageCollector& self = *static_cast<GenericSlowGarbageCollector*>(collector);
    ScriptingBridge* bridge = GetScriptingBridge();
    for (size_t i = 0; i < count; ++i)
        self.MarkInstanceID(bridge->GetInstanceIDFromObject(objects[i]));
}

void GenericSlowGarbageCollector::FollowReferences(uint32_t position)
{
    const Entry entry = m_Objects[position];
    Object& object = *entry.object;
    const bool persistent = (entry.flags & kPersistent) != 0;
    if (m_IncludeScriptReferences && TypeIndexIsDerivedFrom(entry.flags, TypeRecords::MonoBehaviour))
        FollowBehaviourScriptReferences(object, persistent);
    else if (UnusedAssetScanFunction scan = GetScanFunction(entry.flags))
        scan(object, *this);
    else
        object.SerializeRemapPPtrs(m_Remapper);
}

void GenericSlowGarbageCollector::FollowBehaviourScriptReferences(Object& behaviour, bool persistent)
{
    if (persistent)
        static_cast<Tarvo::Component&>(behaviour).MarkGameObjectForScan(*this);
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr)
        return;
    MarkInstanceID(bridge->GetBehaviourScriptInstanceID(behaviour));
    bridge->WalkBehaviourScriptReferences(behaviour, &MarkScriptObjects, this);
}

void GenericSlowGarbageCollector::CollectUnmarked(dynamic_array<int32_t>& unmarked, dynamic_array<int32_t>& unmarkedBehaviours) const
{
    for (const Entry& entry : m_Objects)
    {
        if ((entry.flags & kMarked) != 0)
            continue;
        unmarked.push_back(entry.instanceID);
        if (TypeIndexIsDerivedFrom(entry.flags, TypeRecords::MonoBehaviour))
            unmarkedBehaviours.push_back(entry.instanceID);
    }
}

void MarkInstanceIDForScan(int32_t instanceID, GenericSlowGarbageCollector& collector)
{
    collector.MarkInstanceID(instanceID);
}
