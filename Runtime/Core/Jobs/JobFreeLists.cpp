#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/Semaphore.h"

// Shared by all queues: a group finished on one queue may serve the next.
static AtomicStack* s_FreeGroupLinks = nullptr;
static AtomicStack* s_FreeJobNodes = nullptr;
// Only the main thread sleeps while it waits for a group.
static PaddedSemaphore* s_MainThreadSemaphore = nullptr;

template<class T>
static T* AllocateNode()
{
    void* memory = MallocWithLabel(sizeof(T), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    return new (memory) T();
}

void CreateJobFreeLists()
{
    if (s_FreeJobNodes != nullptr)
        return;
    s_FreeGroupLinks = CreateAtomicStack();
    s_FreeJobNodes = CreateAtomicStack();
    s_MainThreadSemaphore = NewWithLabel<PaddedSemaphore>(kMemThread);
}

void DestroyJobFreeLists()
{
    if (s_FreeJobNodes == nullptr)
        return;
    ReleaseJobFreeLists();
    DestroyAtomicStack(s_FreeGroupLinks);
    DestroyAtomicStack(s_FreeJobNodes);
    DeleteWithLabel(s_MainThreadSemaphore, kMemThread);
    s_FreeGroupLinks = nullptr;
    s_FreeJobNodes = nullptr;
    s_MainThreadSemaphore = nullptr;
}

JobNode* AllocateJobNode()
{
    if (AtomicNode* node = s_FreeJobNodes->Pop())
        return static_cast<JobNode*>(node);
    return AllocateNode<JobNode>();
}

void RecycleJobNode(JobNode* node)
{
    RecycleJobNodes(node, node);
}

void RecycleJobNodes(JobNode* first, JobNode* last)
{
    s_FreeJobNodes->PushAll(first, last);
}

JobGroup* AllocateJobGroup()
{
    if (AtomicNode* link = s_FreeGroupLinks->Pop())
    {
        JobGroup* group = static_cast<JobGroup*>(link->data[0]);
        group->link = link;
        return group;
    }
    JobGroup* group = AllocateNode<JobGroup>();
    group->jobs.Init(nullptr, 0);
    group->link = AllocateNode<AtomicNode>();
    group->link->data[0] = group;
    return group;
}

void RecycleJobGroup(JobGroup* group)
{
    s_FreeGroupLinks->Push(group->link);
}

void ReleaseJobFreeLists()
{
    for (AtomicNode* link = s_FreeGroupLinks->PopAll(); link != nullptr;)
    {
        AtomicNode* next = link->Next();
        JobGroup* group = static_cast<JobGroup*>(link->data[0]);
        DeleteWithLabel(group, kMemThread);
        DeleteWithLabel(link, kMemThread);
        link = next;
    }
    for (AtomicNode* node = s_FreeJobNodes->PopAll(); node != nullptr;)
    {
        AtomicNode* next = node->Next();
        DeleteWithLabel(static_cast<JobNode*>(node), kMemThread);
        node = next;
    }
}

Semaphore& GetMainThreadJobSemaphore()
{
    return *s_MainThreadSemaphore;
}
