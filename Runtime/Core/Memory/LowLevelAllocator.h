#pragma once
// The system memory source the heap allocators are built on: the C heap,
// with a zeroing allocation that refuses overflowing products.
#include <cstddef>

class LowLevelAllocator
{
public:
    static void* Malloc(size_t size);
    static void* Realloc(void* pointer, size_t size);
    static void Free(void* pointer);
    // Null (with the overflow error) when count * size does not fit 64 bits.
    static void* Calloc(size_t count, size_t size);
};
