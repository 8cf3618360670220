// The allocation entry points: each forwards to the memory manager.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"

void* MallocWithLabelRouted(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(pointer, size, alignment, label, options, file, line);
}

// Temp blocks that are not on top of the calling thread's stack also arrive here, so the manager
// has to handle them.
void FreeWithLabelRouted(void* pointer, MemoryLabel label)
{
    GetMemoryManager().Deallocate(pointer, label);
}

void* operator new(size_t size, MemoryLabel label, size_t alignment, const char* file, int line) noexcept
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

// Called by the language only when a constructor throws inside the labelled new-expression. Its
// extra parameters must match those of the operator new above, and the unnamed size_t is the
// alignment.
void operator delete(void* pointer, MemoryLabel label, size_t, const char*, int) noexcept
{
    GetMemoryManager().Deallocate(pointer, label);
}
