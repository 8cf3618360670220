#pragma once
// ContainerAccess<C>: the uniform view the kinds take of the serialized
// containers (dynamic_array, core::string, std::vector): element type, size,
// contiguous storage, and the exact resize of a read. A container without
// storage takes the reader's memory label before it grows.
#include <cstddef>
#include <new>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

template<class C>
struct ContainerAccess;

template<class T, size_t Alignment>
struct ContainerAccess<dynamic_array<T, Alignment> >
{
    typedef dynamic_array<T, Alignment> Container;
    typedef T value_type;

    static size_t Size(const Container& c) { return c.size(); }
    static T* Data(Container& c) { return c.data(); }
    // Inline: every array a reader reads passes here, and one read again
    // at its size has nothing to grow or fill.
    [[gnu::always_inline]] static void ResizeForRead(Container& c, size_t count, MemoryLabel label)
    {
        if (c.data() == nullptr && c.get_memory_label() != label)
            Relabel(c, label);
        c.resize_initialized(count, T(), true);
    }
    // With no storage there is nothing the old label owns, so the array is
    // simply remade under the reader's label.
    [[gnu::noinline]] static void Relabel(Container& c, MemoryLabel label)
    {
        c.~Container();
        new (&c) Container(label);
    }
    static void Clear(Container& c) { c.clear(); }
};

template<>
struct ContainerAccess<core::string>
{
    typedef core::string Container;
    typedef char value_type;

    static size_t Size(const Container& c) { return c.size(); }
    static char* Data(Container& c) { return c.data(); }
    static void ResizeForRead(Container& c, size_t count, MemoryLabel) { c.resize(count); }
    static void Clear(Container& c) { c.clear(); }
};

template<class T, class Allocator>
struct ContainerAccess<std::vector<T, Allocator> >
{
    typedef std::vector<T, Allocator> Container;
    typedef T value_type;

    static size_t Size(const Container& c) { return c.size(); }
    static T* Data(Container& c) { return c.data(); }
    // Exactly count elements, the capacity trimmed to them.
    static void ResizeForRead(Container& c, size_t count, MemoryLabel)
    {
        c.resize(count);
        c.shrink_to_fit();
    }
    static void Clear(Container& c) { c.clear(); }
};
