#pragma once
// The system memory source the heap allocators are built on: the C heap,
// with a zeroing allocation that refuses overflowing products.
#include <cstddef>

class LowLevelAllocator
{
public:
    static void* Malloc(size_t size);
    // A block aligned to `alignment`, a power of two of at least 8; release
    // it with Free.
    static void* AlignedMalloc(size_t size, size_t alignment);
    static void* Realloc(void* pointer, size_t size);
    static void Free(void* pointer);
    // Null (with the overflow error) when count * size does not fit 64 bits.
    static void* Calloc(size_t count, size_t size);
};
