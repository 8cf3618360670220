/*
 * Turns scheduling calls into job groups and hands them to the queue. Single jobs and arrays
 * funnel into ScheduleJobArrayDepends, parallel jobs into ScheduleParallelJobsAfter; both settle
 * the old fence, build a group, fill its nodes and only then publish it through ScheduleGroup. A
 * group built at version v has started at v + 1 and is done at v + 2, which is the version its
 * fence carries.
 */
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"

static JobFence MakeFence(JobGroup* group, uint32_t version)
{
    JobFence fence;
    fence.group = group;
    fence.version = version;
    return fence;
}

JobFence JobQueue::DefaultDependency(int32_t flags) const
{
    if (flags & kJobFlagNoDefaultDependency)
        return JobFence();
    return MakeFence(m_RootGroup, m_RootVersion);
}

// Drops the other flags, so ScheduleGroup can test the mode for equality even when
// kJobFlagNoDefaultDependency was passed too.
static int32_t ModeOf(int32_t flags)
{
    return flags & kJobFlagReadyAtOnce;
}

// The nodes come back chained in creation order but without a function or userData; the caller
// must fill them before ScheduleGroup makes them visible to other threads. Callers rule out a
// jobCount of zero.
JobGroup* JobQueue::CreateJobGroup(uint32_t jobCount, const JobFence& dependency)
{
    JobGroup* group = AllocateJobGroup();
    group->link->SetNext(nullptr);
    JobNode* first = nullptr;
    JobNode* last = nullptr;
    for (uint32_t i = 0; i < jobCount; ++i)
    {
        JobNode* node = AllocateJobNode();
        node->group = group;
        node->flags = 0;
        if (last != nullptr)
            last->SetNext(node);
        else
            first = node;
        last = node;
    }
    if (last != nullptr)
        last->SetNext(nullptr);
    // A recycled group starts at the version it ended with.
    group->jobs.Init(first, group->LoadVersion());
    group->remaining = jobCount;
    group->lastJob = last;
    group->combineFunction = nullptr;
    group->combineUserData = nullptr;
    group->dependency = dependency.group;
    group->dependencyVersion = dependency.version;
    return group;
}

// Indices follow the chain from 0. Eight jobs with a combine function give remaining 9: the extra
// one keeps the group unfinished until combining is over.
JobGroup* JobQueue::CreateParallelGroup(JobForEachFunction function, void* userData, uint32_t count, const JobFence& dependency, JobFunction combineFunction)
{
    JobGroup* group = CreateJobGroup(count, dependency);
    uint32_t index = 0;
    for (JobNode* node = static_cast<JobNode*>(group->jobs.LoadFirst()); node != nullptr; node = node->NextJob())
    {
        node->forEachFunction = function;
        node->userData = userData;
        node->flags = (index++ & JobNode::kIndexMask) | JobNode::kCallWithIndex;
    }
    if (combineFunction != nullptr)
    {
        group->combineFunction = combineFunction;
        group->combineUserData = userData;
        group->remaining += 1;
    }
    return group;
}

JobFence JobQueue::ScheduleGroup(JobGroup* group, int32_t mode)
{
    // Everything needed later is read before publishing, since another thread may then run, finish
    // and recycle the group at any moment.
    JobNode* first = static_cast<JobNode*>(group->jobs.LoadFirst());
    const uint32_t tag = group->LoadVersion();
    const uint32_t runnable = group->remaining - (group->combineFunction != nullptr ? 1u : 0u);
    // Counted before publishing, so a job picked up at once is taken off a total that already
    // includes it.
    AtomicAdd32(&m_PendingJobs, (int32_t)runnable);
    if (mode == kJobFlagReadyAtOnce)
    {
        // Empties the group's list and marks it started before its jobs become reachable, so
        // nobody can start the same jobs a second time.
        group->jobs.Init(nullptr, tag + 1u);
        if (HasRealDependency(group))
            ChainBehindDependency(group, first, group->lastJob);
        else
            m_ReadyJobs->PushAll(first, group->lastJob);
    }
    else
    {
        // The bit must be set before the link is visible to a dequeuing thread. The jobs stay on
        // the group's list at the old version, where a waiting thread can also find and start
        // them.
        group->remaining |= JobGroup::kInFifoBit;
        m_GroupFifo->Enqueue(group->link);
    }
    WakeWorkers(runnable);
    // A group built at version 4 runs its jobs at 5, and its fence waits for 6.
    return MakeFence(group, tag + 2u);
}

void JobQueue::PrepareFence(JobFence& fence)
{
    if (!fence.IsEmpty())
        WaitForJobFence(fence);
}

void JobQueue::ScheduleJob(JobFence& fence, JobFunction function, void* userData, int32_t flags)
{
    ScheduleJobDepends(fence, function, userData, JobFence(), flags);
}

void JobQueue::ScheduleJobDepends(JobFence& fence, JobFunction function, void* userData, JobFence dependsOn, int32_t flags)
{
    // The entry may live on the stack because its fields are copied into the job node before the
    // call returns.
    const JobArrayEntry entry = { function, userData };
    ScheduleJobArrayDepends(fence, &entry, 1, dependsOn, flags);
}

void JobQueue::ScheduleJobArray(JobFence& fence, const JobArrayEntry* entries, uint32_t count, int32_t flags)
{
    ScheduleJobArrayDepends(fence, entries, count, JobFence(), flags);
}

// With no entries the old group is still waited for, and the fence is left empty.
void JobQueue::ScheduleJobArrayDepends(JobFence& fence, const JobArrayEntry* entries, uint32_t count, JobFence dependsOn, int32_t flags)
{
    PrepareFence(fence);
    if (count == 0 || entries == nullptr)
        return;
    JobGroup* group = CreateJobGroup(count, dependsOn.IsEmpty() ? DefaultDependency(flags) : dependsOn);
    const JobArrayEntry* entry = entries;
    for (JobNode* node = static_cast<JobNode*>(group->jobs.LoadFirst()); node != nullptr; node = node->NextJob(), ++entry)
    {
        node->function = entry->function;
        node->userData = entry->userData;
    }
    fence = ScheduleGroup(group, ModeOf(flags));
}

void JobQueue::ScheduleParallelJobs(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFunction combineFunction, int32_t flags)
{
    ScheduleParallelJobsAfter(fence, function, userData, count, JobFence(), combineFunction, flags);
}

void JobQueue::ScheduleParallelJobsAfter(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags)
{
    PrepareFence(fence);
    // A group without jobs would never finish: nothing to schedule.
    if (count == 0)
        return;
    JobGroup* group = CreateParallelGroup(function, userData, count, dependsOn.IsEmpty() ? DefaultDependency(flags) : dependsOn, combineFunction);
    fence = ScheduleGroup(group, ModeOf(flags));
}

void JobQueue::WaitForJobFence(JobFence& fence)
{
    WaitForJobFenceKeep(fence);
    // Cleared only after the wait, which still needs the group and version.
    fence = JobFence();
}

void JobQueue::WaitForJobFenceKeep(const JobFence& fence)
{
    if (!fence.HoldsList())
        WaitForJobGroup(fence.group, fence.version);
}
