#pragma once
// dynamic_array: the engine's growable array of trivially copyable elements,
// allocated under a memory label. It may also wrap memory it does not own
// (script arrays, mapped file data); such memory is never freed or
// reallocated by the array, which copies it into owned storage the first time
// it has to grow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Memory/Memory.h"

template<class T, size_t Alignment = alignof(T)>
class dynamic_array
{
    // Elements move by plain memory copies: no constructor or destructor of
    // T ever runs.
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array holds trivially copyable elements only");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    explicit dynamic_array(MemoryLabel label = kMemDynamicArray)
        : m_data(nullptr), m_label(label), m_size(0), m_capacity(0) {}

    // Exactly the other's size as capacity, and the other's label.
    dynamic_array(const dynamic_array& other)
        : m_data(nullptr), m_label(other.m_label), m_size(0), m_capacity(0)
    {
        if (other.m_size != 0 && reserve(other.m_size))
            CopyFrom(other);
    }

    // The target keeps its own label.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other && reserve(other.m_size))
            CopyFrom(other);
        return *this;
    }

    ~dynamic_array() { FreeOwnedStorage(); }

    // Ensures room for n elements; never shrinks. Returns false, leaving the
    // array as it was, when the memory manager could not serve the growth.
    bool reserve(size_t n)
    {
        if (capacity() >= n)
            return true;
        const size_t bytes = n <= kMaxBytes / sizeof(T) ? n * sizeof(T) : kMaxBytes;
        if (!owns_data())
        {
            T* block = static_cast<T*>(MallocWithLabel(bytes, Alignment, m_label, kAllocateOptionNone, __FILE__, __LINE__));
            if (block == nullptr)
                return false;
            CopyElements(block, m_data, m_size);
            m_data = block;
        }
        else
        {
            T* block = static_cast<T*>(ReallocWithLabel(m_data, bytes, Alignment, m_label, kAllocateOptionNone, __FILE__, __LINE__));
            if (block == nullptr)
                return false;
            m_data = block;
        }
        m_capacity = n;
        return true;
    }

    // Sets the size to n; new elements are not written. Growth reserves
    // exactly n when exact is set, else at least twice the capacity.
    void resize_uninitialized(size_t n, bool exact = false)
    {
        if (n > capacity() && !reserve(exact ? n : Max(n, 2 * capacity())))
            return;
        m_size = n;
    }

    // As resize_uninitialized, then writes value into every new element.
    void resize_initialized(size_t n, const T& value = T(), bool exact = false)
    {
        const T fill = value; // value may lie in the storage that growth moves
        const size_t oldSize = m_size;
        resize_uninitialized(n, exact);
        // Through locals: a byte store may alias the array's own members,
        // which would then be reloaded after every element.
        T* const data = m_data;
        const size_t size = m_size;
        for (size_t i = oldSize; i < size; ++i)
            data[i] = fill;
    }

    void push_back(const T& value)
    {
        const T element = value; // value may lie in the storage that growth moves
        if (m_size == capacity() && !reserve(m_size == 0 ? 1 : 2 * capacity()))
            return;
        m_data[m_size++] = element;
    }

    void pop_back() { if (m_size != 0) --m_size; }

    // Size 0; the storage stays.
    void clear() { m_size = 0; }

    // Frees owned storage and forgets any wrapped memory.
    void clear_dealloc()
    {
        FreeOwnedStorage();
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
    }

    // Wraps [begin, end) without owning it; the memory must outlive the
    // array's use of it.
    void assign_external(T* begin, T* end)
    {
        FreeOwnedStorage();
        m_data = begin;
        m_size = static_cast<size_t>(end - begin);
        m_capacity = m_size | kNotOwnedBit;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_capacity & ~kNotOwnedBit; }
    bool owns_data() const { return (m_capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_memory_label() const { return m_label; }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }
    T& operator[](size_t index) { return m_data[index]; }
    const T& operator[](size_t index) const { return m_data[index]; }
    T& front() { return m_data[0]; }
    const T& front() const { return m_data[0]; }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

private:
    static constexpr size_t kNotOwnedBit = size_t(1) << 63;
    // A request whose byte size does not fit is passed on as the largest
    // size, so the memory manager refuses it instead of serving a wrapped one.
    static constexpr size_t kMaxBytes = ~size_t(0);

    static size_t Max(size_t a, size_t b) { return a > b ? a : b; }

    static void CopyElements(T* destination, const T* source, size_t count)
    {
        if (count != 0)
            memcpy(static_cast<void*>(destination), static_cast<const void*>(source), count * sizeof(T));
    }

    void CopyFrom(const dynamic_array& other)
    {
        m_size = other.m_size;
        CopyElements(m_data, other.m_data, m_size);
    }

    void FreeOwnedStorage()
    {
        if (owns_data() && m_data != nullptr)
            FreeWithLabel(m_data, m_label);
    }

    T* m_data;
    MemoryLabel m_label;
    size_t m_size;
    size_t m_capacity;
};
