/*
 * Wraps the C heap in static calls whose blocks are all released by the same free.
 */
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"

void* LowLevelAllocator::Malloc(size_t size)
{
    return malloc(size);
}

void* LowLevelAllocator::AlignedMalloc(size_t size, size_t alignment)
{
    void* block = nullptr;
    return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

void* LowLevelAllocator::Realloc(void* pointer, size_t size)
{
    return realloc(pointer, size);
}

void LowLevelAllocator::Free(void* pointer)
{
    free(pointer);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    size_t bytes;
    // Checked before malloc sees the product: 2^32 times 2^32 would wrap to 0 and yield a block
    // far too small.
    if (__builtin_mul_overflow(count, size, &bytes))
    {
        ErrorString("Overflow in memory allocator.");
        return nullptr;
    }
    void* block = malloc(bytes);
    if (block != nullptr)
        memset(block, 0, bytes);
    return block;
}
