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
    static void ResizeForRead(Container& c, size_t count, MemoryLabel label)
    {
        // With no storage there is nothing the old label owns, so the array
        // is simply remade under the reader's label.
        if (c.data() == nullptr && c.get_memory_label() != label)
        {
            c.~Container();
            new (&c) Container(label);
        }
        c.resize_initialized(count, T(), true);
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
