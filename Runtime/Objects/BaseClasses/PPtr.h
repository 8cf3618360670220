#pragma once
// PPtr<T>: a persistent reference to an object of class T, held as its
// instance ID, so that it survives saving, loading and the object's absence.
// Converting it to a pointer finds the object in memory or loads it from its
// file. T provides GetStaticTypeRecord().
#include <cstdint>
#include <type_traits>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"

template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }

    // Null for ID 0, for an ID nothing provides, and for an object that is
    // no T (a file may name any class in any reference).
    operator T*() const
    {
        Object* object = InstanceIDToObject(m_InstanceID);
        if constexpr (std::is_same_v<T, Object>)
            return object;
        else
            return object != nullptr && object->IsDerivedFrom(T::GetStaticTypeRecord()) ? static_cast<T*>(object) : nullptr;
    }

    T* operator->() const { return *this; }

    friend bool operator==(const PPtr& a, const PPtr& b) { return a.m_InstanceID == b.m_InstanceID; }

private:
    int32_t m_InstanceID;
};
