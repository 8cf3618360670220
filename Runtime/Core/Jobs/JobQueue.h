#pragma once
// A pool of worker threads running job groups. Ready jobs sit on a lock-free
// stack, groups scheduled for later pickup in a lock-free FIFO, and each
// group's waiting jobs and waiters on the group's own tagged list. Any thread
// may schedule and wait; a waiting thread runs jobs meanwhile.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/CountingSemaphore.h"

class AtomicQueue;
class AtomicStack;
class JobBatch;
class Thread;
struct JobNode;

class JobQueue
{
public:
    enum ShutdownMode : int32_t
    {
        kRunning = 0,
        // Workers stop after their current job.
        kStopNow = 1,
        // Workers stop when nothing is left to run.
        kStopWhenIdle = 2
    };

    // The shared free lists (CreateJobQueue) must exist. A non-negative
    // processorStart gives worker i the processor bit (processorStart + i)
    // mod 32. A queue with no workers runs jobs only on waiting threads.
    // Returns once every worker has started: a queue's start-up work (each
    // worker's temporary allocator) is over before its first job.
    JobQueue(int32_t workerCount, uint64_t tempAllocatorSize, int32_t processorStart, const char* name, const char* threadName);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Only the first call acts: joins every worker, takes back the groups
    // whose links are still in the group FIFO (a group a waiting thread ran
    // itself keeps its link there until dequeued; after kStopNow a queued
    // group may never have started), and frees the queue's lists and
    // everything on the shared free lists.
    void Shutdown(ShutdownMode mode);
    void SetThreadPriority(int32_t priority);
    int32_t GetWorkerCount() const { return m_WorkerCount; }
    const char* GetName() const { return m_Name; }

    // Every scheduling call first waits for the group the fence still names.
    // dependsOn is taken by value: it may be the fence being filled.
    void ScheduleJob(JobFence& fence, JobFunction function, void* userData, int32_t flags = kJobFlagReadyAtOnce);
    void ScheduleJobDepends(JobFence& fence, JobFunction function, void* userData, JobFence dependsOn, int32_t flags = kJobFlagReadyAtOnce);
    // count jobs function(userData, i), then combineFunction(userData) when
    // given, on the thread that finished the last of them.
    void ScheduleParallelJobs(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFunction combineFunction, int32_t flags = kJobFlagReadyAtOnce);
    void ScheduleParallelJobsAfter(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags = kJobFlagReadyAtOnce);
    void ScheduleJobArray(JobFence& fence, const JobArrayEntry* entries, uint32_t count, int32_t flags = kJobFlagReadyAtOnce);
    void ScheduleJobArrayDepends(JobFence& fence, const JobArrayEntry* entries, uint32_t count, JobFence dependsOn, int32_t flags = kJobFlagReadyAtOnce);

    // Collects several groups under one fence: Begin, any number of
    // ScheduleParallelJobsIntoList, then End, after which the fence names
    // one job that finishes when every listed group has.
    void BeginJobFenceList(JobFence& fence, uint32_t capacity);
    void ScheduleParallelJobsIntoList(JobFence& fence, JobForEachFunction function, void* userData, uint32_t count, JobFence dependsOn, JobFunction combineFunction, int32_t flags = kJobFlagReadyAtOnce);
    void EndJobFenceList(JobFence& fence, int32_t flags = kJobFlagReadyAtOnce);

    void WaitForJobFence(JobFence& fence);
    void WaitForJobFenceKeep(const JobFence& fence);
    void WaitForJobGroup(JobGroup* group, uint32_t version);
    // Runs one ready job or starts one queued group on the calling thread.
    bool ExecuteOneJob();

private:
    friend class JobBatch;

    JobFence DefaultDependency(int32_t flags) const;
    JobGroup* CreateJobGroup(uint32_t jobCount, const JobFence& dependency);
    JobGroup* CreateParallelGroup(JobForEachFunction function, void* userData, uint32_t count, const JobFence& dependency, JobFunction combineFunction);
    JobFence ScheduleGroup(JobGroup* group, int32_t mode);
    // Waits for what the fence still names and clears it.
    void PrepareFence(JobFence& fence);
    void WakeWorkers(uint32_t runnableJobs);
    // Called by a worker just woken: passes the wake on while jobs wait.
    void WakeMoreWorkers();
    // Counts up to wanted more workers awake, within the limit; false when
    // there is no room.
    bool CountWorkersAwake(int32_t wanted, int32_t* counted);
    void SleepUntilWoken();
    void WaitUntilCountedAwake();

    bool HasRealDependency(const JobGroup* group) const;
    void ChainBehindDependency(JobGroup* group, JobNode* first, JobNode* last);
    bool ExecuteJob(JobNode* job, uint32_t doneVersion, uint32_t decrement);
    void FinishGroup(JobGroup* group, uint32_t doneVersion);
    int32_t TryStartGroup(JobGroup* group, JobNode* first, uint32_t tag, uint32_t decrement);
    void ReleaseFifoBit(JobGroup* group);
    // Takes the oldest link off the group FIFO; the node handed back becomes
    // the group's link.
    JobGroup* DequeueGroup();
    void ReleaseQueuedGroups();
    bool ExecuteReadyJob();
    bool ExecuteQueuedGroup();
    void WaitForGroup(JobGroup* group, uint32_t version, bool mayBlock);
    void WorkerLoop();
    static void* WorkerEntry(void* queue);

    AtomicStack* m_ReadyJobs = nullptr;
    AtomicQueue* m_GroupFifo = nullptr;
    // Never receives jobs: depending on it counts as no dependency.
    JobGroup* m_RootGroup = nullptr;
    uint32_t m_RootVersion = 0;
    int32_t m_WorkerCount = 0;
    // At most this many workers are counted awake (see AwakeWorkerLimit).
    int32_t m_AwakeWorkerLimit = 0;
    Thread* m_Workers = nullptr;
    CountingSemaphore m_WakeSemaphore;
    Semaphore m_WorkerStarted;
    // Jobs scheduled and not yet started; combine functions are not counted.
    int32_t m_PendingJobs = 0;
    // Workers not asleep, and those signalled awake that have not yet run.
    int32_t m_ActiveWorkers = 0;
    int32_t m_Quit = kRunning;
    bool m_ShutDown = false;
    const char* m_Name;
    const char* m_ThreadName;
};
