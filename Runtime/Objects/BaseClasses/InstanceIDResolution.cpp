#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"

static Object* FindInMap(int32_t instanceID)
{
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->Find(instanceID) : nullptr;
}

static Object* FindInMapLocked(int32_t instanceID)
{
    InstanceIDMapLock lock;
    return FindInMap(instanceID);
}

Object* InstanceIDToObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindInMap(instanceID))
        return object;
    return LoadPersistentObject(instanceID);
}

Object* LoadPersistentObject(int32_t instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->LoadObject(instanceID) : nullptr;
}

Object* GetObjectByInstanceID(int32_t instanceID, bool threadSafe)
{
    if (!threadSafe)
        return InstanceIDToObject(instanceID);
    if (PersistentManager* manager = GetPersistentManagerPtr())
        return manager->GetOrProduceObjectThreadSafe(instanceID);
    // No file objects exist: only the map can hold the object.
    return instanceID != 0 ? FindInMapLocked(instanceID) : nullptr;
}

Object* Object::IDToPointerThreadSafe(int32_t instanceID, uint32_t flags)
{
    if ((flags & 1u) == 0)
        return InstanceIDToObject(instanceID);
    if (Object* object = FindInMapLocked(instanceID))
        return object;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->FindReadActivatingObject(instanceID) : nullptr;
}

bool IsInstanceIDLoadedOrAvailable(int32_t instanceID)
{
    if (FindInMap(instanceID) != nullptr)
        return true;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->IsInstanceIDAvailable(instanceID);
}

void RemoveLoadedInstanceIDs(int32_t* instanceIDs, int32_t count)
{
    if (instanceIDs == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        if (FindInMap(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
}

FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->InstanceIDToLocalFileID(instanceID) : FileIDAndPathID{ 0, 0 };
}

int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->LocalFileIDToInstanceID(FileIDAndPathID{ fileID, pathID }) : 0;
}
