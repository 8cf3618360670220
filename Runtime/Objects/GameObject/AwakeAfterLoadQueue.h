#pragma once
// AwakeAfterLoadQueue: completes loaded or activated objects by calling
// Object::AwakeAfterLoad in a fixed order of sixteen class buckets, so that
// managers, game objects and transforms are ready before the components
// that use them.
#include <array>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/Object.h"

struct AwakeRecord
{
    Object* object;
    int32_t instanceID;
    const TypeRecord* type;
};

class AwakeAfterLoadQueue
{
public:
    static constexpr int32_t kBucketCount = 16;
    // Script behaviours: ordered by their execution order.
    static constexpr int32_t kScriptBucket = 15;
    static constexpr int32_t kGameObjectBucket = 1;
    static constexpr int32_t kTransformBucket = 2;

    explicit AwakeAfterLoadQueue(MemoryLabel label);
    AwakeAfterLoadQueue(const AwakeAfterLoadQueue&) = delete;
    AwakeAfterLoadQueue& operator=(const AwakeAfterLoadQueue&) = delete;

    // Reserves every bucket but the first for count records.
    void Reserve(size_t count);
    // Empties every bucket and frees its memory.
    void Clear();
    // Appends {object, its instance ID, its class} to its class's bucket.
    void Add(Object& object);
    // Under the instance-ID lock, publishes every record's object.
    void RegisterObjectsInInstanceIDMap();
    // Checks the consistency of every transform, then AwakeBucket (i, 3)
    // for every bucket in order.
    void AwakeAll();
    // Sorts the bucket by ascending instance ID and awakes its objects;
    // bucket 1 runs with immediate destruction restricted (word 4). A bucket
    // outside 0-15 does nothing.
    void AwakeBucket(int32_t bucket, AwakeFromLoadMode mode);
    // Buckets in order, each in insertion order except the script bucket,
    // which goes by execution order (ascending), then instance ID
    // (descending). With checkConsistency, every object is checked first:
    // game objects and transforms before anything is awoken, the others
    // bucket by bucket.
    void AwakeInActivationOrder(AwakeFromLoadMode mode, bool checkConsistency);

    size_t GetBucketSize(int32_t bucket) const;
    const AwakeRecord& GetRecord(int32_t bucket, size_t index) const { return m_Buckets[bucket][index]; }

private:
    std::array<dynamic_array<AwakeRecord>, kBucketCount> m_Buckets;
};

// The bucket an object of the class is awoken in (0-15).
int32_t GetAwakeBucket(const TypeRecord* type);
