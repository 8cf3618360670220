/*
 * Keeps one process-wide table of counts keyed by instance ID and reports its keys to the
 * unused-asset scan. The scan callback receives the storage's own address, so it stays registered
 * exactly from constructor to destructor.
 */
#include "Runtime/Player/BatchDelete/AssetReferenceStorage.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"

static constinit LazyStaticPointer<AssetReferenceStorage> s_AssetReferenceStorage(kMemAssetReference);

AssetReferenceStorage::AssetReferenceStorage()
{
    m_Counts.set_empty_key(0);
    m_Counts.set_deleted_key(-1);
    GetGlobalCallbacks().unusedAssetScan.Register(nullptr, &MarkCountedForScan, this);
}

AssetReferenceStorage::~AssetReferenceStorage()
{
    GetGlobalCallbacks().unusedAssetScan.Unregister(&MarkCountedForScan, this);
}

void AssetReferenceStorage::MarkCountedForScan(const void* storage, GenericSlowGarbageCollector& collector)
{
    // Only the keys matter here: an ID is marked alike whether its count is 1 or 50.
    for (const auto& counted : static_cast<const AssetReferenceStorage*>(storage)->m_Counts)
        MarkInstanceIDForScan(counted.first, collector);
}

void AssetReferenceStorage::Release(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    auto entry = m_Counts.find(instanceID);
    if (entry == m_Counts.end())
        return;
    // A count of 2 becomes 1 and stays; 1 becomes 0 and the entry goes, so later scans no longer
    // mark the ID.
    if (--entry->second <= 0)
        m_Counts.erase(entry);
}

void RegisterAssetReferenceStorageCallbacks()
{
    s_AssetReferenceStorage.Register("AssetReferenceStorage", "Player", true, 0);
}

AssetReferenceStorage* GetAssetReferenceStorage()
{
    return s_AssetReferenceStorage.IsCreated() ? s_AssetReferenceStorage.Get() : nullptr;
}
