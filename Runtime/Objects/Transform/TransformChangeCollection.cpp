// TransformChangeDispatch::GetAndClearChangedTransforms: one system's changed
// nodes, collected over the queue in parallel jobs. Every hierarchy belongs
// to exactly one job's range and a job touches only its own hierarchies and
// queue entries, so no lock is needed; the main thread compacts the queue
// once every job is done.
#include <cstddef>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Memory/CombinedAllocation.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"

namespace
{
// Shared by every job of one collection; one TempJobAlloc block with the
// ranges and kept counts behind it.
struct CollectionData
{
    TransformHierarchy** queue;
    TransformChangeDispatch::ChangedTransformsCallback batch;
    void* userData;
    uint32_t systemBit;
    uint32_t nonQueueingSystems;
    JobRange* ranges;
    // Per job: how many of its hierarchies stay queued, at the start of its
    // range, and the OR of their pending bits.
    uint64_t* keptCounts;
    uint32_t* keptSystems;
};

// Up to 32 pairs of one job; full batches go out at once. The count and
// the job's constants live in locals of the collecting loop: as members of
// an object whose address reaches the callback, every store to a node's
// bits would make the compiler write and reload them.
struct PairBatch
{
    TransformAccess pairs[TransformChangeDispatch::kCollectionBatchSize];

    // Sends the first count pairs; returns the new count, 0.
    uint32_t Send(const CollectionData& data, uint32_t jobIndex, uint32_t count) const
    {
        if (count != 0)
            data.batch(data.userData, jobIndex, pairs, count);
        return 0;
    }

