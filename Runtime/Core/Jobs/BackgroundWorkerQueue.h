#pragma once
// Sixteen low-priority "BackgroundWorker" threads for long work, and a queue
// of callbacks that any thread may post for the main thread, which runs them
// once per frame.
#include "Runtime/Core/Jobs/JobFence.h"

class AtomicQueue;
class AtomicStack;
class JobQueue;

class BackgroundWorkerQueue
{
public:
    enum { kWorkerCount = 16 };

    BackgroundWorkerQueue();
    // Lets the workers finish what is queued; callbacks still queued are
    // dropped without running.
    ~BackgroundWorkerQueue();
    BackgroundWorkerQueue(const BackgroundWorkerQueue&) = delete;
    BackgroundWorkerQueue& operator=(const BackgroundWorkerQueue&) = delete;

    JobQueue& GetJobQueue() { return *m_Queue; }
    // Callable from any thread.
    void QueueMainThreadCallback(JobFunction function, void* userData);
    // The main thread's per-frame step: runs every queued callback, those
    // queued meanwhile included.
    void ExecuteMainThreadCallbacks();

private:
    JobQueue* m_Queue;
    AtomicQueue* m_MainThreadCallbacks;
    AtomicStack* m_FreeCallbackNodes;
};

// Made by CreateJobSystem after the main queue, destroyed before it.
void CreateBackgroundWorkerQueue();
void DestroyBackgroundWorkerQueue();
BackgroundWorkerQueue* GetBackgroundWorkerQueue();
