/*
 * Creates the analytics object on demand and hands it out. The session-started callback and a
 * direct call both end in GetAnalytics, so one object serves both for the manager's lifetime.
 */
#include "Runtime/Analytics/Manager/TarvoAnalyticsManager.h"

#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

using TarvoEngine::Analytics::TarvoAnalytics;

TarvoAnalyticsManager::TarvoAnalyticsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    GetGlobalCallbacks().analyticsSessionStateChanged.Register(nullptr, &OnSessionState, this);
    subscribed = true;
}

TarvoAnalyticsManager::~TarvoAnalyticsManager()
{
    // Unsubscribing comes before the release, so a session start can no longer reach GetAnalytics
    // on this manager.
    if (subscribed)
        GetGlobalCallbacks().analyticsSessionStateChanged.Unregister(&OnSessionState, this);
    // Drops only the manager's own reference: the object lives on while another holder has one.
    if (analytics != nullptr)
        analytics->Release();
}

void TarvoAnalyticsManager::OnSessionState(const void* manager, uint64_t state, uint64_t, uint64_t)
{
    // Other session states must not create the object.
    if (state == TarvoEngine::Connect::kSessionStarted)
        const_cast<TarvoAnalyticsManager*>(static_cast<const TarvoAnalyticsManager*>(manager))->GetAnalytics();
}

TarvoAnalytics* TarvoAnalyticsManager::GetAnalytics()
{
    if (analytics == nullptr)
    {
        // The new object starts with a count of 1, which is the manager's reference, so no AddRef
        // is needed here; a caller that keeps the pointer beyond the manager's life needs its own.
        analytics = NewWithLabel<TarvoAnalytics>(kMemCloudService, TarvoEngine::Connect::GetTarvoConnectClient());
        analytics->Start();
    }
    return analytics;
}

const TypeRecord* TarvoAnalyticsManager::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* TarvoAnalyticsManager::GetStaticTypeRecord() { return &TypeRecords::TarvoAnalyticsManager; }

template<class TransferFunction>
void TarvoAnalyticsManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(TarvoAnalyticsManager)

TarvoAnalyticsManager* GetTarvoAnalyticsManager()
{
    Object* manager = GetGlobalManager(kTarvoAnalyticsManagerSlot);
    return manager != nullptr && manager->IsDerivedFrom(&TypeRecords::TarvoAnalyticsManager) ? static_cast<TarvoAnalyticsManager*>(manager) : nullptr;
}
