#pragma once
// The runtime's arrays are a 32-bit count (a field of its own) and an offset
// pointer to count contiguous elements. The blob writer places the elements
// behind what it has written, aligned to the element type, each element
// written in place as "data"; an empty or null array stores a null offset.
#include <cstdint>
#include "Runtime/Serialization/Blob/BlobWriter.h"

namespace motus
{
template<class T>
void TransferBlobArray(BlobWriter& transfer, uint32_t count, OffsetPtr<T>& data, const char*)
{
    const bool present = count != 0 && !data.IsNull();
    transfer.TransferOffsetPtr(present, alignof(T));
    if (!present)
        return;
    T* elements = data.Get();
    transfer.ReserveElement(uint64_t(count) * sizeof(T), elements, alignof(T));
    for (uint32_t i = 0; i < count; ++i)
        transfer.Transfer(elements[i], "data");
    transfer.PopElement();
}
}
