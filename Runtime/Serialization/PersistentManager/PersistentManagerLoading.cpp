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
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

// Mode of objects produced for loading: their IDs stay out of the
// instance-ID map until they are published.
static constexpr ObjectCreationMode kLoadingCreationMode = kCreateObjectFromNonMainThread;

Object* FilePersistentManager::ProduceObject(SerializedFile& file, int64_t localID, int32_t instanceID, ObjectCreationMode mode)
{
    const TypeRecord* type = nullptr;
    SerializedScriptType script;
    MemoryLabel label;
    if (!file.GetObjectCreationInfo(localID, type, script, label))
        return nullptr;
    Object* object = Object::Produce(type, instanceID, label, mode);
    if (object != nullptr)
        return object;
    if (type == nullptr)
        ErrorString("Could not produce class with NULL type.");
    else
        ErrorString(FormatString("Could not produce class with ID %d.\nThis could be caused by a class being stripped from the build even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.", type->classID).c_str());
    return nullptr;
}

ActivationEntry* FilePersistentManager::GetOrProduceActivationEntry(SerializedFile& file, int64_t localID, int32_t instanceID, bool loadRequested)
{
    ScopedMutexLock lock(m_ActivationLock);
    ActivationMap::iterator found = m_Activation.find(instanceID);
    if (found != m_Activation.end())
    {
        if (loadRequested)
            found->second.loadRequested = true;
        return &found->second;
    }
    Object* object = ProduceObject(file, localID, instanceID, kLoadingCreationMode);
    if (object == nullptr)
        return nullptr;
    std::pair<ActivationMap::iterator, bool> inserted = m_Activation.insert({ instanceID, ActivationEntry{ instanceID, object, false, loadRequested } });
    return inserted.second ? &inserted.first->second : nullptr;
}

Object* FilePersistentManager::ReadObjectFromFile(int32_t instanceID, const SerializedFileIndexAndLocalID& location, bool persistent)
{
    SerializedFile* file = OpenFile(location.serializedFileIndex);
    if (file == nullptr || !file->HasObject(location.localIdentifier) || IsLocalIDDestroyed(location.serializedFileIndex, location.localIdentifier))
        return nullptr;
    ActivationEntry* entry = GetOrProduceActivationEntry(*file, location.localIdentifier, instanceID, true);
    if (entry == nullptr)
        return nullptr;
    Object* object = entry->object;
    const int32_t previous = SetReadingFileIndex(location.serializedFileIndex);
    file->ReadObject(location.localIdentifier, 1, persistent, nullptr, nullptr, *object);
    SetReadingFileIndex(previous);

    ScopedMutexLock lock(m_ActivationLock);
    object->AwakeAfterLoadThreaded();
    // The read may have grown the map: find the entry again.
    ActivationMap::iterator found = m_Activation.find(instanceID);
    if (found != m_Activation.end())
        found->second.dataRead = true;
    return object;
}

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
        m_ActivationLock.Lock();
        ActivationMap::iterator found = m_Activation.find(instanceID);
        if (found != m_Activation.end() && found->second.dataRead)
        {
            Object* object = found->second.object;
            m_Activation.erase(found);
            Object::InsertInInstanceIDMap(object);
            m_ActivationLock.Unlock();
            object->AwakeAfterLoad(kDidLoadFromDisk);
            return object;
        }
        m_ActivationLock.Unlock();
    }
    ScopedMutexLock lock(m_MainLock);
    if (m_ReadingFileIndex != -1)
    {
        ErrorString("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                    "(Constructors of script classes may not load objects either; the stack trace shows where the dereference happened.)");
        return nullptr;
    }
    Object* object = LoadObjectLocked(instanceID);
    if (object != nullptr)
        PublishAllLoadedObjects();
    return object;
}

Object* FilePersistentManager::GetOrProduceObjectThreadSafe(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    ScopedMutexLock lock(m_ActivationLock);
    {
        InstanceIDMapLock mapLock;
        const InstanceIDMap* map = GetInstanceIDMap();
        if (Object* object = map != nullptr ? map->Find(instanceID) : nullptr)
            return object;
    }
    ActivationMap::iterator found = m_Activation.find(instanceID);
    return found != m_Activation.end() ? found->second.object : nullptr;
}

Object* FilePersistentManager::FindActivatingObject(int32_t instanceID)
{
    ScopedMutexLock lock(m_ActivationLock);
    ActivationMap::iterator found = m_Activation.find(instanceID);
    return found != m_Activation.end() ? found->second.object : nullptr;
}

Object* FilePersistentManager::FindReadActivatingObject(int32_t instanceID)
{
    ScopedMutexLock lock(m_ActivationLock);
    ActivationMap::iterator found = m_Activation.find(instanceID);
    return found != m_Activation.end() && found->second.dataRead ? found->second.object : nullptr;
}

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
