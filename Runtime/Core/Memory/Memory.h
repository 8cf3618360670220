#pragma once
// The allocation entry points. Every allocation names a memory label and an
// alignment; the memory manager routes it to the label's allocator. None of
// these throws: a failed request returns null.
#include <cstddef>
#include <new>
#include <utility>
#include "Runtime/Core/Memory/MemoryLabels.h"

enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    // The caller copes with a null result: no out-of-memory report, and an
    // overflowing size is logged as a warning instead of an error.
    kAllocateOptionMayFail = 1 << 0
};

void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int options = kAllocateOptionNone, const char* file = "", int line = 0);
void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options = kAllocateOptionNone, const char* file = "", int line = 0);
void FreeWithLabel(void* pointer, MemoryLabel label);

// Labelled placement form used to construct engine objects.
// noexcept: a failed request returns null and no constructor runs.
void* operator new(size_t size, MemoryLabel label, size_t alignment, const char* file, int line) noexcept;
void operator delete(void* pointer, MemoryLabel label, size_t alignment, const char* file, int line) noexcept;

// Constructs a T under a label; pair with DeleteWithLabel.
template<class T, class... Args>
T* NewWithLabel(MemoryLabel label, Args&&... args)
{
    return new (label, alignof(T), "", 0) T(std::forward<Args>(args)...);
}

template<class T>
void DeleteWithLabel(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, label);
}
