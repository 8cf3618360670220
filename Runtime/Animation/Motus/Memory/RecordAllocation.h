#pragma once
// Records and arrays of the runtime made through an Allocator: a record is
// constructed with its defaults in a block of its own, an array's elements
// start value-initialised (zero for plain types). Every creator returns null
// when the allocator fails, and every destroy takes null.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include "Runtime/Animation/Motus/Memory/Allocator.h"

namespace motus
{
namespace memory
{
template<class Record>
Record* NewRecord(Allocator& allocator, size_t alignment)
{
    void* storage = allocator.Allocate(sizeof(Record), alignment);
    return storage != nullptr ? new (storage) Record() : nullptr;
}

template<class Record>
void DeleteRecord(Record* record, Allocator& allocator)
{
    if (record == nullptr)
        return;
    record->~Record();
    allocator.Deallocate(record);
}

// count value-initialised elements; null for 0 (nothing is wanted) and
// when the allocator fails, which the caller tells apart by the count.
template<class T>
T* NewArray(Allocator& allocator, uint32_t count, size_t alignment = alignof(T))
{
    if (count == 0)
        return nullptr;
    void* storage = allocator.Allocate(sizeof(T) * size_t(count), alignment);
    if (storage == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(storage);
    std::uninitialized_value_construct_n(elements, count);
    return elements;
}
}
}
