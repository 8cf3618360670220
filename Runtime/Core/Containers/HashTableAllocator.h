#pragma once
// The engine allocator under a memory label, with the member types the
// open-addressing hash tables (sparsehash) ask for.
#include <cstddef>
#include "Runtime/Core/Containers/STLAllocator.h"

template<class T, MemoryLabel Label>
struct HashTableAllocator : stl_allocator<T, Label>
{
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    template<class U> struct rebind { typedef HashTableAllocator<U, Label> other; };

    HashTableAllocator() noexcept = default;
    template<class U> HashTableAllocator(const HashTableAllocator<U, Label>&) noexcept {}
};
