#pragma once
// A runtime block copied by value: everything it reaches through offset
// pointers is written into one temporary blob ("DynamicArray") and the bytes
// are copied into a block of that length from the allocator (alignment 16).
// With an in-place allocator over a buffer the caller already owns, this
// restores a recorded block into that buffer; when it does not fit the
// result is null and the caller takes a buffer of the reported length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Serialization/Blob/BlobWriter.h"

namespace motus
{
namespace memory
{
// The copy, or null when the allocator cannot serve it; byteSize gets the
// blob's length either way.
template<class T>
T* CopyBlobByValue(T& source, Allocator& allocator, size_t& byteSize)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    BlobWriter writer(bytes, 0, kBlobTargetRunningSystem);
    writer.Transfer(source, "Base");
    byteSize = bytes.size();
    void* copy = allocator.Allocate(bytes.size(), BlobWriter::kRootAlignment);
    if (copy == nullptr)
        return nullptr;
    memcpy(copy, bytes.data(), bytes.size());
    return static_cast<T*>(copy);
}
}
}
