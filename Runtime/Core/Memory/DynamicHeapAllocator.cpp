/*
 * Serves requests from TLSF pools where it can and from single system blocks otherwise. Allocate
 * rounds the size, picks a pool list by the split threshold and tries its pools under the lock; if
 * they give nothing, AllocateLarge gets a block from LLAllocator and links a record of it. Freeing
 * and resizing look first for the pool whose range holds the pointer, then for a large allocation
 * at exactly that address. The pool and list helpers take no lock and rely on the caller for it. A
 * pool is released with its last live block.
 */
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include <algorithm>
#include <cstring>
#include <time.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/AllocationHeader.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Threads/CurrentThread.h"

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(size_t poolSize, size_t splitThreshold, bool useLocking, const char* name)
    : BaseAllocator(name)
    , m_SplitThreshold(splitThreshold)
    , m_UseLocking(useLocking)
    // Pool sizes are recorded in 32 bits.
    , m_PoolSize(std::min<size_t>(poolSize, UINT32_MAX))
{
    // Each list is a ring around its own link. An empty list points at itself, so Unlink and
    // MoveToFront need no null checks.
    m_SmallPools.next = m_SmallPools.previous = &m_SmallPools;
    m_LargePools.next = m_LargePools.previous = &m_LargePools;
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    // ReleasePool unlinks the pool, so list->next advances with each call. Blocks still live go
    // with their pools.
    for (PoolLink* list : {&m_SmallPools, &m_LargePools})
        while (list->next != list)
            ReleasePool(static_cast<Pool*>(list->next));
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* large = m_LargeAllocations;
        m_LargeAllocations = large->next;
        LLAllocator::Free(large->systemBlock);
        LLAllocator::Free(large);
    }
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(Pool* pool)
{
    pool->previous->next = pool->next;
    pool->next->previous = pool->previous;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::MoveToFront(PoolLink& list, Pool* pool)
{
    // This only inserts. A pool already in a list must go through Unlink first, or its old
    // neighbours would still point to it.
    pool->next = list.next;
    pool->previous = &list;
    list.next->previous = pool;
    list.next = pool;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPool(Pool* pool, size_t alignment, size_t rounded)
{
    void* data = Tlsf::AllocateAligned(pool->control, alignment, rounded);
    if (data == nullptr)
        return nullptr;
    ++pool->liveBlocks;
    // Used bytes are the block size TLSF reports, not the size requested. Reserved bytes are
    // counted per pool in CreatePool, hence the zeros.
    AddBlockStatistics(Tlsf::BlockSize(data), 0, 0);
    return data;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::Pool* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolLink& list, size_t size)
{
    size_t poolSize = m_PoolSize;
    void* memory = LLAllocator::Malloc(poolSize);
    // When memory is short, the pool size is halved as long as the half exceeds twice the request.
    // For a 1 MiB request, 16 MiB pools are tried at 16, 8 and 4 MiB, but not at 2.
    while (memory == nullptr && poolSize / 2 > 2 * size)
    {
        poolSize /= 2;
        memory = LLAllocator::Malloc(poolSize);
    }
    if (memory == nullptr)
        return nullptr;
    Tlsf::Control* control = Tlsf::Create(memory, poolSize);
    Pool* pool = control != nullptr ? static_cast<Pool*>(LLAllocator::Malloc(sizeof(Pool))) : nullptr;
    if (pool == nullptr)
    {
        LLAllocator::Free(memory);
        return nullptr;
    }
    pool->control = control;
    pool->memory = static_cast<char*>(memory);
    pool->size = static_cast<uint32_t>(poolSize);
    pool->liveBlocks = 0;
    m_ReservedBytes += poolSize;
    MoveToFront(list, pool);
    return pool;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleasePool(Pool* pool)
{
    Unlink(pool);
    m_ReservedBytes -= pool->size;
    LLAllocator::Free(pool->memory);
    LLAllocator::Free(pool);
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPools(PoolLink& list, size_t size, size_t alignment, size_t rounded)
{
    // The front pool is the one that served last.
    if (size < m_PoolSize && list.next != &list)
    {
        // For a request of a quarter pool or more this is the only attempt at pool space. With 1
        // MiB pools, 300 KiB either fits into the front pool or goes to the large path.
        if (void* data = AllocateFromPool(static_cast<Pool*>(list.next), alignment, rounded))
            return data;
    }
    // Requests of a quarter pool or more never take pool space of their own.
    if (size >= m_PoolSize / 4)
        return nullptr;
    // The walk starts at the back, with the pools that reached the front longest ago. A hit moves
    // its pool to the front, where the next request looks first.
    for (PoolLink* link = list.previous; link != &list; link = link->previous)
    {
        Pool* pool = static_cast<Pool*>(link);
        if (void* data = AllocateFromPool(pool, alignment, rounded))
        {
            // Relinking changes the links the loop follows, so the walk has to end here.
            Unlink(pool);
            MoveToFront(list, pool);
            return data;
        }
    }
    Pool* pool = CreatePool(list, size);
    if (pool == nullptr)
        return nullptr;
    void* data = AllocateFromPool(pool, alignment, rounded);
    if (data == nullptr)
        ReleasePool(pool);  // keep no empty pools around
    return data;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLarge(size_t size, size_t alignment)
{
    size_t systemSize;
    if (!AllocationHeader::SystemSize(size, alignment, &systemSize))
        return nullptr;
    const int kRetries = 4;
    void* systemBlock = LLAllocator::Malloc(systemSize);
    for (int retry = 1; systemBlock == nullptr && retry <= kRetries; ++retry)
    {
        PrintToConsole("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n", retry, (unsigned long long)size);
        // The pauses last 50, 100, 150 and 200 ms, half a second in all before giving up.
        timespec pause = {0, retry * 50000000L};
        nanosleep(&pause, nullptr);
        systemBlock = LLAllocator::Malloc(systemSize);
    }
    if (systemBlock == nullptr)
    {
        PrintToConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n", (unsigned long long)size);
        return nullptr;
    }
    // The record is a block of its own, so both it and the system block have to be freed.
    LargeAllocation* large = static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation)));
    if (large == nullptr)
    {
        LLAllocator::Free(systemBlock);
        return nullptr;
    }
    large->systemBlock = systemBlock;
    large->data = AllocationHeader::Write(systemBlock, size, alignment);
    large->systemSize = systemSize;
    large->size = size;
    OptionalLock lock(m_Lock, m_UseLocking);
    large->next = m_LargeAllocations;
    m_LargeAllocations = large;
    AddBlockStatistics(size, size, systemSize - size);
    return large->data;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    size_t rounded;
    // Rounds up to a multiple of the alignment, which must be a power of two for the mask: 100 at
    // 32 gives 131, then 128. A wrapped sum would pass for a tiny request, hence the flag.
    bool overflow = __builtin_add_overflow(size, alignment - 1, &rounded);
    rounded &= ~(alignment - 1);
    if (overflow || !Tlsf::RoundUpToListSize(rounded, &rounded))
    {
        ErrorString("Size overflow in allocator.");
        return nullptr;
    }
    {
        OptionalLock lock(m_Lock, m_UseLocking);
        // The rounded size picks the list, while AllocateFromPools holds the unrounded size
        // against the pool limits.
        PoolLink& list = rounded < m_SplitThreshold ? m_SmallPools : m_LargePools;
        if (void* data = AllocateFromPools(list, size, alignment, rounded))
            return data;
    }
    // System calls, console output and pauses of the large path run unlocked.
    return AllocateLarge(size, alignment);
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::Pool* DynamicHeapAllocator<LLAllocator>::FindPool(const void* pointer) const
{
    const char* address = static_cast<const char*>(pointer);
    // Any address inside a pool's memory matches, not just the start of a block.
    for (const PoolLink* list : {&m_SmallPools, &m_LargePools})
        for (PoolLink* link = list->next; link != list; link = link->next)
        {
            Pool* pool = static_cast<Pool*>(link);
            if (address >= pool->memory && address < pool->memory + pool->size)
                return pool;
        }
    return nullptr;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation* DynamicHeapAllocator<LLAllocator>::FindLarge(const void* pointer) const
{
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        if (large->data == pointer)
            return large;
    return nullptr;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    OptionalLock lock(m_Lock, m_UseLocking);
    if (Pool* pool = FindPool(pointer))
    {
        // The block size has to be read before Tlsf::Free takes the block back.
        RemoveBlockStatistics(Tlsf::BlockSize(pointer), 0, 0);
        Tlsf::Free(pool->control, pointer);
        if (--pool->liveBlocks == 0)
            ReleasePool(pool);
        return true;
    }
    // Walking the address of each link lets an entry be cut out the same way at the head and
    // further down.
    for (LargeAllocation** link = &m_LargeAllocations; *link != nullptr; link = &(*link)->next)
    {
        LargeAllocation* large = *link;
        if (large->data != pointer)
            continue;
        RemoveBlockStatistics(large->size, large->size, large->systemSize - large->size);
        *link = large->next;
        LLAllocator::Free(large->systemBlock);
        LLAllocator::Free(large);
        return true;
    }
    return false;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    // Null after size 0 means the block is gone, whereas null after a failed resize leaves it with
    // the caller.
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    size_t oldSize;
    {
        OptionalLock lock(m_Lock, m_UseLocking);
        if (Pool* pool = FindPool(pointer))
        {
            oldSize = Tlsf::BlockSize(pointer);
            size_t rounded;
            if (!__builtin_add_overflow(size, alignment - 1, &rounded))
            {
                // On null the move below still copies from the old block, so this relies on a
                // failed resize leaving it intact.
                void* data = Tlsf::ReallocateAligned(pool->control, pointer, alignment, rounded & ~(alignment - 1));
                if (data != nullptr)
                {
                    // Removing the old size first keeps both from counting towards the peak: a
                    // lone block grown from 100 to 200 bytes peaks at 200, not 300.
                    RemoveBlockStatistics(oldSize, 0, 0);
                    AddBlockStatistics(Tlsf::BlockSize(data), 0, 0);
                    return data;
                }
            }
        }
        else if (LargeAllocation* large = FindLarge(pointer))
            oldSize = large->size;
        else
            return nullptr;
    }
    // The caller owns the block, so it stays put while the lock is released
    // for the move (whose large path may pause).
    void* data = Allocate(size, alignment);
    if (data != nullptr)
    {
        // For a pool block oldSize is the whole TLSF block, which can exceed what the caller asked
        // for. The smaller size keeps the copy inside both blocks.
        memcpy(data, pointer, std::min(size, oldSize));
        Deallocate(pointer);
    }
    return data;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::LockForQuery() const
{
    return m_UseLocking || !CurrentThreadIsMainThread();
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* pointer) const
{
    OptionalLock lock(m_Lock, LockForQuery());
    return FindPool(pointer) != nullptr || FindLarge(pointer) != nullptr;
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    OptionalLock lock(m_Lock, LockForQuery());
    // A pointer in no pool is taken for a large allocation, whose size AllocateLarge recorded
    // through AllocationHeader. It must therefore belong to this allocator.
    if (FindPool(pointer) != nullptr)
        return Tlsf::BlockSize(pointer);
    return AllocationHeader::GetSize(pointer);
}

// The method bodies live in this .cpp file, so another LLAllocator needs its own instantiation
// here.
template class DynamicHeapAllocator<LowLevelAllocator>;
