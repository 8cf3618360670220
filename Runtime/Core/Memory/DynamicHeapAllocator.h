#pragma once
// A heap that carves requests out of large system blocks (pools), each run
// by a TLSF allocator, and serves requests too large for a pool with their
// own system blocks. The memory manager's bootstrap heap, "ALLOC_FALLBACK".
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/Tlsf.h"
#include "Runtime/Core/Threads/Mutex.h"

template<class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose rounded size is below `splitThreshold` use the first
    // pool list, all others the second.
    DynamicHeapAllocator(size_t poolSize, size_t splitThreshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;
    DynamicHeapAllocator(const DynamicHeapAllocator&) = delete;
    DynamicHeapAllocator& operator=(const DynamicHeapAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    // A pointer this heap does not own gives null and is left alone.
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    // True for any address inside a live pool, freed parts included.
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    struct PoolLink
    {
        PoolLink* next;
        PoolLink* previous;
    };
    struct Pool : PoolLink
    {
        Tlsf::Control* control;
        char* memory;
        uint32_t size;
        uint32_t liveBlocks;
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* systemBlock;
        void* data;
        size_t systemSize;
        size_t size;
    };

    // Locks only when the heap is configured to.
    class OptionalLock
    {
    public:
        OptionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr) { if (m_Mutex) m_Mutex->Lock(); }
        ~OptionalLock() { if (m_Mutex) m_Mutex->Unlock(); }
        OptionalLock(const OptionalLock&) = delete;
        OptionalLock& operator=(const OptionalLock&) = delete;

    private:
        Mutex* m_Mutex;
    };

    static void MoveToFront(PoolLink& list, Pool* pool);
    static void Unlink(Pool* pool);
    void* AllocateFromPool(Pool* pool, size_t alignment, size_t rounded);
    void* AllocateFromPools(PoolLink& list, size_t size, size_t alignment, size_t rounded);
    Pool* CreatePool(PoolLink& list, size_t size);
    void ReleasePool(Pool* pool);
    void* AllocateLarge(size_t size, size_t alignment);
    Pool* FindPool(const void* pointer) const;
    LargeAllocation* FindLarge(const void* pointer) const;
    bool LockForQuery() const;

    size_t m_SplitThreshold;
    PoolLink m_SmallPools;
    PoolLink m_LargePools;
    mutable Mutex m_Lock;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
};
