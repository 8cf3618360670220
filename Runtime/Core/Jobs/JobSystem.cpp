/*
 * Keeps the main job queue behind one static pointer and forwards the free scheduling and waiting
 * functions to it. Startup builds the free lists, the main queue and the background queue in that
 * order, and teardown runs the other way. The forwarding functions use the pointer without a
 * check, so they may be called only between creation and destruction. The worker count and the
 * help-out call also work without a queue, and the fence test never touches the pointer.
 */
#include "Runtime/Core/Jobs/JobSystem.h"
#include <algorithm>
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

static const int32_t kMaxJobWorkers = 128;
static const uint64_t kJobWorkerTempAllocatorSize = 0x40000;

static JobQueue* s_JobQueue = nullptr;

int32_t ResolveJobWorkerCount(int32_t requestedCount, int32_t processorCount)
{
    // Only -1 is special. Any other negative count is clamped to 0 and then raised to 1, and so is
    // -1 on a single processor, where the subtraction gives 0.
    const int32_t count = requestedCount == -1 ? processorCount - 1 : requestedCount;
    return std::max(std::clamp(count, 0, kMaxJobWorkers), 1);
}

void CreateJobQueue(const char* name, const char* threadName, int32_t workerCount)
{
    // A second call leaves the existing queue as it is and ignores the new names and worker count.
    if (s_JobQueue != nullptr)
        return;
    // The free lists must exist before the queue and are destroyed only after it.
    CreateJobFreeLists();
    s_JobQueue = NewWithLabel<JobQueue>(kMemThread, ResolveJobWorkerCount(workerCount, GetProcessorCount()), kJobWorkerTempAllocatorSize, -1, name, threadName);
}

JobQueue* GetJobQueue()
{
    return s_JobQueue;
}

void DestroyJobQueue()
{
    if (s_JobQueue == nullptr)
        return;
    // The pointer stays set until the delete returns. Clearing it afterwards lets a later
    // CreateJobQueue build a new queue.
    DeleteWithLabel(s_JobQueue, kMemThread);
    s_JobQueue = nullptr;
    DestroyJobFreeLists();
}

void CreateJobSystem()
{
    CreateJobQueue("Tarvo Job System", "Worker Thread", -1);
    CreateBackgroundWorkerQueue();
}

void DestroyJobSystem()
{
    DestroyBackgroundWorkerQueue();
    DestroyJobQueue();
}

static void CreateJobSystemCallback(void*)
{
    CreateJobSystem();
}

static void DestroyJobSystemCallback(void*)
{
    DestroyJobSystem();
}

void RegisterJobSystemCallbacks()
{
    // Nothing is created here; that happens when the init callback runs.
    AddInitAndCleanupCallbacks(&CreateJobSystemCallback, &DestroyJobSystemCallback);
}

void ScheduleJob(JobFence& fence, JobFunction function, void* userData, int32_t flags)
{
    s_JobQueue->ScheduleJob(fence, function, userData, flags);
}

void ScheduleJobDepends(JobFence& fence, JobFunction function, void* userData, JobFence dependsOn, int32_t flags)
{
    s_JobQueue->ScheduleJobDepends(fence, function, userData, dependsOn, flags);
}

void ScheduleParallelJobs(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFunction combineFunction, int32_t flags)
{
    s_JobQueue->ScheduleParallelJobs(fence, function, userData, count, combineFunction, flags);
}

void ScheduleParallelJobsAfter(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags)
{
    s_JobQueue->ScheduleParallelJobsAfter(fence, function, userData, count, dependsOn, combineFunction, flags);
}

void ScheduleJobArray(JobFence& fence, const JobArrayEntry* entries, uint32_t count, int32_t flags)
{
    s_JobQueue->ScheduleJobArray(fence, entries, count, flags);
}

void ScheduleJobArrayDepends(JobFence& fence, const JobArrayEntry* entries, uint32_t count, JobFence dependsOn, int32_t flags)
{
    s_JobQueue->ScheduleJobArrayDepends(fence, entries, count, dependsOn, flags);
}

void BeginJobFenceList(JobFence& fence, uint32_t capacity)
{
    s_JobQueue->BeginJobFenceList(fence, capacity);
}

void ScheduleParallelJobsIntoList(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags)
{
    s_JobQueue->ScheduleParallelJobsIntoList(fence, function, userData, count, dependsOn, combineFunction, flags);
}

void EndJobFenceList(JobFence& fence, int32_t flags)
{
    s_JobQueue->EndJobFenceList(fence, flags);
}

void WaitForJobFence(JobFence& fence)
{
    s_JobQueue->WaitForJobFence(fence);
}

void WaitForJobFenceKeep(const JobFence& fence)
{
    s_JobQueue->WaitForJobFenceKeep(fence);
}

bool IsJobFenceDone(const JobFence& fence)
{
    // This test comes first because the last line reads through the fence's group.
    if (fence.IsEmpty())
        return true;
    // A fence that still holds a list counts as not done, however far its jobs have got.
    if (fence.HoldsList())
        return false;
    // Compares the group's current version with the one stored in the fence. It neither waits nor
    // runs jobs, so it can be polled.
    return IsJobVersionDone(fence.group->LoadVersion(), fence.version);
}

bool ExecuteJobIfAvailable()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteOneJob();
}

int32_t GetWorkerThreadCount()
{
    // The 0 reported without a queue makes GetJobCountForWork answer 1, so callers keep the work
    // in a single job.
    return s_JobQueue != nullptr ? s_JobQueue->GetWorkerCount() : 0;
}

int32_t GetJobCountForWork(uint64_t total, uint64_t minPerJob)
{
    return GetJobCountForWork(total, minPerJob, GetWorkerThreadCount());
}
