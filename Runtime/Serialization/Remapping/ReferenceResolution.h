#pragma once
// Turning a reference that a pass has just read (or remapped) into the object
// it names, for serialize functions that keep pointers rather than PPtrs.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"

// Null for 0, for an ID nothing provides and for an object that is no T.
// Passes flagged kTransferThreadedRead use the loading thread's lookup.
template<class T>
T* ResolveSerializedReference(int32_t instanceID, uint32_t transferFlags)
{
    Object* object = GetObjectByInstanceID(instanceID, (transferFlags & kTransferThreadedRead) != 0);
    return object != nullptr && object->IsDerivedFrom(T::GetStaticTypeRecord()) ? static_cast<T*>(object) : nullptr;
}

// Whether the kind has just given the reference its (possibly new) value:
// every reader, and a remapper that writes back.
template<class TransferFunction>
bool ReferenceWasAssigned(const TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading)
        return true;
    else if constexpr (TransferFunction::kIsRemapping)
        return transfer.IsWritingBack();
    else
        return false;
}
