#pragma once
// From instance IDs to objects: the map first, then the persistent manager,
// which loads file objects on demand. Without a persistent manager only the
// map answers.
#include <cstdint>
#include "Runtime/Serialization/PersistentManager.h"

class Object;

// The conversion of a PPtr: 0 gives null; an ID mapped to an object gives
// it; any other ID is loaded through LoadPersistentObject.
Object* InstanceIDToObject(int32_t instanceID);
// Null for IDs <= 0, which no file holds.
Object* LoadPersistentObject(int32_t instanceID);
// threadSafe: for the loading thread (objects being loaded count too);
// otherwise InstanceIDToObject.
Object* GetObjectByInstanceID(int32_t instanceID, bool threadSafe);

// True when the map holds an object for the ID or a file can provide it
// (nothing is loaded); false for 0. Takes the instance-ID lock for the map
// and releases it before it asks the persistent manager: the caller must not
// hold it.
bool DoesObjectWithInstanceIDExist(int32_t instanceID);
// The caller holds the instance-ID lock.
// Sets to 0 every entry whose object is in memory already.
void RemoveLoadedInstanceIDs(int32_t* instanceIDs, int32_t count);

// References of the file being written or read, through the installed
// reference translator (the persistent manager's conversions, or a writer's
// own); (0, 0) and 0 without one.
FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID);
int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID);
