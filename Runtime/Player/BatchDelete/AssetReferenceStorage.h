#pragma once
// Reference counts of assets by instance ID. The unused-asset scan treats
// every instance ID counted here as used. An asset reference is a 32-bit
// instance ID field, 0 when empty.
#include <cstdint>
#include "Runtime/Core/Containers/OpenHashMap.h"

class GenericSlowGarbageCollector;

class AssetReferenceStorage
{
public:
    // Instance ID 0 marks empty buckets, -1 erased ones. While the storage
    // exists, the unused-asset scan marks every ID it counts.
    AssetReferenceStorage();
    ~AssetReferenceStorage();
    AssetReferenceStorage(const AssetReferenceStorage&) = delete;
    AssetReferenceStorage& operator=(const AssetReferenceStorage&) = delete;

    // Counts the reference down and forgets the ID at 0; 0 and IDs without a
    // count do nothing.
    void Release(int32_t instanceID);

    // Tests fill the storage through this.
    OpenHashMap<int32_t, int32_t, IntegerKeyHash, IntegerKeyEqual, kMemAssetReference>& GetCountsForTests() { return m_Counts; }

private:
    static void MarkCountedForScan(const void* storage, GenericSlowGarbageCollector& collector);

    OpenHashMap<int32_t, int32_t, IntegerKeyHash, IntegerKeyEqual, kMemAssetReference> m_Counts;
};

// Adds the start-up callback that creates the process-wide storage and the
// shut-down callback that destroys it.
void RegisterAssetReferenceStorageCallbacks();
// Null before start-up and after shut-down.
AssetReferenceStorage* GetAssetReferenceStorage();
