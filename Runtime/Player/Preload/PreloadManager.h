#pragma once
// The engine-wide preload manager: one "TarvoPreload" thread performs queued
// operations in priority order; the main thread integrates them in the order
// they were taken, within a time budget per frame.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

class PreloadManagerOperation;

enum PreloadStepFlags : uint32_t
{
    // Shutting down: never start the thread, finish regardless of activation.
    kPreloadStepStopping = 1 << 0,
    // A blocking wait: finish regardless of activation.
    kPreloadStepBlocking = 1 << 1
};

// Main-thread milliseconds per frame for the thread's current priority.
int32_t GetIntegrationBudgetForPriority(int32_t threadPriority);

class PreloadManager
{
public:
    PreloadManager();
    // Stops first.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference of its own; the caller keeps and releases its own.
    void AddToQueue(PreloadManagerOperation* operation);
    // The per-frame poll.
    void UpdatePreloading();
    // One main-thread step; true when it finished an operation.
    bool UpdatePreloadingSingleStep(uint32_t flags, int32_t budgetMs);
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    // Completes what the thread took, ends the thread and releases the
    // operations it never took, with their callbacks cancelled.
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    int32_t GetThreadPriority() const { return m_Thread.GetPriority(); }

private:
    static void* ThreadEntry(void* manager);
    void StartThreadIfNeeded();
    void Run();
    void ProcessSingleOperation();
    PreloadManagerOperation* PopHighestPriorityOperation();
    PreloadManagerOperation* GetIntegrationHead();
    bool AnyMustCompleteNextFrame();

    Thread m_Thread;
    Semaphore m_WakeSemaphore;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    dynamic_array<PreloadManagerOperation*> m_PendingQueue{ kMemDynamicArray };
    dynamic_array<PreloadManagerOperation*> m_IntegrationQueue{ kMemDynamicArray };
    // Pending plus integrating operations, changed under the queue's lock
    // beside the queues; read without it by the per-frame poll.
    std::atomic<size_t> m_QueuedCount{ 0 };
};

// The singleton, made on first use (its thread starts on a later poll).
PreloadManager& GetPreloadManager();
// Stops the singleton when it exists.
void StopPreloadManager();
// Stops, destroys and forgets the singleton.
void ReleasePreloadManager();
