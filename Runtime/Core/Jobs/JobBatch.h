#pragma once
// Collects groups and hands them to a queue's group FIFO in one step: when
// the jobs collected reach the flush threshold, on Flush, and at destruction.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"

class JobQueue;
struct AtomicNode;

class JobBatch
{
public:
    enum : int32_t
    {
        // Flush only on request and at destruction.
        kNeverFlush = -1,
        // Flush when the jobs collected reach the queue's worker count.
        kFlushAtWorkerCount = -2
    };

    // flags bit kJobFlagNoDefaultDependency: groups without dependsOn depend
    // on nothing instead of the queue's root group. queue null: the main
    // job queue.
    JobBatch(int32_t flags, int32_t flushThreshold, JobQueue* queue = nullptr);
    ~JobBatch() { Flush(); }
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // Each first waits for the group the fence still names; an empty
    // dependsOn takes the batch's default dependency.
    void ScheduleJob(JobFence& fence, JobFunction function, void* userData, JobFence dependsOn = JobFence());
    void ScheduleParallelJobs(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFunction combineFunction, JobFence dependsOn = JobFence());
    void Flush();

private:
    void Add(JobFence& fence, JobGroup* group, uint32_t jobCount);

    JobQueue* m_Queue;
    AtomicNode* m_FirstLink = nullptr;
    AtomicNode* m_LastLink = nullptr;
    JobFence m_DefaultDependency;
    int32_t m_FlushThreshold;
    int32_t m_PendingJobs = 0;
};
