#pragma once
// Live blocks and bytes over every allocator the memory manager routes to, for
// tests that show a pass allocates nothing. Other threads allocate and free
// too: the deletion thread may still be freeing objects destroyed before, so
// a snapshot first lets it finish.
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

// Waits until the deletion thread has freed everything committed so far.
inline void FinishPendingDeletions()
{
    if (!IsBatchDeleteThreadRunning())
        return;
    StopBatchDeleteThread();
    StartBatchDeleteThread();
}
