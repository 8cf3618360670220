// The process's global operator new and delete, routed through the memory
// manager under the NewDelete label. They serve everything in the process,
// libraries included, from the first static initialiser on: the manager is
// created on first use without allocating, and none of these allocates for
// itself. Linked into every executable as an object file so that no archive
// order can leave the C++ runtime's in place.
//
// The throwing forms never return null: a constructor would run on it. Once
// the memory manager has printed its out-of-memory report they stop the
// program, as an unhandled std::bad_alloc would; only the nothrow forms
// return null.
#include <cstdio>
#include <cstdlib>
#include "Runtime/Core/Memory/Memory.h"

static void* StopWhenNull(void* pointer)
{
    if (pointer != nullptr)
        return pointer;
    // The report must not stay in a buffer that abort discards.
    fflush(nullptr);
    abort();
}

void* operator new(size_t size)
{
    return StopWhenNull(MallocWithLabel(size == 0 ? 4 : size, 16, kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0));
}

void* operator new[](size_t size)
{
    return StopWhenNull(MallocWithLabel(size == 0 ? 4 : size, 16, kMemNewDelete, kAllocateOptionNone, "Overloaded New[]", 0));
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionNone, "Overloaded New[]", 0);
}

// Over-aligned types keep their alignment.
void* operator new(size_t size, std::align_val_t alignment)
{
    return StopWhenNull(MallocWithLabel(size == 0 ? 4 : size, static_cast<size_t>(alignment), kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0));
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return StopWhenNull(MallocWithLabel(size == 0 ? 4 : size, static_cast<size_t>(alignment), kMemNewDelete, kAllocateOptionNone, "Overloaded New[]", 0));
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size, static_cast<size_t>(alignment), kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0);
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size, static_cast<size_t>(alignment), kMemNewDelete, kAllocateOptionNone, "Overloaded New[]", 0);
}

void operator delete(void* pointer) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabel(pointer, kMemNewDelete); }
