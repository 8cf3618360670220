#pragma once
// The general heap behind ALLOC_DEFAULT, ALLOC_GAMEOBJECT, ALLOC_GFX and
// ALLOC_PROFILER. Each block is one system block with a pad and a header in
// front of the data (AllocationHeader.h); a page table of the data pointers
// answers Contains exactly, without reading the block.
#include "Runtime/Core/Memory/AllocationPageTable.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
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
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    uint64_t GetBookkeepingBytes() const override;

    // Header and pad cost per live block, counted in bookkeeping and reserved bytes.
    enum { kBlockOverhead = 23 };

private:
    // Counts the block and records its pointer; logs (after unlocking) when
    // the address cannot be recorded.
    void RegisterBlock(const void* data, size_t size);
    void UnregisterBlock(const void* data, size_t size);

    AllocationPageTable m_PageTable;
    mutable Mutex m_Lock;
};
