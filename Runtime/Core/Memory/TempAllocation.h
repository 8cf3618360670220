#pragma once
// Scratch arrays for the length of one call. ALLOC_TEMP(name, T, count)
// declares `T* name`: a request below 2000 bytes is carved from the calling
// function's own stack frame, a larger one is a TempAlloc block that the
// scope's guard frees when the scope ends (exceptions included); 0 elements
// give null. Stack memory stays until the function returns, so do not use
// ALLOC_TEMP inside a loop.
#include <alloca.h>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"

enum { kTempAllocStackLimit = 2000 };

// Byte size of `count` elements of `elementSize` bytes; SIZE_MAX when the
// product does not fit, so the heap request fails with the overflow error.
inline size_t TempAllocByteSize(size_t elementSize, size_t count)
{
    size_t bytes;
    return __builtin_mul_overflow(elementSize, count, &bytes) ? SIZE_MAX : bytes;
}

inline bool TempAllocFitsStack(size_t bytes)
{
    return bytes > 0 && bytes < kTempAllocStackLimit;
}

class ScopedTempAlloc
{
public:
    ScopedTempAlloc() = default;
    // Stack memory (most requests) has nothing to free and skips the routing.
    ~ScopedTempAlloc()
    {
        if (m_Pointer != nullptr)
            FreeWithLabel(m_Pointer, m_Label);
    }
    ScopedTempAlloc(const ScopedTempAlloc&) = delete;
    ScopedTempAlloc& operator=(const ScopedTempAlloc&) = delete;

    // `stackMemory` holds bytes + alignment bytes when the request fits the
    // stack (and is null otherwise); returns the scratch memory.
    void* Acquire(void* stackMemory, size_t bytes, size_t alignment);

    // The heap block the guard frees, null for stack memory.
    void* GetHeapPointer() const { return m_Pointer; }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    void* m_Pointer = nullptr;
    MemoryLabel m_Label = kMemDefault;
};

inline void* ScopedTempAlloc::Acquire(void* stackMemory, size_t bytes, size_t alignment)
{
    if (bytes == 0)
        return nullptr;
    if (stackMemory != nullptr)
        return reinterpret_cast<void*>(AlignUp(reinterpret_cast<uintptr_t>(stackMemory), alignment));
    m_Pointer = MallocWithLabel(bytes, alignment, kMemTempAlloc, kAllocateOptionNone, "", 0);
    m_Label = kMemTempAlloc;
    return m_Pointer;
}

// alloca must run in the caller's frame, hence a macro.
#define ALLOC_TEMP(name, T, count) \
    const size_t name##TempBytes = TempAllocByteSize(sizeof(T), (count)); \
    void* name##TempStack = TempAllocFitsStack(name##TempBytes) ? alloca(name##TempBytes + alignof(T)) : nullptr; \
    ScopedTempAlloc name##TempGuard; \
    T* name = static_cast<T*>(name##TempGuard.Acquire(name##TempStack, name##TempBytes, alignof(T)))
