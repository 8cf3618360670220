// The object model's loading calls: producing stored objects, reading them
// into the activation map and publishing them.
//
// Lock order: main lock, activation lock, instance-ID lock. Nothing takes the
// main lock while holding the activation lock, and AwakeAfterLoad runs
// outside the activation lock.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/InstanceIDSink.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

// Mode of objects produced for loading: their IDs stay out of the
// instance-ID map until they are published.
static constexpr ObjectCreationMode kLoadingCreationMode = kCreateObjectFromNonMainThread;
// Objects are read with the loading thread's reference lookup.
static constexpr int32_t kThreadedReadMode = 1;

// Returns null silently when the file gives no creation info for the ID, and with a logged error
// when the type is missing or cannot be produced. The object comes back without its stored data,
// which ReadObjectFromFile fills in later.
Object* FilePersistentManager::ProduceObject(SerializedFile& file, int32_t fileIndex, int64_t localID, int32_t instanceID, ObjectCreationMode mode)
{
    const TypeRecord* type = nullptr;
    SerializedScriptType script;
    MemoryLabel label;
    if (!file.GetObjectCreationInfo(localID, type, script, label))
        return nullptr;
    Object* object = Object::Produce(type, instanceID, label, mode);
    if (object != nullptr)
    {
        if (script.localIdentifier != 0 && type->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            AttachStoredScript(*object, fileIndex, script);
        return object;
    }
    if (type == nullptr)
        ErrorString("Could not produce class with NULL type.");
    else
        ErrorString(FormatString("Could not produce class with ID %d.\nThis could be caused by a class being stripped from the build even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.", type->classID).c_str());
    return nullptr;
}

// Runs within GetOrProduceActivationEntry's hold on the activation lock, and FindActivatingObject
// takes that lock again, so the mutex must allow relocking by its owner. A script that is not
// found or is of another class still has its ID passed on, with null for class and object.
void FilePersistentManager::AttachStoredScript(Object& behaviour, int32_t fileIndex, const SerializedScriptType& reference)
{
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr)
        return;
    const int32_t scriptID = LocalFileIDToInstanceID(fileIndex, FileIDAndPathID{ reference.fileIndex, reference.localIdentifier });
    // The script may be read already but not yet published.
    Object* script = FindActivatingObject(scriptID);
    if (script == nullptr)
        script = FindObjectInMemory(scriptID);
    if (script != nullptr && script->IsDerivedFrom(&TypeRecords::MonoScript))
        bridge->SetScriptAndInstantiate(behaviour, scriptID, bridge->GetScriptClass(*script), script);
    else
        bridge->SetScriptAndInstantiate(behaviour, scriptID, nullptr, nullptr);
}

// Finds or creates the one entry for an ID. The lock is held across production, so two threads
// asking for the same ID get the same object. loadRequested is only raised for an existing entry:
// a later call with false does not cancel a read.
Object* FilePersistentManager::GetOrProduceActivationEntry(SerializedFile& file, const SerializedFileIndexAndLocalID& location, int32_t instanceID, bool loadRequested)
{
    ScopedMutexLock lock(m_ActivationLock);
    ActivationMap::iterator found = m_Activation.find(instanceID);
    if (found != m_Activation.end())
    {
        if (loadRequested)
            found->second.loadRequested = true;
        return found->second.object;
    }
    Object* object = ProduceObject(file, location.serializedFileIndex, location.localIdentifier, instanceID, kLoadingCreationMode);
    if (object == nullptr)
        return nullptr;
    m_Activation.insert({ instanceID, ActivationEntry{ instanceID, object, false, loadRequested } });
    return object;
}

SerializedFile* FilePersistentManager::FindFileHolding(const SerializedFileIndexAndLocalID& location)
{
    SerializedFile* file = OpenFile(location.serializedFileIndex);
    if (file == nullptr || !file->HasObject(location.localIdentifier) || IsLocalIDDestroyed(location.serializedFileIndex, location.localIdentifier))
        return nullptr;
    return file;
}

