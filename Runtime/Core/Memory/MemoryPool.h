#pragma once
// Fixed-size elements handed out from large blocks, with freed elements kept
// on an intrusive free list: many small objects of one type come and go
// without touching the general allocator. A pool has no lock; one thread at
// a time uses it.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class MemoryPool
{
public:
    // elementSize is raised to 8 (a free element holds the list link),
    // blockSize to the next multiple of 4096. The flag and the name are
    // accepted for the callers' sake and not kept.
    MemoryPool(MemoryLabel label, int flag, const char* name, uint32_t elementSize, uint32_t blockSize, uint32_t alignment);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Null (logged) for a size above the element size, or when no block
    // could be added.
    void* Allocate(size_t size);
    void* AllocateOne() { return Allocate(m_ElementSize); }
    // The element must come from this pool; null is ignored.
    void Deallocate(void* element);
    // Frees every block; elements handed out become invalid.
    void DeallocateAll();

    uint32_t GetElementSize() const { return m_ElementSize; }
    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetElementsPerBlock() const { return m_ElementsPerBlock; }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    void AddBlock();

    uint32_t m_ElementSize;
    uint32_t m_BlockSize;
    uint32_t m_ElementsPerBlock;
    dynamic_array<void*> m_Blocks;
    void* m_FreeList;
    bool m_AllowGrow;
    uint32_t m_Alignment;
    MemoryLabel m_Label;
};

// Owns registered pools and destroys them, in registration order, with itself.
// The engine keeps one process-wide list; tests make local ones.
class MemoryPoolList
{
public:
    MemoryPoolList() : m_Pools(kMemPoolAlloc) {}
    ~MemoryPoolList();
    MemoryPoolList(const MemoryPoolList&) = delete;
    MemoryPoolList& operator=(const MemoryPoolList&) = delete;

    // The pool must have been made with NewWithLabel under PoolAlloc.
    void Register(MemoryPool* pool);
    size_t size() const { return m_Pools.size(); }
    const MemoryPool* operator[](size_t index) const { return m_Pools[index]; }

private:
    dynamic_array<MemoryPool*> m_Pools;
};

// The process-wide list, made at start-up (or by the first registration)
// and destroyed with its pools at shut-down.
void RegisterMemoryPoolListCallbacks();
void RegisterMemoryPool(MemoryPool* pool);

// A pool for objects of one type: PoolAlloc label, 32 KB blocks, alignment
// 16, the pool object itself under PoolAlloc, registered in the list given
// (the process-wide one by default). Null when the pool object could not be
// allocated.
MemoryPool* CreatePerTypeMemoryPool(uint32_t objectSize);
MemoryPool* CreatePerTypeMemoryPool(uint32_t objectSize, MemoryPoolList& list);
