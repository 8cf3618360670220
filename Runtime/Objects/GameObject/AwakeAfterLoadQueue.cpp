/*
 * Sorts loaded or activated objects into buckets by class and then completes them bucket by
 * bucket. Add files a record under the number GetAwakeBucket picks, and two walks consume the
 * records: AwakeAll goes by instance ID, AwakeInActivationOrder mostly by insertion. Both find
 * each object again through its ID, because an earlier awake may have destroyed it. Objects that
 * are not yet in the instance-ID map therefore have to go through RegisterObjectsInInstanceIDMap
 * before either walk.
 */
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include <algorithm>
#include <utility>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

// Narrow rules must stay above the wide Component rule, which would otherwise take them.
// RectTransform derives from Transform and gets 2, while Camera matches nothing before Component
// and gets 12. A rule with derived false skips subclasses, which fall through to later rules.
int32_t GetAwakeBucket(const TypeRecord* type)
{
    using namespace TypeRecords;
    struct BucketRule
    {
        const TypeRecord* record;
        // Derived classes too, else exactly the record.
        bool derived;
        int32_t bucket;
    };
    // The first rule that holds decides.
    const BucketRule rules[] = {
        { &Transform, true, 2 },
        { &MonoBehaviour, false, 15 },
        { &GameObject, false, 1 },
        { &Animator, false, 13 },
        { &Rigidbody, false, 9 },
        { &Rigidbody2D, false, 9 },
        { &Collider2D, true, 11 },
        { &Canvas, false, 8 },
        { &Component, true, 12 },
        { &GameManager, true, 0 },
        { &Material, false, 5 },
        { &Shader, false, 4 },
        { &Texture, true, 3 },
    };
    for (const BucketRule& rule : rules)
        if (rule.derived ? type->IsDerivedFrom(rule.record) : type == rule.record)
            return rule.bucket;
    // Classes no rule covers, such as Mesh, land here. Nothing yields 6, 10 or 14, so those
    // buckets stay empty.
    return 7;
}

template<size_t... Index>
static std::array<dynamic_array<AwakeRecord>, sizeof...(Index)> MakeBuckets(MemoryLabel label, std::index_sequence<Index...>)
{
    // The comma expression drops Index and keeps a fresh array, giving one per index, each built
    // with the label.
    return { ((void)Index, dynamic_array<AwakeRecord>(label))... };
}

AwakeAfterLoadQueue::AwakeAfterLoadQueue(MemoryLabel label)
    : m_Buckets(MakeBuckets(label, std::make_index_sequence<kBucketCount>()))
{
}

void AwakeAfterLoadQueue::Reserve(size_t count)
{
    // How the objects split over the classes is not known here, so each of the fifteen buckets
    // gets the full count: Reserve(4) makes room for 60 records.
    for (int32_t bucket = 1; bucket < kBucketCount; ++bucket)
        m_Buckets[bucket].reserve(count);
}

void AwakeAfterLoadQueue::Clear()
{
    for (dynamic_array<AwakeRecord>& bucket : m_Buckets)
        bucket.clear_dealloc();
}

void AwakeAfterLoadQueue::Add(Object& object)
{
    const TypeRecord* type = object.GetTypeRecord();
    // There is no check for duplicates: an object added twice is awoken twice. The stored ID and
    // type let later steps sort the record without touching the object.
    m_Buckets[GetAwakeBucket(type)].push_back(AwakeRecord{ &object, object.GetInstanceID(), type });
}

void AwakeAfterLoadQueue::RegisterObjectsInInstanceIDMap()
{
    InstanceIDMapLock lock;
    // This walk uses the stored pointers, since a lookup by ID may not find the objects until they
    // are inserted.
    for (const dynamic_array<AwakeRecord>& bucket : m_Buckets)
        for (const AwakeRecord& record : bucket)
            Object::AssignTypeIndexAndInsert(record.object);
}

