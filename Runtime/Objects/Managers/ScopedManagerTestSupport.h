#pragma once
// A fresh manager in its slot for a test's scope: produced on entry,
// destroyed on exit, and the slot's previous occupant put back.
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

template<class T>
class ScopedGlobalManager
{
public:
    ScopedGlobalManager(int32_t slot, const TypeRecord* type)
        : m_Slot(slot)
        , m_Previous(GetGlobalManager(slot))
        , m_Manager(static_cast<T*>(Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        SetManager(m_Slot, m_Manager);
    }
    ~ScopedGlobalManager()
    {
        DestroySingleObject(m_Manager);
        SetManager(m_Slot, m_Previous);
    }
    ScopedGlobalManager(const ScopedGlobalManager&) = delete;
    ScopedGlobalManager& operator=(const ScopedGlobalManager&) = delete;

    T* operator->() const { return m_Manager; }
    T& operator*() const { return *m_Manager; }

private:
    int32_t m_Slot;
    Object* m_Previous;
    T* m_Manager;
};
