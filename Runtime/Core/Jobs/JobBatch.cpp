#include "Runtime/Core/Jobs/JobBatch.h"
#include <algorithm>
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/AtomicQueue.h"

JobBatch::JobBatch(int32_t flags, int32_t flushThreshold, JobQueue* queue)
    : m_Queue(queue != nullptr ? queue : GetJobQueue())
    , m_DefaultDependency(m_Queue->DefaultDependency(flags))
    , m_FlushThreshold(flushThreshold == kFlushAtWorkerCount ? std::max(m_Queue->GetWorkerCount(), 1) : flushThreshold)
{
}

void JobBatch::ScheduleJob(JobFence& fence, JobFunction function, void* userData, JobFence dependsOn)
{
    m_Queue->PrepareFence(fence);
    JobGroup* group = m_Queue->CreateJobGroup(1, dependsOn.IsEmpty() ? m_DefaultDependency : dependsOn);
    JobNode* node = static_cast<JobNode*>(group->jobs.LoadFirst());
    node->function = function;
    node->userData = userData;
    Add(fence, group, 1);
}

void JobBatch::ScheduleParallelJobs(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFunction combineFunction, JobFence dependsOn)
{
    m_Queue->PrepareFence(fence);
    if (count == 0)
        return;
    Add(fence, m_Queue->CreateParallelGroup(function, userData, count, dependsOn.IsEmpty() ? m_DefaultDependency : dependsOn, combineFunction), count);
}

void JobBatch::Add(JobFence& fence, JobGroup* group, uint32_t jobCount)
{
    group->remaining |= JobGroup::kInFifoBit;
    if (m_LastLink != nullptr)
        m_LastLink->SetNext(group->link);
    else
        m_FirstLink = group->link;
    m_LastLink = group->link;
    fence.group = group;
    fence.version = group->LoadVersion() + 2u;
    m_PendingJobs += (int32_t)jobCount;
    if (m_FlushThreshold != kNeverFlush && m_PendingJobs >= m_FlushThreshold)
        Flush();
}

void JobBatch::Flush()
{
    if (m_FirstLink == nullptr)
        return;
    AtomicAdd32(&m_Queue->m_PendingJobs, m_PendingJobs);
    m_Queue->m_GroupFifo->EnqueueAll(m_FirstLink, m_LastLink);
    m_Queue->WakeWorkers((uint32_t)m_PendingJobs);
    m_FirstLink = nullptr;
    m_LastLink = nullptr;
    m_PendingJobs = 0;
}
