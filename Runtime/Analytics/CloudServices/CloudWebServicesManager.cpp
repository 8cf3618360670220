/*
 * Keeps one handler per cloud service and drives the listed ones once per frame.
 * GetOrCreateService makes a handler on first request and keeps it in a map; the update list is
 * separate, so a handler can exist without being polled. The player loop calls a free function
 * that looks the manager up in its slot and runs UpdateServices. The registration function at the
 * end binds the factories of the module's classes, so it has to run before one of them is created
 * through its class record.
 */
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"

#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Analytics/Manager/PerformanceReportingManager.h"
#include "Runtime/Analytics/Manager/TarvoAnalyticsManager.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// By service type.
const char* const kServiceNames[] = { "UnknownType", "Analytics", "Editor" };

// The module's hooks: the manager is made from the game's data, so there is
// nothing to publish or withdraw at start-up or shut-down.
void CloudServicesModuleHook() {}
} // namespace

CloudWebServicesManager::CloudWebServicesManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    // The step is a free function that looks the manager up anew each frame, so it holds no
    // pointer to this object and does nothing when the slot has no manager.
    GetPlayerLoopCallbacks().steps[kPlayerLoopCloudWebServicesUpdateSlot] = &PlayerLoopCloudWebServicesUpdate;
}

CloudWebServicesManager::~CloudWebServicesManager()
{
    const std::map<CloudServiceType, CloudServiceHandler*> held = services;
    for (const auto& entry : held)
    {
        // A handler its client still holds outlives the manager.
        entry.second->DetachFromManager();
        entry.second->Release();
    }
    services.clear();
    updateList.clear();
}

const TypeRecord* CloudWebServicesManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* CloudWebServicesManager::GetStaticTypeRecord()
{
    return &TypeRecords::CloudWebServicesManager;
}

template<class TransferFunction>
void CloudWebServicesManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(CloudWebServicesManager)

CloudServiceHandler* CloudWebServicesManager::GetOrCreateService(CloudServiceType type)
{
    const auto found = services.find(type);
    if (found != services.end())
        return found->second;
    // Besides refusing other types, this check bounds the index into kServiceNames below.
    if (type != kCloudServiceAnalytics && type != kCloudServiceEditor)
        return nullptr;
    CloudServiceHandler* handler = NewWithLabel<CloudServiceHandler>(kMemCloudService, this, type, kServiceNames[type]);
    if (handler != nullptr)
        services[type] = handler;
    return handler;
}

void CloudWebServicesManager::ForgetService(CloudServiceHandler* handler)
{
    // The entry goes only when it is this very handler, so a late call for an old one cannot drop
    // a newer handler of the same type. The update list is cleaned either way, of duplicates too.
    const auto found = services.find(handler->GetServiceType());
    if (found != services.end() && found->second == handler)
        services.erase(found);
    updateList.remove(handler);
}

void CloudWebServicesManager::UpdateServices()
{
    for (auto it = updateList.begin(); it != updateList.end();)
    {
        // std::list keeps the other iterators valid, so a handler appended during the pass is
        // still reached in it. A handler leaves by answering true; unlinking itself inside Update
        // would invalidate the iterator in use.
        if ((*it)->Update())
            it = updateList.erase(it);
        else
            ++it;
    }
}

CloudWebServicesManager* GetCloudWebServicesManager()
{
    Object* manager = GetGlobalManager(kCloudWebServicesManagerSlot);
    // The slot yields a plain Object, so its class is checked before the cast; an object of
    // another class counts as no manager.
    return manager != nullptr && manager->IsDerivedFrom(&TypeRecords::CloudWebServicesManager) ? static_cast<CloudWebServicesManager*>(manager) : nullptr;
}

void PlayerLoopCloudWebServicesUpdate()
{
    if (CloudWebServicesManager* manager = GetCloudWebServicesManager())
        manager->UpdateServices();
}
} // namespace CloudWebService
} // namespace TarvoEngine

void RegisterAnalyticsClasses()
{
    using TarvoEngine::CloudWebService::CloudWebServicesManager;
    SetClassFactory(TypeRecords::CloudWebServicesManager, &ObjectFactoryOf<CloudWebServicesManager>, sizeof(CloudWebServicesManager));
    RegisterConnectSettingsClass();
    SetClassFactory(TypeRecords::TarvoAnalyticsManager, &ObjectFactoryOf<TarvoAnalyticsManager>, sizeof(TarvoAnalyticsManager));
    SetClassFactory(TypeRecords::PerformanceReportingManager, &ObjectFactoryOf<PerformanceReportingManager>, sizeof(PerformanceReportingManager));
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&TarvoEngine::CloudWebService::CloudServicesModuleHook);
    registry.perModule.Register(&TarvoEngine::CloudWebService::CloudServicesModuleHook);
    registry.cleanup.Register(&TarvoEngine::CloudWebService::CloudServicesModuleHook);
}