    // Clears the node's bit and appends it; returns the new count.
    uint32_t Take(const CollectionData& data, uint32_t jobIndex, uint32_t count, TransformHierarchy& hierarchy, int32_t node, uint32_t bits)
    {
        hierarchy.m_ChangedSystems[node] = bits & ~data.systemBit;
        pairs[count++] = TransformAccess{ &hierarchy, node };
        return count == TransformChangeDispatch::kCollectionBatchSize ? Send(data, jobIndex, count) : count;
    }
};

// Every used node, from node 0 along the pre-order chain; returns the new
// pair count.
uint32_t CollectHierarchy(const CollectionData& data, uint32_t jobIndex, PairBatch& batch, uint32_t count, TransformHierarchy& hierarchy)
{
    const uint32_t systemBit = data.systemBit;
    const uint32_t* changed = hierarchy.m_ChangedSystems;
    const int32_t* next = hierarchy.m_NextIndex;
    int32_t node = 0;
    for (uint32_t left = hierarchy.m_SubtreeSize[0]; left != 0 && node != -1; --left, node = next[node])
    {
        const uint32_t bits = changed[node];
        if ((bits & systemBit) != 0)
            count = batch.Take(data, jobIndex, count, hierarchy, node, bits);
    }
    return count;
}

// A lone root, the usual moved object: the same as the walk above without
// its set-up, which costs more than its one node.
inline uint32_t CollectLoneRoot(const CollectionData& data, uint32_t jobIndex, PairBatch& batch, uint32_t count, TransformHierarchy& hierarchy)
{
    const uint32_t bits = hierarchy.m_ChangedSystems[0];
    return (bits & data.systemBit) != 0 ? batch.Take(data, jobIndex, count, hierarchy, 0, bits) : count;
}

void CollectRange(void* userData, uint32_t jobIndex)
{
    const CollectionData& data = *static_cast<CollectionData*>(userData);
    const JobRange range = data.ranges[jobIndex];
    TransformHierarchy** entries = data.queue + range.startIndex;
    const uint32_t systemBit = data.systemBit;
    const uint32_t queueingSystems = ~data.nonQueueingSystems;
    PairBatch batch;
    uint32_t count = 0;
    uint64_t kept = 0;
    uint32_t keptSystems = 0;
    for (uint64_t i = 0; i < range.count; ++i)
    {
        TransformHierarchy& hierarchy = *entries[i];
        uint32_t pending = hierarchy.m_PendingSystems & queueingSystems;
        if ((pending & systemBit) != 0)
        {
            count = hierarchy.m_SubtreeSize[0] == 1 ? CollectLoneRoot(data, jobIndex, batch, count, hierarchy)
                                                    : CollectHierarchy(data, jobIndex, batch, count, hierarchy);
            pending &= ~systemBit;
            hierarchy.m_PendingSystems = pending;
        }
        if (pending != 0)
        {
            keptSystems |= pending;
            entries[kept++] = &hierarchy;
            hierarchy.m_QueueIndex = TransformChangeDispatch::kQueueIndexKept;
        }
        else
        {
            hierarchy.m_QueueIndex = -1;
        }
    }
    batch.Send(data, jobIndex, count);
    data.keptCounts[jobIndex] = kept;
    data.keptSystems[jobIndex] = keptSystems;
}

// Fills the holes behind the kept entries of earlier ranges from the ends
// of later ranges, last range first. Returns how many entries were kept.
uint64_t CompactKeptEntries(TransformHierarchy** queue, const JobRange* ranges, uint64_t* kept, uint64_t rangeCount)
{
    uint64_t to = 0;
    uint64_t from = rangeCount - 1;
    uint64_t write = ranges[0].startIndex + kept[0];
    while (to < from)
    {
        if (kept[from] == 0)
        {
            --from;
        }
        else if (write == ranges[to].startIndex + ranges[to].count)
        {
            ++to;
            write = ranges[to].startIndex + kept[to];
        }
        else
        {
            --kept[from];
            queue[write++] = queue[ranges[from].startIndex + kept[from]];
        }
    }
    return write;
}

// Splits the queue into job ranges, runs them and compacts what stays
// queued. Returns the OR of the kept hierarchies' pending bits, or
// queuedSystems unchanged when the job data could not be allocated.
uint32_t CollectQueue(dynamic_array<TransformHierarchy*>& entries, uint32_t systemBit, uint32_t nonQueueingSystems, uint32_t queuedSystems,
    TransformChangeDispatch::ChangedTransformsCallback batch, void* userData, JobQueue* queue)
{
    const uint64_t total = entries.size();
    const uint64_t jobCount = (uint64_t)GetJobCountForWork(total, 1, queue != nullptr ? queue->GetWorkerCount() : 0);
    CollectionData* data = nullptr;
    CombinedAllocation allocation;
    const int header = allocation.Add(data, 1);
    allocation.AddInParent<JobRange>(header, offsetof(CollectionData, ranges), jobCount);
    allocation.AddInParent<uint64_t>(header, offsetof(CollectionData, keptCounts), jobCount);
    allocation.AddInParent<uint32_t>(header, offsetof(CollectionData, keptSystems), jobCount);
    if (allocation.Commit(kMemTempJobAlloc) == nullptr)
        return queuedSystems;
    data->queue = entries.data();
    data->batch = batch;
    data->userData = userData;
    data->systemBit = systemBit;
    data->nonQueueingSystems = nonQueueingSystems;
    const uint64_t rangeCount = SplitWorkIntoRanges(data->ranges, total, jobCount);
    if (queue != nullptr)
    {
        JobFence fence;
        {
            JobBatch jobs(0, JobBatch::kNeverFlush, queue);
            jobs.ScheduleParallelJobs(fence, &CollectRange, data, (uint32_t)rangeCount, nullptr);
        }
        queue->WaitForJobFence(fence);
    }
    else
    {
        CollectRange(data, 0);
    }

    const uint64_t keptTotal = CompactKeptEntries(entries.data(), data->ranges, data->keptCounts, rangeCount);
    entries.resize_uninitialized(keptTotal);
    for (uint64_t i = 0; i < keptTotal; ++i)
        entries[i]->m_QueueIndex = (int32_t)i;
    uint32_t keptSystems = 0;
    for (uint64_t i = 0; i < rangeCount; ++i)
        keptSystems |= data->keptSystems[i];
    FreeWithLabel(data, kMemTempJobAlloc);
    return keptSystems;
}
}

void TransformChangeDispatch::GetAndClearChangedTransforms(int32_t system, ChangedTransformsCallback batch, void* userData, CollectionDoneCallback completion, JobQueue* queue)
{
    if (!m_Queue.empty() && IsValidSystem(system))
        m_QueuedSystems = CollectQueue(m_Queue, 1u << system, m_NonQueueingSystems, m_QueuedSystems, batch, userData, queue != nullptr ? queue : GetJobQueue());
    if (completion != nullptr)
        completion(userData);
}
