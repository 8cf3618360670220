#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/PlatformThread.h"

static const uint64_t kBackgroundTempAllocatorSize = 0x8000;

static BackgroundWorkerQueue* s_BackgroundWorkerQueue = nullptr;

// A callback record: data word 0 the function, word 1 its user data.
static void FreeCallbackNode(AtomicNode* node)
{
    DeleteWithLabel(node, kMemThread);
}

BackgroundWorkerQueue::BackgroundWorkerQueue()
    : m_Queue(NewWithLabel<JobQueue>(kMemThread, (int32_t)kWorkerCount, kBackgroundTempAllocatorSize, -1, "Background Job System", "BackgroundWorker"))
    , m_MainThreadCallbacks(CreateAtomicQueue())
    , m_FreeCallbackNodes(CreateAtomicStack())
{
    m_Queue->SetThreadPriority(kLowPriority);
}

BackgroundWorkerQueue::~BackgroundWorkerQueue()
{
    m_Queue->Shutdown(JobQueue::kStopWhenIdle);
    DeleteWithLabel(m_Queue, kMemThread);
    while (AtomicNode* node = m_MainThreadCallbacks->Dequeue())
        FreeCallbackNode(node);
    DestroyAtomicQueue(m_MainThreadCallbacks);
    for (AtomicNode* node = m_FreeCallbackNodes->PopAll(); node != nullptr;)
    {
        AtomicNode* next = node->Next();
        FreeCallbackNode(node);
        node = next;
    }
    DestroyAtomicStack(m_FreeCallbackNodes);
}

void BackgroundWorkerQueue::QueueMainThreadCallback(JobFunction function, void* userData)
{
    AtomicNode* node = m_FreeCallbackNodes->Pop();
    if (node == nullptr)
    {
        // Allocated like the queue's own nodes: the queue may free it.
        void* memory = MallocWithLabel(sizeof(AtomicNode), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
            return;
        node = new (memory) AtomicNode();
    }
    node->data[0] = reinterpret_cast<void*>(function);
    node->data[1] = userData;
    m_MainThreadCallbacks->Enqueue(node);
}

void BackgroundWorkerQueue::ExecuteMainThreadCallbacks()
{
    // Most frames queue nothing; the main thread is the queue's one consumer,
    // so telling that needs no compare-and-swap.
    if (m_MainThreadCallbacks->IsEmptyForSoleConsumer())
        return;
    while (AtomicNode* node = m_MainThreadCallbacks->Dequeue())
    {
        reinterpret_cast<JobFunction>(node->data[0])(node->data[1]);
        m_FreeCallbackNodes->Push(node);
    }
}

void CreateBackgroundWorkerQueue()
{
    if (s_BackgroundWorkerQueue == nullptr)
        s_BackgroundWorkerQueue = NewWithLabel<BackgroundWorkerQueue>(kMemThread);
}

void DestroyBackgroundWorkerQueue()
{
    DeleteWithLabel(s_BackgroundWorkerQueue, kMemThread);
    s_BackgroundWorkerQueue = nullptr;
}

BackgroundWorkerQueue* GetBackgroundWorkerQueue()
{
    return s_BackgroundWorkerQueue;
}
