#pragma once
// Allocator for the standard containers the engine uses: every block comes
// from the memory manager under the container type's fixed label, aligned to
// 16, and no container may hold more than 2^31 - 1 elements (a larger request
// raises the container's length error).
#include <cstddef>
#include "Runtime/Core/Memory/Memory.h"

template<class T, MemoryLabel Label>
class stl_allocator
{
public:
    typedef T value_type;
    template<class U> struct rebind { typedef stl_allocator<U, Label> other; };

    static constexpr size_t kAlignment = 16;
    static constexpr size_t kMaxElements = 0x7FFFFFFF;

    stl_allocator() noexcept = default;
    template<class U> stl_allocator(const stl_allocator<U, Label>&) noexcept {}

    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), kAlignment, Label, kAllocateOptionNone, __FILE__, __LINE__));
    }

    void deallocate(T* pointer, size_t) { FreeWithLabel(pointer, Label); }

    size_t max_size() const noexcept { return kMaxElements; }

    // Stateless: any two allocators of one label free each other's blocks.
    template<class U> bool operator==(const stl_allocator<U, Label>&) const noexcept { return true; }
};
