/*
 * Turns instance IDs into objects, existence answers or file references. InstanceIDToObject falls
 * through from the map to LoadPersistentObject, and both GetObjectByInstanceID and
 * IDToPointerThreadSafe end there unless the caller asks for the thread-safe route. The two
 * file-reference functions forward to the reference translator.
 */
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"

Object* InstanceIDToObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectInMemoryUnlocked(instanceID))
        return object;
    return LoadPersistentObject(instanceID);
}

Object* LoadPersistentObject(int32_t instanceID)
{
    // A runtime ID such as -12 that the map does not hold therefore ends as null without asking
    // the manager.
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
    return instanceID != 0 ? FindObjectInMemory(instanceID) : nullptr;
}

Object* Object::IDToPointerThreadSafe(int32_t instanceID, uint32_t flags)
{
    // Only bit 0 counts: flags 2 act like 0 and may load the object, flags 3 act like 1.
    if ((flags & 1u) == 0)
        return InstanceIDToObject(instanceID);
    if (Object* object = FindObjectInMemory(instanceID))
        return object;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->FindReadActivatingObject(instanceID) : nullptr;
}

bool DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    if (instanceID == 0)
        return false;
    if (FindObjectInMemory(instanceID) != nullptr)
        return true;
    // The persistent manager takes its own locks: asked with the map's
    // lock released.
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->IsInstanceIDAvailable(instanceID);
}

void RemoveLoadedInstanceIDs(int32_t* instanceIDs, int32_t count)
{
    if (instanceIDs == nullptr)
        return;
    // Entries keep their positions: if 10 is in memory and 12 is not, {10, 12} becomes {0, 12}. A
    // count of zero or less changes nothing.
    for (int32_t i = 0; i < count; ++i)
        if (FindObjectInMemoryUnlocked(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
}

FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID)
{
    return TranslateInstanceIDToFileIDAndPathID(instanceID);
}

int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID)
{
    return TranslateFileIDAndPathIDToInstanceID(fileID, pathID);
}