// Each caller holds the main lock. The result is read but not published: it stays in the
// activation map until a publishing call takes it out.
Object* FilePersistentManager::ReadObjectFromFile(int32_t instanceID, const SerializedFileIndexAndLocalID& location, bool persistent)
{
    SerializedFile* file = FindFileHolding(location);
    if (file == nullptr)
        return nullptr;
    // Passing true keeps ReadPendingObjects from reading the object a second time.
    Object* object = GetOrProduceActivationEntry(*file, location, instanceID, true);
    if (object == nullptr)
        return nullptr;
    // Marks a read as running, which makes LoadObject refuse nested loads; afterwards the previous
    // value is put back rather than a fixed one.
    const int32_t previous = SetReadingFileIndex(location.serializedFileIndex);
    file->ReadObject(location.localIdentifier, kThreadedReadMode, persistent, nullptr, nullptr, *object);
    SetReadingFileIndex(previous);

    // The threaded awake and dataRead change under one hold of the lock. LoadObject's quick path
    // and IntegrateThreadedObject take an entry only once dataRead is set, so they cannot hand out
    // an object before this awake has finished.
    ScopedMutexLock lock(m_ActivationLock);
    object->AwakeAfterLoadThreaded();
    // The read may have grown the map: find the entry again.
    ActivationMap::iterator found = m_Activation.find(instanceID);
    if (found != m_Activation.end())
        found->second.dataRead = true;
    return object;
}

// An entry already requested is returned as it stands. One that was only produced for a reference
// falls through and is read into the same object.
Object* FilePersistentManager::LoadObjectLocked(int32_t instanceID)
{
    {
        ScopedMutexLock lock(m_ActivationLock);
        ActivationMap::iterator found = m_Activation.find(instanceID);
        if (found != m_Activation.end() && found->second.loadRequested)
            return found->second.object;
    }
    SerializedFileIndexAndLocalID location;
    if (!InstanceIDToSerializedFileIndexAndLocalID(instanceID, location))
        return nullptr;
    return ReadObjectFromFile(instanceID, location, true);
}

Object* FilePersistentManager::LoadObject(int32_t instanceID)
{
    {
        // The quick path does without the main lock, so an object already read can be had while a
        // long load holds that lock. Locked by hand because the lock must be dropped before
        // AwakeAfterLoad.
        m_ActivationLock.Lock();
        ActivationMap::iterator found = m_Activation.find(instanceID);
        if (found != m_Activation.end() && found->second.dataRead)
        {
            Object* object = found->second.object;
            // Leaving the activation map and entering the instance-ID map happen under one hold,
            // so GetOrProduceObjectThreadSafe, which checks both under this lock, finds the object
            // in one of them.
            m_Activation.erase(found);
            Object::InsertInInstanceIDMap(object);
            m_ActivationLock.Unlock();
            object->AwakeAfterLoad(kDidLoadFromDisk);
            return object;
        }
        m_ActivationLock.Unlock();
    }
    ScopedMutexLock lock(m_MainLock);
    // Only this thread can be reading while it holds the main lock.
    if (m_ReadingFileIndex != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                    "(Constructors of script classes may not load objects either; the stack trace shows where the dereference happened.)");
        return nullptr;
    }
    Object* object = LoadObjectLocked(instanceID);
    if (object != nullptr)
        LoadAndPublishAllPending();
    return object;
}

// The caller must hold the integration lock; it is released here on every path, also when no read
// entry is found and the result is null.
Object* FilePersistentManager::IntegrateThreadedObject(int32_t instanceID)
{
    Object* object = nullptr;
    {
        ScopedMutexLock lock(m_ActivationLock);
        ActivationMap::iterator found = m_Activation.find(instanceID);
        if (found != m_Activation.end() && found->second.dataRead)
        {
            object = found->second.object;
            m_Activation.erase(found);
            if (object != nullptr)
                Object::InsertInInstanceIDMap(object);
        }
    }
    // Released before the awake so that a load waiting in ScopedIntegrationRead can go on
    // meanwhile.
    m_IntegrationLock.Unlock();
    if (object != nullptr)
        object->AwakeAfterLoad(kDidLoadFromDisk);
    return object;
}

// Awaking objects can produce new entries, so this goes on until the map is empty. The check drops
// the activation lock before ReadPendingObjects takes the main lock, which keeps the lock order.
void FilePersistentManager::LoadAndPublishAllPending()
{
    for (;;)
    {
        {
            ScopedMutexLock lock(m_ActivationLock);
            if (m_Activation.empty())
                return;
        }
        ReadPendingObjects();
        PublishAllLoadedObjects();
    }
}

