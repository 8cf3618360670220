#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include <atomic>
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/BaseClasses/Object.h"

// Lives for the whole process, so the lock exists before start-up and after
// shut-down.
static Mutex s_InstanceIDLock;
static InstanceIDMap* s_InstanceIDMap = nullptr;
// Only the low 32 bits name an object.
static std::atomic<int64_t> s_LowestInstanceID(-10);

InstanceIDMap::InstanceIDMap()
    : m_Map(kInitialBucketCount)
{
    m_Map.set_empty_key(kEmptyKey);
    m_Map.set_deleted_key(kDeletedKey);
}

bool InstanceIDMap::Insert(Object* object)
{
    return m_Map.insert({ object->GetInstanceID(), object }).second;
}

InstanceIDMap* GetInstanceIDMap()
{
    return s_InstanceIDMap;
}

Object* FindObjectInMemoryUnlocked(int32_t instanceID)
{
    return s_InstanceIDMap != nullptr ? s_InstanceIDMap->Find(instanceID) : nullptr;
}

Object* FindObjectInMemory(int32_t instanceID)
{
    InstanceIDMapLock lock;
    return FindObjectInMemoryUnlocked(instanceID);
}

void CreateInstanceIDMap()
{
    if (s_InstanceIDMap == nullptr)
        s_InstanceIDMap = NewWithLabel<InstanceIDMap>(kMemBaseObject);
}

void DestroyInstanceIDMap()
{
    InstanceIDMapLock lock;
    DeleteWithLabel(s_InstanceIDMap, kMemBaseObject);
    s_InstanceIDMap = nullptr;
}

void LockInstanceIDMap()
{
    s_InstanceIDLock.Lock();
}

void UnlockInstanceIDMap()
{
    s_InstanceIDLock.Unlock();
}

int32_t AllocateNextLowestInstanceID()
{
    // The value the add returns is this caller's own: reading the counter
    // back afterwards could see another thread's step too.
    const int64_t id = s_LowestInstanceID.fetch_add(-2) - 2;
    return static_cast<int32_t>(id);
}
