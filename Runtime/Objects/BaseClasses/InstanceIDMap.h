#pragma once
// The engine-wide map from instance ID to live object, the recursive lock
// that guards it (and ID allocation and destruction), and the counter of
// runtime instance IDs.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/OpenHashMap.h"

class Object;

class InstanceIDMap
{
public:
    typedef OpenHashMap<int32_t, Object*, IntegerKeyHash, IntegerKeyEqual, kMemSTL> Storage;
    typedef Storage::const_iterator const_iterator;

    // Room for 65536 objects (deleted entries included) before the first
    // growth.
    static constexpr size_t kInitialBucketCount = 0x20000;
    // Never valid instance IDs.
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;

    InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    // Maps the object's instance ID to it. An ID mapped already keeps its
    // first object; false then, and for the reserved IDs or when memory ran
    // out.
    bool Insert(Object* object);
    // False when the ID was not mapped.
    bool Erase(int32_t instanceID) { return m_Map.erase(instanceID) != 0; }
    // Null when the ID is not mapped.
    Object* Find(int32_t instanceID) const
    {
        Storage::const_iterator found = m_Map.find(instanceID);
        return found != m_Map.end() ? found->second : nullptr;
    }

    size_t size() const { return m_Map.size(); }
    size_t bucket_count() const { return m_Map.bucket_count(); }
    // Live entries in bucket order.
    const_iterator begin() const { return m_Map.begin(); }
    const_iterator end() const { return m_Map.end(); }

private:
    Storage m_Map;
};

// The process-wide map: null before the object model starts and after it
// shuts down. Callers hold the instance-ID lock.
InstanceIDMap* GetInstanceIDMap();
// Start-up and shut-down of the process-wide map (BaseObject label).
void CreateInstanceIDMap();
void DestroyInstanceIDMap();

// The recursive instance-ID lock.
void LockInstanceIDMap();
void UnlockInstanceIDMap();

class InstanceIDMapLock
{
public:
    InstanceIDMapLock() { LockInstanceIDMap(); }
    ~InstanceIDMapLock() { UnlockInstanceIDMap(); }
    InstanceIDMapLock(const InstanceIDMapLock&) = delete;
    InstanceIDMapLock& operator=(const InstanceIDMapLock&) = delete;
};

// The object mapped to the ID, never loading it; null without a map. The
// caller holds the instance-ID lock.
Object* FindObjectInMemoryUnlocked(int32_t instanceID);
// The same, taking the lock.
Object* FindObjectInMemory(int32_t instanceID);

// The next runtime instance ID: -12, -14, ... for the whole run, never
// reused. Any thread, no lock needed.
int32_t AllocateNextLowestInstanceID();
