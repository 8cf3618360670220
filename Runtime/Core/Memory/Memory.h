#pragma once
// The allocation entry points. Every allocation names a memory label and an
// alignment; the memory manager routes it to the label's allocator. None of
// these throws: a failed request returns null.
#include <cstddef>
#include <new>
#include <utility>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/TempStackState.h"

enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    // The caller copes with a null result: no out-of-memory report, and an
    // overflowing size is logged as a warning instead of an error.
    kAllocateOptionMayFail = 1 << 0
};

// Every request through the memory manager's routing.
void* MallocWithLabelRouted(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void FreeWithLabelRouted(void* pointer, MemoryLabel label);

// TempAlloc blocks of the usual alignment come straight off the calling
// thread's stack, and the top goes straight back; the rest is routed (an
// empty request too, which the routing serves as one byte).
inline void* MallocWithLabel(size_t size, size_t alignment, MemoryLabel label, int options = kAllocateOptionNone, const char* file = "", int line = 0)
{
    if (label == kMemTempAlloc && alignment <= 16 && size != 0)
        if (TempStackState* stack = t_TempStack)
            if (void* data = stack->TryPush(size, 16))
                return data;
    return MallocWithLabelRouted(size, alignment, label, options, file, line);
}

inline void FreeWithLabel(void* pointer, MemoryLabel label)
{
    if (label == kMemTempAlloc)
        if (TempStackState* stack = t_TempStack)
            if (stack->TryPopTop(pointer))
                return;
    FreeWithLabelRouted(pointer, label);
}

void* ReallocWithLabel(void* pointer, size_t size, size_t alignment, MemoryLabel label, int options = kAllocateOptionNone, const char* file = "", int line = 0);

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
