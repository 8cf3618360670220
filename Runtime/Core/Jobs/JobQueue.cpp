#include "Runtime/Core/Jobs/JobQueue.h"
#include <algorithm>
#include <chrono>
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/SpinWait.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

static uint32_t AtomicSubtract(uint32_t* value, uint32_t amount)
{
    return __atomic_sub_fetch(value, amount, __ATOMIC_SEQ_CST);
}

static int32_t AtomicLoad(const int32_t* value)
{
    return __atomic_load_n(value, __ATOMIC_SEQ_CST);
}

// A group's {first, version}. Read in two steps: an idle list only ever
// changes by being taken and a running one keeps its version until done, so
// a mixed pair is always one that the swap in TakeIfTag then refuses.
static uint32_t ReadJobs(JobGroup* group, JobNode** first)
{
    const uint32_t tag = group->LoadVersion();
    *first = static_cast<JobNode*>(group->jobs.LoadFirst());
    return tag;
}

// A thread that finds nothing to run polls for this long before it blocks (a
// worker on the wake semaphore, the main thread on its own) or yields: work
// scheduled, or a group finished, within it costs neither side the kernel's
// sleep and wake, and an idle thread still sleeps within microseconds.
static const std::chrono::microseconds kIdlePoll(20);

typedef std::chrono::steady_clock IdleClock;

// Where an idle stretch that starts now stops polling. Polling pays only while
// every awake thread of the queue, the waiting one included, has a processor
// of its own; beyond that a poller holds a processor that a runnable worker
// needs, so the stretch is empty.
static IdleClock::time_point IdlePollEnd(const int32_t* activeWorkers)
{
    const bool fits = AtomicLoad(activeWorkers) < GetProcessorCount();
    return IdleClock::now() + (fits ? kIdlePoll : std::chrono::microseconds(0));
}

// Polls ready() until it answers true (then true) or the deadline passes.
template<class Ready>
static bool PollUntil(Ready ready, IdleClock::time_point deadline)
{
    const IdleClock::duration left = deadline - IdleClock::now();
    return left > IdleClock::duration::zero() && SpinUntil(ready, left);
}

// The function of the nodes a waiting main thread adds to a running group.
static void SignalWaitingThread(void* semaphore)
{
    static_cast<Semaphore*>(semaphore)->Signal();
}

// A worker woken beyond the processors only shares one with a thread already
// running jobs: the wake preempts that thread in the middle of a job, whose
// group then waits until it is scheduled again, and the sleep after it is
// another switch. The thread that schedules or waits runs jobs too, so one
// worker fewer than the processors is kept awake, and at least one.
static int32_t AwakeWorkerLimit(int32_t workerCount)
{
    return std::min(workerCount, ResolveJobWorkerCount(-1, GetProcessorCount()));
}

JobQueue::JobQueue(int32_t workerCount, uint64_t tempAllocatorSize, int32_t processorStart, const char* name, const char* threadName)
    : m_WorkerCount(std::max(workerCount, 0))
    , m_AwakeWorkerLimit(AwakeWorkerLimit(std::max(workerCount, 0)))
    , m_WakeSemaphore(0, (uint64_t)std::max(workerCount, 0))
    , m_Name(name)
    , m_ThreadName(threadName)
{
    m_ReadyJobs = CreateAtomicStack();
    m_GroupFifo = CreateAtomicQueue();
    m_RootGroup = AllocateJobGroup();
    m_RootGroup->remaining = 0;
    m_RootGroup->dependency = nullptr;
    // The root's fence is its current version: always done.
    m_RootVersion = m_RootGroup->LoadVersion();
    if (m_WorkerCount == 0)
        return;
    m_Workers = static_cast<Thread*>(MallocWithLabel(sizeof(Thread) * m_WorkerCount, alignof(Thread), kMemThread, kAllocateOptionNone, __FILE__, __LINE__));
    int32_t started = 0;
    for (int32_t i = 0; i < m_WorkerCount; ++i)
    {
        Thread* worker = new (&m_Workers[i]) Thread();
        worker->SetName(threadName);
        worker->SetTempAllocatorSize(tempAllocatorSize);
        const int32_t processor = processorStart >= 0 ? (int32_t)(1u << ((processorStart + i) % 32)) : -1;
        worker->Run(&WorkerEntry, this, 0, processor);
        // A thread the system refused never signals.
        if (worker->IsRunning())
            ++started;
    }
    for (int32_t i = 0; i < started; ++i)
        m_WorkerStarted.WaitForSignal();
}

