// Interim entry points over the C heap; the memory manager replaces them.
#include "Runtime/Core/Memory/Memory.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>

void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel, int, const char*, int)
{
    alignment = ((alignment - 1) | 15) + 1;
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0)
        return nullptr;
    return p;
}

void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (pointer == nullptr)
        return MallocWithLabel(size, alignment, label, options, file, line);
    if (size == 0)
    {
        free(pointer);
        return nullptr;
    }
    void* p = MallocWithLabel(size, alignment, label, options, file, line);
    if (p == nullptr)
        return nullptr;
    size_t old = malloc_usable_size(pointer);
    memcpy(p, pointer, old < size ? old : size);
    free(pointer);
    return p;
}

void FreeWithLabel(void* pointer, MemoryLabel)
{
    free(pointer);
}

void* operator new(size_t size, MemoryLabel label, size_t alignment, const char* file, int line)
{
    return MallocWithLabel(size, alignment, label, 0, file, line);
}

void operator delete(void* pointer, MemoryLabel label, size_t, const char*, int)
{
    FreeWithLabel(pointer, label);
}

#include "Runtime/Core/Memory/MemoryManager.h"

void MemoryManager::ThreadInitialize(size_t) {}
void MemoryManager::ThreadCleanup() {}

MemoryManager& GetMemoryManager()
{
    static MemoryManager manager;
    return manager;
}
