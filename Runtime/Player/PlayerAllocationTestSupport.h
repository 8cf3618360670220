#pragma once
// Live blocks and bytes over every allocator the memory manager routes to, for
// tests that show a pass allocates nothing. Other threads allocate and free
// too: the deletion thread may still be freeing objects destroyed before, and
// a thread starting up allocates its own state, so measure while the deletion
// thread is stopped.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"

struct AllocationSnapshot
{
    int64_t blocks = 0;
    uint64_t bytes = 0;
    bool operator==(const AllocationSnapshot&) const = default;
};

// Taking it allocates nothing, so it may run inside the measured calls.
inline AllocationSnapshot TakeAllocationSnapshot()
{
    BaseAllocator* seen[MemoryManager::kMaxAllocators * 2] = {};
    size_t seenCount = 0;
    AllocationSnapshot snapshot;
    for (int label = 0; label < kMemLabelCount; ++label)
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(static_cast<MemoryLabel>(label));
        if (allocator == nullptr || std::find(seen, seen + seenCount, allocator) != seen + seenCount || seenCount == std::size(seen))
            continue;
        seen[seenCount++] = allocator;
        snapshot.blocks += allocator->GetAllocationCount();
        snapshot.bytes += allocator->GetUsedBytes();
    }
    return snapshot;
}

// Stops the deletion thread once it has freed everything committed so far
// (commits meanwhile delete on the calling thread) and starts it again when
// the measurement is over.
class DeletionThreadPause
{
public:
    DeletionThreadPause() : m_WasRunning(IsBatchDeleteThreadRunning())
    {
        if (m_WasRunning)
            StopBatchDeleteThread();
    }
    ~DeletionThreadPause()
    {
        if (m_WasRunning)
            StartBatchDeleteThread();
    }
    DeletionThreadPause(const DeletionThreadPause&) = delete;
    DeletionThreadPause& operator=(const DeletionThreadPause&) = delete;

private:
    bool m_WasRunning;
};