JobQueue::~JobQueue()
{
    Shutdown(kStopNow);
}

void JobQueue::Shutdown(ShutdownMode mode)
{
    if (m_ShutDown)
        return;
    m_ShutDown = true;
    __atomic_store_n(&m_Quit, (int32_t)mode, __ATOMIC_SEQ_CST);
    AtomicAdd32(&m_ActiveWorkers, m_WorkerCount);
    m_WakeSemaphore.Signal(m_WorkerCount);
    for (int32_t i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(true);
    for (int32_t i = m_WorkerCount - 1; i >= 0; --i)
        m_Workers[i].~Thread();
    FreeWithLabel(m_Workers, kMemThread);
    m_Workers = nullptr;
    ReleaseQueuedGroups();
    RecycleJobGroup(m_RootGroup);
    m_RootGroup = nullptr;
    ReleaseJobFreeLists();
    DestroyAtomicQueue(m_GroupFifo);
    DestroyAtomicStack(m_ReadyJobs);
    m_GroupFifo = nullptr;
    m_ReadyJobs = nullptr;
}

void JobQueue::SetThreadPriority(int32_t priority)
{
    for (int32_t i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(priority);
}

// Each wake of a sleeping worker is a system call on the waking thread. A
// thread that schedules jobs wakes at most this many workers, and every
// woken worker wakes up to as many more while jobs outnumber the awake
// workers, so a burst of jobs costs its scheduler two wakes, not one per
// worker, and the wakes spread over the workers in a tree.
static const uint32_t kJobWakeFanOut = 2;

bool JobQueue::CountWorkersAwake(int32_t wanted, int32_t* counted)
{
    const int32_t limit = m_AwakeWorkerLimit;
    int32_t active = AtomicLoad(&m_ActiveWorkers);
    do
    {
        *counted = std::min(wanted, limit - active);
        if (*counted <= 0)
            return false;
    }
    while (!__atomic_compare_exchange_n(&m_ActiveWorkers, &active, active + *counted, true, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST));
    return true;
}

void JobQueue::WakeWorkers(uint32_t runnableJobs)
{
    // The waker counts the workers it wakes as awake, so wakes that race
    // never add up to more than the limit.
    int32_t woken;
    if (CountWorkersAwake((int32_t)std::min(runnableJobs, kJobWakeFanOut), &woken))
        m_WakeSemaphore.Signal(woken);
}

void JobQueue::WakeMoreWorkers()
{
    const int32_t waiting = AtomicLoad(&m_PendingJobs) - AtomicLoad(&m_ActiveWorkers);
    if (waiting > 0)
        WakeWorkers((uint32_t)waiting);
}

void JobQueue::SleepUntilWoken()
{
    AtomicAdd32(&m_ActiveWorkers, -1);
    WaitUntilCountedAwake();
}

void JobQueue::WaitUntilCountedAwake()
{
    // A scheduler that read the awake count before this worker left it may
    // have woken nobody: if jobs wait, the worker stays awake itself.
    int32_t counted;
    if (AtomicLoad(&m_PendingJobs) > AtomicLoad(&m_ActiveWorkers) && CountWorkersAwake(1, &counted))
        return;
    // Whoever signals has counted this worker awake already.
    m_WakeSemaphore.WaitForSignal();
    WakeMoreWorkers();
}

bool JobQueue::HasRealDependency(const JobGroup* group) const
{
    return group->dependency != nullptr && group->dependency != m_RootGroup;
}

void JobQueue::ChainBehindDependency(JobGroup* group, JobNode* first, JobNode* last)
{
    JobGroup* dependency = group->dependency;
    uint32_t dependencyVersion = group->dependencyVersion;
    while (first != nullptr && dependency != nullptr && dependency != m_RootGroup)
    {
        JobNode* head;
        const uint32_t tag = ReadJobs(dependency, &head);
        if (tag == dependencyVersion - 2u)
        {
            // Not started: start it by taking its jobs, park ours behind it
            // and place its jobs in turn.
            if (dependency->jobs.TakeIfTag(head, tag) != nullptr)
            {
                dependency->jobs.Add(first, last, tag + 1u);
                first = head;
                last = dependency->lastJob;
                dependencyVersion = dependency->dependencyVersion;
                dependency = dependency->dependency;
                continue;
            }
            if (!dependency->jobs.Add(first, last, tag + 1u))
                m_ReadyJobs->PushAll(first, last);
            return;
        }
        if (tag == dependencyVersion - 1u)
        {
            // Running: its finish will release ours; if it finished meanwhile
            // ours are ready now.
            if (!dependency->jobs.Add(first, last, tag))
                m_ReadyJobs->PushAll(first, last);
            return;
        }
        break;
    }
    if (first != nullptr)
        m_ReadyJobs->PushAll(first, last);
}

bool JobQueue::ExecuteJob(JobNode* job, uint32_t doneVersion, uint32_t decrement)
{
    AtomicAdd32(&m_PendingJobs, -1);
    JobGroup* group = job->group;
    if (HasRealDependency(group))
        WaitForGroup(group->dependency, group->dependencyVersion, false);
    if (job->flags & JobNode::kCallWithIndex)
        job->forEachFunction(job->userData, job->flags & JobNode::kIndexMask);
    else
        job->function(job->userData);
    // Read before the count drops: once it does, another thread may finish
    // and reuse the group.
    const JobFunction combine = group->combineFunction;
    uint32_t remaining = AtomicSubtract(&group->remaining, decrement);
    if (combine != nullptr && (remaining & JobGroup::kCountMask) == 1)
    {
        combine(group->combineUserData);
        remaining = AtomicSubtract(&group->remaining, 1);
    }
    else if ((remaining & JobGroup::kCountMask) != 0)
    {
        RecycleJobNode(job);
        return false;
    }
    FinishGroup(group, doneVersion);
    // With the FIFO bit still set, whoever takes the link out of the FIFO
    // recycles the group.
    if (remaining == 0)
        RecycleJobGroup(group);
    RecycleJobNode(job);
    return true;
}

void JobQueue::FinishGroup(JobGroup* group, uint32_t doneVersion)
{
    JobNode* node = static_cast<JobNode*>(group->jobs.Clear(doneVersion));
    JobNode* first = nullptr;
    JobNode* last = nullptr;
    uint32_t released = 0;
    while (node != nullptr)
    {
        JobNode* next = node->NextJob();
        if (node->group == nullptr)
        {
            SignalWaitingThread(node->userData);
            RecycleJobNode(node);
        }
        else
        {
            if (last != nullptr)
                last->SetNext(node);
            else
                first = node;
            last = node;
            ++released;
        }
        node = next;
    }
    if (first == nullptr)
        return;
    m_ReadyJobs->PushAll(first, last);
    WakeWorkers(released);
}

int32_t JobQueue::TryStartGroup(JobGroup* group, JobNode* first, uint32_t tag, uint32_t decrement)
{
    if (group->jobs.TakeIfTag(first, tag) != nullptr)
    {
        if (HasRealDependency(group))
        {
            ChainBehindDependency(group, first, group->lastJob);
        }
        else
        {
            JobNode* rest = first->NextJob();
            if (rest != nullptr)
                m_ReadyJobs->PushAll(rest, group->lastJob);
            ExecuteJob(first, tag + 2u, decrement);
            return rest == nullptr ? 1 : -1;
        }
    }
    if (decrement & JobGroup::kInFifoBit)
        ReleaseFifoBit(group);
    return 0;
}

void JobQueue::ReleaseFifoBit(JobGroup* group)
{
    if (AtomicSubtract(&group->remaining, JobGroup::kInFifoBit) != 0)
        return;
    // Finished already: wait until its finisher has published the done
    // version, then recycle it.
    while (group->LoadVersion() & 1u)
        Thread::Sleep(0);
    RecycleJobGroup(group);
}

bool JobQueue::ExecuteReadyJob()
{
    JobNode* job = static_cast<JobNode*>(m_ReadyJobs->Pop());
    if (job == nullptr)
        return false;
    // Ready jobs belong to running groups: their done version is one on.
    ExecuteJob(job, job->group->LoadVersion() + 1u, 1);
    return true;
}

JobGroup* JobQueue::DequeueGroup()
{
    AtomicNode* link = m_GroupFifo->Dequeue();
    if (link == nullptr)
        return nullptr;
    JobGroup* group = static_cast<JobGroup*>(link->data[0]);
    group->link = link;
    return group;
}

void JobQueue::ReleaseQueuedGroups()
{
    while (JobGroup* group = DequeueGroup())
    {
        JobNode* first;
        const uint32_t tag = ReadJobs(group, &first);
        if (first != nullptr && (tag & 1u) == 0 && group->jobs.TakeIfTag(first, tag) != nullptr)
        {
            // Never started, and no worker is left to start it: its jobs
            // are dropped and the group ends done, so its fences read done.
            group->jobs.Clear(tag + 2u);
            RecycleJobNodes(first, group->lastJob);
            RecycleJobGroup(group);
        }
        else
        {
            ReleaseFifoBit(group);
        }
    }
}

bool JobQueue::ExecuteQueuedGroup()
{
    JobGroup* group = DequeueGroup();
    if (group == nullptr)
        return false;
    JobNode* first;
    const uint32_t tag = ReadJobs(group, &first);
    if (first != nullptr && (tag & 1u) == 0)
        TryStartGroup(group, first, tag, JobGroup::kInFifoBit + 1u);
    else
        ReleaseFifoBit(group);
    return true;
}

bool JobQueue::ExecuteOneJob()
{
    return ExecuteReadyJob() || ExecuteQueuedGroup();
}

void JobQueue::WaitForJobGroup(JobGroup* group, uint32_t version)
{
    WaitForGroup(group, version, true);
}

void JobQueue::WaitForGroup(JobGroup* group, uint32_t version, bool mayBlock)
{
    if (group == nullptr)
        return;
    JobNode* first;
    const uint32_t tag = ReadJobs(group, &first);
    if (tag == version - 2u && first != nullptr && TryStartGroup(group, first, tag, 1) == 1)
        return;
    const bool sleeps = mayBlock && CurrentThreadIsMainThread();
    // The first time nothing is left to help with opens the polling stretch.
    bool polled = false;
    IdleClock::time_point pollEnd;
    while (group->LoadVersion() == version - 1u)
    {
        if (JobNode* job = static_cast<JobNode*>(m_ReadyJobs->Pop()))
        {
            JobGroup* owner = job->group;
            if (ExecuteJob(job, owner->LoadVersion() + 1u, 1) && owner == group)
                return;
            continue;
        }
        if (!polled)
        {
            polled = true;
            pollEnd = IdlePollEnd(&m_ActiveWorkers);
        }
        if (PollUntil([&] { return group->LoadVersion() != version - 1u || AtomicLoad(&m_PendingJobs) > 0; }, pollEnd))
            continue;
        if (!sleeps)
        {
            Thread::Sleep(0);
            continue;
        }
        // Nothing to help with: sleep until the group's finish signals.
        Semaphore& semaphore = GetMainThreadJobSemaphore();
        JobNode* signal = AllocateJobNode();
        signal->function = &SignalWaitingThread;
        signal->userData = &semaphore;
        signal->flags = 0;
        signal->group = nullptr;
        if (group->jobs.Add(signal, signal, version - 1u))
            semaphore.WaitForSignal();
        else
            RecycleJobNode(signal);
    }
}

void JobQueue::WorkerLoop()
{
    m_WorkerStarted.Signal();
    // Starts asleep: all workers awake at once would exceed the limit.
    WaitUntilCountedAwake();
    bool ranJobs = false;
    // Set when the worker first finds nothing to run; a job or a wake-up
    // starts a new stretch.
    bool polled = false;
    IdleClock::time_point pollEnd;
    while (AtomicLoad(&m_Quit) != kStopNow)
    {
        if (ExecuteReadyJob() || ExecuteQueuedGroup())
        {
            ranJobs = true;
            polled = false;
            continue;
        }
        // The end of a batch of work: the thread's temporary stack is empty.
        if (ranJobs)
        {
            GetMemoryManager().ThreadTempFrameMaintenance();
            ranJobs = false;
        }
        if (AtomicLoad(&m_Quit) == kStopWhenIdle)
            break;
        if (!polled)
        {
            polled = true;
            pollEnd = IdlePollEnd(&m_ActiveWorkers);
        }
        // A lone job is left to the thread that scheduled it or waits for it
        // (a chain of single jobs stays on that thread's processor); the
        // worker joins in once more than one is pending, or takes the lone
        // job itself when the stretch ends.
        if (PollUntil([&] { return AtomicLoad(&m_PendingJobs) > 1 || AtomicLoad(&m_Quit) != kRunning; }, pollEnd))
            continue;
        if (AtomicLoad(&m_PendingJobs) < AtomicLoad(&m_ActiveWorkers))
        {
            SleepUntilWoken();
            polled = false;
        }
        else
        {
            Thread::Sleep(0);
        }
    }
    AtomicAdd32(&m_ActiveWorkers, -1);
}

void* JobQueue::WorkerEntry(void* queue)
{
    static_cast<JobQueue*>(queue)->WorkerLoop();
    return nullptr;
}
