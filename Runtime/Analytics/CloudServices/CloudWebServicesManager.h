#pragma once
// CloudWebServicesManager (class 301, global manager slot 20): one handler
// per cloud service type, driven once per frame by the player-loop step
// PlayerLoopCloudWebServicesUpdate, which its creation installs. It
// serializes nothing beyond its base.
#include <list>
#include <map>
#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum { kCloudWebServicesManagerSlot = 20 };

namespace TarvoEngine
{
namespace CloudWebService
{
class CloudWebServicesManager : public GlobalGameManager
{
public:
    CloudWebServicesManager(MemoryLabel label, ObjectCreationMode mode);
    // Releases every handler (each release may take its handler out of the
    // map, so a copy is walked).
    ~CloudWebServicesManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    // The handler of the type, made on first use; null for types other than
    // analytics and editor.
    CloudServiceHandler* GetOrCreateService(CloudServiceType type);
    // Calls Update on every listed handler, in insertion order, unlinking
    // those that answer true.
    void UpdateServices();

    void AddToUpdateList(CloudServiceHandler* handler) { updateList.push_back(handler); }
    void RemoveFromUpdateList(CloudServiceHandler* handler) { updateList.remove(handler); }
    void ForgetService(CloudServiceHandler* handler);
    size_t GetUpdateListSize() const { return updateList.size(); }

private:
    std::map<CloudServiceType, CloudServiceHandler*> services;
    std::list<CloudServiceHandler*> updateList;
};

// The manager in slot 20, or null.
CloudWebServicesManager* GetCloudWebServicesManager();
// The frame step: the manager's UpdateServices, when there is a manager.
void PlayerLoopCloudWebServicesUpdate();
} // namespace CloudWebService
} // namespace TarvoEngine

// The factories of classes 301 and 310 and the module's hooks; called by
// the start-up registration lists.
void RegisterAnalyticsClasses();
