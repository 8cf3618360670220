#pragma once
// The marking state of one unused-asset collection: the table of every live
// object with its flags, the index from instance ID to table position, the
// roots and the stack of positions whose references are still to follow.
// It is also the functor a reference walk hands every reference to.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetScanFunctions.h"
#include "Runtime/Serialization/Remapping/GenerateIDFunctor.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"


class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    // One live object: its type index in bits 0-28 and three flags. The
    // instance ID fills what would be padding, so building the index and
    // collecting the unmarked do not touch the objects again.
    struct Entry
    {
        Object* object;
        uint32_t flags;
        int32_t instanceID;
    };
    static constexpr uint32_t kTypeIndexMask = (1u << 29) - 1;
    static constexpr uint32_t kMarked = 1u << 29;
    static constexpr uint32_t kPersistent = 1u << 30;
    // The object carries the keep-when-unused hide flag.
    static constexpr uint32_t kKeepWhenUnused = 1u << 31;

    explicit GenericSlowGarbageCollector(bool includeScriptReferences);
    ~GenericSlowGarbageCollector() override;

    // The reference callback: marks the object and answers the ID unchanged.
    int32_t MapInstanceID(int32_t instanceID, uint32_t metaFlags) override;
    // Marks the object of the ID when the table holds it unmarked; unless
    // its type is a leaf type its references are followed later. IDs the
    // table does not hold (0 among them) are ignored.
    void MarkInstanceID(int32_t instanceID);
    bool IncludesScriptReferences() const { return m_IncludeScriptReferences; }

    // The phases of a collection, in order.
    // Fills the table from the instance-ID map and keeps the candidates,
    // marking the roots among them.
    void FindLiveObjects();
    // The index over the entries not marked yet.
    void CreateObjectMapping();
    // Marks the managers, the bundle requests' objects, the script roots
    // and what the scan callbacks report, then follows references until
    // nothing is left to follow.
    void MarkObjects();
    // The instance IDs of the unmarked entries, and separately those of the
    // unmarked MonoBehaviours.
    void CollectUnmarked(dynamic_array<int32_t>& unmarked, dynamic_array<int32_t>& unmarkedBehaviours) const;

    const dynamic_array<Entry>& GetObjects() const { return m_Objects; }

private:
    // Type indices outside the type table have neither.
    bool IsLeafType(uint32_t flags) const
    {
        const uint32_t type = flags & kTypeIndexMask;
        return type < m_LeafTypes.size() && m_LeafTypes[type] != 0;
    }
    UnusedAssetScanFunction GetScanFunction(uint32_t flags) const
    {
        const uint32_t type = flags & kTypeIndexMask;
        return type < m_ScanFunctions.size() ? m_ScanFunctions[type] : nullptr;
    }
    // Sets the marked bit; pushes a non-leaf entry on the list given.
    void MarkPosition(uint32_t position, dynamic_array<uint32_t>& pending);
    void MarkScriptRoots();
    static void MarkScriptObjects(const ScriptingObjectPtr* objects, size_t count, void* collector);
    void FollowReferences(uint32_t position);
    void FollowBehaviourScriptReferences(Object& behaviour, bool persistent);

    bool m_IncludeScriptReferences;
    dynamic_array<Entry> m_Objects;
    // Instance ID to position of every entry unmarked when the index was
    // made, kIndexMarked set in the position once the entry is marked: a
    // reference to an object marked already is answered from the bucket
    // the look-up has just read rather than from the entry elsewhere.
    static constexpr uint32_t kIndexMarked = 1u << 31;
    OpenHashMap<int32_t, uint32_t, IntegerKeyHash, IntegerKeyEqual, kMemTempAlloc> m_Index;
    dynamic_array<uint32_t> m_Roots;
    std::atomic<int32_t> m_RootCount{ 0 };
    dynamic_array<uint32_t> m_Stack;
    // By runtime type index: whether the type is a leaf type, and the walk
    // of its references (null: the serialized references).
    dynamic_array<uint8_t> m_LeafTypes;
    dynamic_array<UnusedAssetScanFunction> m_ScanFunctions;
    PPtrRemapper m_Remapper;
};

// The scan's marking of a referenced object; 0 is ignored.
void MarkInstanceIDForScan(int32_t instanceID, GenericSlowGarbageCollector& collector);
