#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"

// The header takes the place of the first entry: capacity + 1 entries of
// fence size in all.
struct alignas(16) JobFenceList
{
    uint32_t capacity;
    uint32_t count;
    JobQueue* queue;

    JobFence* Entries() { return reinterpret_cast<JobFence*>(this + 1); }
};

static_assert(sizeof(JobFenceList) == sizeof(JobFence), "the list header fills one entry");

// Marks a fence that holds a list; group fences are always even.
static const uint32_t kFenceListVersion = 1;

static void FreeFenceList(JobFenceList* list)
{
    FreeWithLabel(list, kMemTempJobAlloc);
}

static void WaitForListedFences(void* userData)
{
    JobFenceList* list = static_cast<JobFenceList*>(userData);
    JobFence* entries = list->Entries();
    for (uint32_t i = 0; i < list->count; ++i)
        list->queue->WaitForJobGroup(entries[i].group, entries[i].version);
    FreeFenceList(list);
}

void JobQueue::BeginJobFenceList(JobFence& fence, uint32_t capacity)
{
    PrepareFence(fence);
    if (capacity == 0)
        return;
    const size_t bytes = ((size_t)capacity + 1) * sizeof(JobFence);
    JobFenceList* list = static_cast<JobFenceList*>(MallocWithLabel(bytes, 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    if (list == nullptr)
        return;
    list->capacity = capacity;
    list->count = 0;
    list->queue = this;
    fence.list = list;
    fence.version = kFenceListVersion;
}

void JobQueue::ScheduleParallelJobsIntoList(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags)
{
    JobFence scheduled;
    ScheduleParallelJobsAfter(scheduled, function, userData, count, dependsOn, combineFunction, flags);
    if (scheduled.IsEmpty())
        return;
    JobFenceList* list = fence.HoldsList() ? fence.list : nullptr;
    if (list == nullptr || list->count == list->capacity)
    {
        // No room to remember the group: finish it now, so the list's fence
        // still covers it.
        ErrorString("Job fence list is full");
        WaitForJobFence(scheduled);
        return;
    }
    list->Entries()[list->count++] = scheduled;
}

void JobQueue::EndJobFenceList(JobFence& fence, int32_t flags)
{
    if (!fence.HoldsList())
        return;
    JobFenceList* list = fence.list;
    fence = JobFence();
    if (list->count == 0)
    {
        FreeFenceList(list);
        return;
    }
    ScheduleJobDepends(fence, &WaitForListedFences, list, list->Entries()[0], flags);
}