// The result may have no data yet. Null for ID 0, for an ID without a stored position and for an
// object its file does not hold.
Object* FilePersistentManager::GetOrProduceObjectThreadSafe(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    {
        ScopedMutexLock lock(m_ActivationLock);
        if (Object* object = FindObjectInMemory(instanceID))
            return object;
        ActivationMap::iterator found = m_Activation.find(instanceID);
        if (found != m_Activation.end())
            return found->second.object;
    }
    // Produced empty now and read by the next ReadPendingObjects; producing
    // finds an entry another thread made meanwhile.
    ScopedMutexLock lock(m_MainLock);
    SerializedFileIndexAndLocalID location;
    if (!InstanceIDToSerializedFileIndexAndLocalID(instanceID, location))
        return nullptr;
    SerializedFile* file = FindFileHolding(location);
    return file != nullptr ? GetOrProduceActivationEntry(*file, location, instanceID, false) : nullptr;
}

Object* FilePersistentManager::FindActivatingObject(int32_t instanceID)
{
    ScopedMutexLock lock(m_ActivationLock);
    ActivationMap::iterator found = m_Activation.find(instanceID);
    return found != m_Activation.end() ? found->second.object : nullptr;
}

// Unlike FindActivatingObject, gives null for an entry that is produced but not yet read.
Object* FilePersistentManager::FindReadActivatingObject(int32_t instanceID)
{
    ScopedMutexLock lock(m_ActivationLock);
    ActivationMap::iterator found = m_Activation.find(instanceID);
    return found != m_Activation.end() && found->second.dataRead ? found->second.object : nullptr;
}

// Does not look at dataRead, so ReadPendingObjects has to come first, as in
// LoadAndPublishAllPending. The queue is filled under the lock and awoken outside it, since
// awaking may load more objects.
void FilePersistentManager::PublishAllLoadedObjects()
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    {
        ScopedMutexLock lock(m_ActivationLock);
        for (const ActivationMap::value_type& entry : m_Activation)
            if (entry.second.object != nullptr)
                queue.Add(*entry.second.object);
        m_Activation.clear();
    }
    queue.RegisterObjectsInInstanceIDMap();
    queue.AwakeAll();
}

// Only takes the entries out; registering and awaking are left to the caller. IDs without an entry
// are skipped, so a repeated ID counts once: {5, 5} adds one object, as the first turn erases the
// entry.
void FilePersistentManager::ExtractObjectsToQueue(const int32_t* instanceIDs, size_t count, AwakeAfterLoadQueue& queue)
{
    ScopedMutexLock lock(m_ActivationLock);
    queue.Reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        ActivationMap::iterator found = m_Activation.find(instanceIDs[i]);
        if (found == m_Activation.end())
            continue;
        if (found->second.object != nullptr)
            queue.Add(*found->second.object);
        m_Activation.erase(found);
    }
}

// Reads without taking anything out of the map. The queue serves only to put the IDs in bucket
// order, and the sink is called after the lock is released.
void FilePersistentManager::CollectActivatingInstanceIDs(InstanceIDSink& sink)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    {
        ScopedMutexLock lock(m_ActivationLock);
        for (const ActivationMap::value_type& entry : m_Activation)
            if (entry.second.object != nullptr)
                queue.Add(*entry.second.object);
    }
    for (int32_t bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        for (size_t i = 0; i < queue.GetBucketSize(bucket); ++i)
            sink.Push(queue.GetRecord(bucket, i).instanceID);
}

// Reads into the existing object, so nothing is produced for it and no activation entry is made.
// Both failures come before the read and leave the object unchanged.
bool FilePersistentManager::ReloadFromDisk(Object& object)
{
    ScopedMutexLock lock(m_MainLock);
    const int32_t instanceID = object.GetInstanceID();
    SerializedFileIndexAndLocalID location;
    if (!InstanceIDToSerializedFileIndexAndLocalID(instanceID, location))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk", instanceID);
        return false;
    }
    SerializedFile* file = FindFileHolding(location);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk", instanceID);
        return false;
    }
    const int32_t previous = SetReadingFileIndex(location.serializedFileIndex);
    file->ReadObject(location.localIdentifier, kThreadedReadMode, true, nullptr, nullptr, object);
    {
        ScopedMutexLock activationLock(m_ActivationLock);
        object.AwakeAfterLoadThreaded();
    }
    // Must come before AwakeAfterLoad: an awake that loads an object would be refused by
    // LoadObject while a read is marked as running.
    SetReadingFileIndex(previous);
    object.AwakeAfterLoad(kDidLoadFromDisk);
    // The reread data may refer to objects that were not in memory; those are read and published
    // here.
    LoadAndPublishAllPending();
    return true;
}