size_t AwakeAfterLoadQueue::GetBucketSize(int32_t bucket) const
{
    return bucket >= 0 && bucket < kBucketCount ? m_Buckets[bucket].size() : 0;
}

// Calls fn on the live object of every record in order; an object destroyed
// by an earlier call no longer resolves and is skipped.
template<class Function>
static void ForEachLiveObject(const dynamic_array<AwakeRecord>& bucket, Function fn)
{
    // Size and record are read anew on each pass, so no iterator is held across fn.
    for (size_t i = 0; i < bucket.size(); ++i)
        if (Object* object = InstanceIDToObject(bucket[i].instanceID))
            fn(*object);
}

static void AwakeObjects(const dynamic_array<AwakeRecord>& bucket, AwakeFromLoadMode mode)
{
    ForEachLiveObject(bucket, [mode](Object& object) { object.AwakeAfterLoad(mode); });
}

static void CheckObjects(const dynamic_array<AwakeRecord>& bucket)
{
    ForEachLiveObject(bucket, [](Object& object) { object.CheckConsistency(); });
}

void AwakeAfterLoadQueue::AwakeAll()
{
    // A loaded Transform its father does not list would be left outside
    // every hierarchy; its check links it back before any tree is built.
    CheckObjects(m_Buckets[kTransformBucket]);
    // The script bucket is sorted by instance ID here like the others; execution order plays no
    // part in this walk.
    for (int32_t bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeBucket(bucket, kDidLoadFromDisk);
}

void AwakeAfterLoadQueue::AwakeBucket(int32_t bucket, AwakeFromLoadMode mode)
{
    if (bucket < 0 || bucket >= kBucketCount)
        return;
    dynamic_array<AwakeRecord>& records = m_Buckets[bucket];
    // The comparison is signed, so -4 comes before 6. The sort rearranges the stored records, and
    // a later walk starts from that order.
    std::stable_sort(records.begin(), records.end(),
        [](const AwakeRecord& a, const AwakeRecord& b) { return a.instanceID < b.instanceID; });
    // Destroying a game object while game objects are being awoken would
    // pull components from under the loop.
    const bool restrict = bucket == kGameObjectBucket;
    // The earlier setting is kept and put back after the loop, so a restriction set by the caller
    // outlasts this call.
    const int32_t previous = restrict ? SetDisableImmediateDestruction(kAwakeFromLoadInProgress) : 0;
    AwakeObjects(records, mode);
    if (restrict)
        SetDisableImmediateDestruction(previous);
}

void AwakeAfterLoadQueue::AwakeInActivationOrder(AwakeFromLoadMode mode, bool checkConsistency)
{
    if (checkConsistency)
    {
        CheckObjects(m_Buckets[kGameObjectBucket]);
        CheckObjects(m_Buckets[kTransformBucket]);
    }
    for (int32_t bucket = 0; bucket < kBucketCount; ++bucket)
    {
        dynamic_array<AwakeRecord>& records = m_Buckets[bucket];
        if (bucket == kScriptBucket)
        {
            // With orders 0, -100 and 0 for IDs 8, 10 and 6, the result is 10, 8, 6: the lowest
            // order first, then the higher ID of the tie. The orders are looked up during the
            // comparisons, so they must not change while the sort runs.
            std::stable_sort(records.begin(), records.end(), [](const AwakeRecord& a, const AwakeRecord& b) {
                const int32_t orderA = Scripting::GetExecutionOrder(a.instanceID, a.type);
                const int32_t orderB = Scripting::GetExecutionOrder(b.instanceID, b.type);
                return orderA != orderB ? orderA < orderB : a.instanceID > b.instanceID;
            });
        }
        // These checks run just before their own bucket awakes, when the game objects in the queue
        // are already awake.
        if (checkConsistency && bucket != kGameObjectBucket && bucket != kTransformBucket)
            CheckObjects(records);
        AwakeObjects(records, mode);
    }
}
