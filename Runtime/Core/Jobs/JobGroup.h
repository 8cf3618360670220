#pragma once
// The records behind the job queues: one JobNode per job and one JobGroup per
// scheduled group. Both are recycled through process-wide free lists and are
// never freed while a queue runs, so lock-free readers may always touch them.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/AtomicList.h"
#include "Runtime/Core/Threads/AtomicNode.h"

struct JobNode : AtomicNode
{
    enum : uint32_t
    {
        kIndexMask = 0x3FFFFFFFu,
        kCallWithIndex = 1u << 30
    };

    JobNode* NextJob() const { return static_cast<JobNode*>(Next()); }

    // forEachFunction when flags has kCallWithIndex.
    union
    {
        JobFunction function;
        JobForEachFunction forEachFunction;
    };
    void* userData;
    uint32_t flags;
    // Null for the signal node of a waiting thread.
    JobGroup* group;
};

struct alignas(16) JobGroup
{
    enum : uint32_t
    {
        // Set while the group's link sits in a group FIFO (or a job batch).
        kInFifoBit = 1u << 31,
        kCountMask = ~kInFifoBit
    };

    uint32_t LoadVersion() { return (uint32_t)jobs.LoadTag(); }

    // Tag = version; while idle the group's own jobs, while running the
    // jobs and signal nodes waiting for it.
    AtomicList jobs;
    // Jobs not yet finished, a combine function included.
    uint32_t remaining;
    JobNode* lastJob;
    JobFunction combineFunction;
    void* combineUserData;
    // Data word 0 is this group. The node changes when the group leaves a
    // FIFO: the queue hands back another node carrying the same data.
    AtomicNode* link;
    JobGroup* dependency;
    uint32_t dependencyVersion;
};

// The shared free lists and the main thread's wait semaphore: created before
// the first queue and destroyed after the last.
void CreateJobFreeLists();
void DestroyJobFreeLists();
JobNode* AllocateJobNode();
void RecycleJobNode(JobNode* node);
// Recycles a chain linked from first to last.
void RecycleJobNodes(JobNode* first, JobNode* last);
// A group whose jobs list is {null, the version it ended with}.
JobGroup* AllocateJobGroup();
void RecycleJobGroup(JobGroup* group);
// Frees every node and group on the free lists.
void ReleaseJobFreeLists();
class Semaphore;
Semaphore& GetMainThreadJobSemaphore();
