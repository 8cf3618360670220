#pragma once
// Allocator for a node-based standard container (a set, a map) whose
// elements come and go all the time: its nodes come from a pool the
// container's owner keeps, so inserting and erasing reuse freed nodes
// instead of going through the memory manager each time. The pool's blocks,
// and anything other than a single node, are allocated under the pool's
// label. Like the pool, one thread at a time.
#include <cstddef>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryPool.h"

// The pool the allocators of one container share. The node size is known
// only at the first allocation, so the pool is made then. It must outlive
// the container: declare it before the container.
class NodePool
{
public:
    explicit NodePool(MemoryLabel label) : m_Label(label) {}
    ~NodePool() { DeleteWithLabel(m_Pool, m_Label); }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A node from the pool; any other size from the memory manager.
    void* Allocate(size_t size)
    {
        if (m_Pool == nullptr)
            m_Pool = NewWithLabel<MemoryPool>(m_Label, m_Label, 0, "NodePool", uint32_t(size), kBlockSize, uint32_t(kAlignment));
        if (size != m_Pool->GetElementSize())
            return MallocWithLabel(size, kAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        // When the pool cannot grow, the memory manager is asked directly: it
        // reports the lack of memory as it does for every failed request.
        void* node = m_Pool->AllocateOne();
        return node != nullptr ? node : MallocWithLabel(size, kAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    }

    void Deallocate(void* pointer, size_t size)
    {
        if (size == m_Pool->GetElementSize())
            m_Pool->Deallocate(pointer);
        else
            FreeWithLabel(pointer, m_Label);
    }

private:
    static constexpr uint32_t kBlockSize = 16 * 1024;
    static constexpr size_t kAlignment = 16;
    MemoryPool* m_Pool = nullptr;
    MemoryLabel m_Label;
};

template<class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;

    explicit PoolNodeAllocator(NodePool& pool) noexcept : m_Pool(&pool) {}
    template<class U> PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.GetPool()) {}

    T* allocate(size_t count) { return static_cast<T*>(m_Pool->Allocate(count * sizeof(T))); }
    void deallocate(T* pointer, size_t count) { m_Pool->Deallocate(pointer, count * sizeof(T)); }

    NodePool* GetPool() const noexcept { return m_Pool; }
    template<class U> bool operator==(const PoolNodeAllocator<U>& other) const noexcept { return m_Pool == other.GetPool(); }

private:
    NodePool* m_Pool;
};
