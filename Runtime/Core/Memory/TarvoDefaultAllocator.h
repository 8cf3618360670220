#pragma once
// The general heap behind ALLOC_DEFAULT, ALLOC_GAMEOBJECT, ALLOC_GFX and
// ALLOC_PROFILER. Small blocks come from the small-block heap (per-thread
// caches in front of shared slabs, SmallBlockHeap.h); every other block is
// one system block with a pad and a header in front of the data
// (AllocationHeader.h), and a page table of those data pointers answers
// Contains exactly, without reading the block. Both kinds share the block
// layout and the statistics: bookkeeping and reserved bytes add
// kBlockOverhead per live block to the used bytes and the table pieces.
#include "Runtime/Core/Memory/AllocationPageTable.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/SmallBlockHeap.h"
#include "Runtime/Core/Threads/Mutex.h"

template<class LLAllocator>
class TarvoDefaultAllocator : public BaseAllocator
{
public:
    explicit TarvoDefaultAllocator(const char* name);

    void* Allocate(size_t size, size_t alignment) override;
    // A failed reallocation returns null and leaves the old block as it was.
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    uint64_t GetUsedBytes() const override { return m_Small.GetUsedBytes(); }
    uint64_t GetPeakUsedBytes() const override { return m_Small.GetPeakUsedBytes(); }
    int32_t GetAllocationCount() const override { return m_Small.GetAllocationCount(); }
    uint64_t GetReservedBytes() const override;
    uint64_t GetBookkeepingBytes() const override;

    // The memory manager sends small requests of this allocator's labels here
    // directly.
    SmallBlockHeap& GetSmallBlocks() { return m_Small; }

    // The calling thread's cached small blocks go back to the shared slabs.
    void ThreadCleanup() override { m_Small.ReturnThreadCache(); }

    // Header and pad cost per live block, counted in bookkeeping and reserved bytes.
    enum { kBlockOverhead = 23 };

private:
    // Counts the block and records its pointer; logs (after unlocking) when
    // the address cannot be recorded.
    void RegisterBlock(const void* data, size_t size);
    void UnregisterBlock(const void* data, size_t size);
    void* ReallocateSmall(void* pointer, size_t size, size_t alignment);

    SmallBlockHeap m_Small;
    // Guards the page table of the blocks outside the small-block heap.
    AllocationPageTable m_PageTable;
    mutable Mutex m_Lock;
};
