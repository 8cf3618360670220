// The object model's loading calls. Reading objects from files, the
// activation map and publishing loaded objects are not built yet: until
// they are, no file object is ever read, and only objects the instance-ID
// map holds are found.
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"

Object* FilePersistentManager::LoadObject(int32_t)
{
    return nullptr;
}

Object* FilePersistentManager::GetOrProduceObjectThreadSafe(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    InstanceIDMapLock lock;
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->Find(instanceID) : nullptr;
}

Object* FilePersistentManager::FindReadActivatingObject(int32_t)
{
    return nullptr;
}
