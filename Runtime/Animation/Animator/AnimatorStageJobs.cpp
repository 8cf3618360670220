/*
 * Gathers a stage's work into jobs, brings those of one hierarchy together and runs calls on the
 * job system. SortByHierarchy has to come before FindGroups, which compares neighbours only. The
 * list owns the records its jobs point to, so it must outlive the calls that use them;
 * RunStageJobs returns once its calls are done.
 */
#include "Runtime/Animation/Animator/AnimatorStageJobs.h"

#include <algorithm>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/Jobs/JobSystem.h"

namespace
{
// dynamic_array leaves itself as it was when its growth fails.
template<class T>
bool Append(dynamic_array<T>& list, const T& element)
{
    const size_t size = list.size();
    list.push_back(element);
    return list.size() != size;
}

// Add also calls this with one or both records null.
void DeleteJobRecords(AnimatorStageJob& job)
{
    DeleteWithLabel(job.pairs, kMemTempJobAlloc);
    DeleteWithLabel(job.events, kMemTempJobAlloc);
}
}

AnimatorStageJobList::~AnimatorStageJobList()
{
    for (AnimatorStageJob& job : jobs)
        DeleteJobRecords(job);
}

// severalOutputs must be true for each output of an animator that has more than one; otherwise the
// scan is skipped and the animator gets a second job.
bool AnimatorStageJobList::Add(Animator& animator, const TransformHierarchy* hierarchy, bool severalOutputs, const AnimatorOutputPair& pair,
    bool withPairs)
{
    if (severalOutputs)
        for (AnimatorStageJob& job : jobs)
            if (job.animator == &animator)
                return job.pairs == nullptr || Append(*job.pairs, pair);
    AnimatorStageJob job{ &animator, hierarchy, nullptr, nullptr };
    if (withPairs)
    {
        job.pairs = NewWithLabel<dynamic_array<AnimatorOutputPair> >(kMemTempJobAlloc, kMemTempJobAlloc);
        job.events = NewWithLabel<dynamic_array<ClipEventWindow> >(kMemTempJobAlloc, kMemTempJobAlloc);
        if (job.pairs == nullptr || job.events == nullptr || !Append(*job.pairs, pair))
        {
            DeleteJobRecords(job);
            return false;
        }
    }
    // Until this succeeds the destructor can't reach the new records, so a failure has to free
    // them here.
    if (Append(jobs, job))
        return true;
    DeleteJobRecords(job);
    return false;
}

void AnimatorStageJobList::SortByHierarchy()
{
    // std::less gives unrelated pointers a total order, which a plain < does not promise.
    std::stable_sort(jobs.begin(), jobs.end(), [](const AnimatorStageJob& a, const AnimatorStageJob& b) { return std::less<const TransformHierarchy*>()(a.hierarchy, b.hierarchy); });
}

// Hierarchies A, A, B give 0, 2, 3: two groups, one fewer than the entries. An empty list gives
// just 0, so no groups.
void AnimatorStageJobList::FindGroups(dynamic_array<uint32_t>& groupStarts) const
{
    groupStarts.clear();
    for (size_t i = 0; i < jobs.size(); ++i)
        if (i == 0 || jobs[i].hierarchy != jobs[i - 1].hierarchy)
            groupStarts.push_back(uint32_t(i));
    groupStarts.push_back(uint32_t(jobs.size()));
}

void RunStageJobs(const AnimatorStageJobList& named, uint32_t count, void (*function)(void* userData, uint32_t index), void* userData)
{
    if (count == 0)
        return;
    if (GetJobQueue() == nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            function(userData, i);
        return;
    }
    // A fence a skinned mesh chained to an animator's last jobs ends first.
    for (const AnimatorStageJob& job : named.jobs)
        if (!job.animator->GetJobFence().IsEmpty())
            WaitForJobFence(job.animator->GetJobFence());
    JobFence fence;
    ScheduleParallelJobs(fence, function, userData, count, nullptr);
    // A binding freed or rebuilt meanwhile waits for them first.
    for (const AnimatorStageJob& job : named.jobs)
        job.animator->GetJobFence() = fence;
    // userData has to stay valid up to here.
    WaitForJobFence(fence);
}
