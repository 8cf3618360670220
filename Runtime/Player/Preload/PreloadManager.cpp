/*
 * Carries operations through two queues guarded by one mutex. AddToQueue appends to the pending
 * queue and wakes the worker, which moves the best one to the integration queue and performs it,
 * while the main thread polls and finishes that queue strictly from the front. The reference taken
 * in AddToQueue travels with the pointer and is dropped after the completion callback, or in Stop
 * for operations the worker never took. The worker reports back through the operation's state, and
 * may wait on the integration semaphore until the main thread has integrated its operation.
 */
#include "Runtime/Player/Preload/PreloadManager.h"
#include <climits>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/Modules/ProceduralMaterials.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"
#include "Runtime/Player/Preload/SleepTenMilliseconds.h"

namespace
{
const int32_t kIntegrationBudgetByPriority[] = { 2, 4, 10, 4, 50 };
const int32_t kUnlimitedBudget = INT32_MAX;
const uint64_t kTempAllocatorSize = 0x40000;
#if defined(TARVO_SANITIZE)
// Instrumented frames are several times larger.
const size_t kStackSize = 0x100000;
#else
const size_t kStackSize = 0x20000;
#endif

PreloadManager* s_PreloadManager = nullptr;

uint64_t TicksToWholeMilliseconds(uint64_t ticks)
{
    // Truncates: 3,999,999 ns counts as 3 ms, so a budget of 4 is used up only once 4 full
    // milliseconds have passed.
    return MachTicksToNanoseconds(ticks) / 1000000;
}

float TicksToMilliseconds(uint64_t ticks)
{
    return (float)((double)MachTicksToNanoseconds(ticks) * 1e-9) * 1000.0f;
}

// Shifts the later entries down instead of swapping in the last one, because both the tie-break
// among equal priorities and the integration order rely on queue order. The index must be below
// the size.
void RemoveAt(dynamic_array<PreloadManagerOperation*>& queue, size_t index)
{
    for (size_t i = index + 1; i < queue.size(); ++i)
        queue[i - 1] = queue[i];
    queue.pop_back();
}

// The device's upload and the procedural materials get their per-step share
// when they exist.
void UpdateUploadsAndProceduralMaterials(bool stopping)
{
    IGfxDevice* device = GetIGfxDevice();
    IQualityUploadSettings* quality = GetQualityUploadSettings();
    GfxAsyncUploadFunction upload = GetGfxAsyncUploadFunction();
    if (device != nullptr && quality != nullptr && upload != nullptr)
        upload(*device, quality->GetAsyncUploadTimeSlice(), quality->GetAsyncUploadBufferSize());
    IProceduralMaterials* materials = GetProceduralMaterials();
    if (materials != nullptr && materials->IsProcessing())
        materials->Update(stopping);
}
}

int32_t GetIntegrationBudgetForPriority(int32_t threadPriority)
{
    const int32_t count = (int32_t)(sizeof(kIntegrationBudgetByPriority) / sizeof(kIntegrationBudgetByPriority[0]));
    // Priorities outside the table, such as -1 or 5, get 4 ms, the same as entries 1 and 3.
    if (threadPriority < 0 || threadPriority >= count)
        return 4;
    return kIntegrationBudgetByPriority[threadPriority];
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("TarvoPreload");
    // The priority also selects the frame budget in UpdatePreloading: this one is 1, which gives 4
    // ms.
    m_Thread.SetPriority(kBelowNormalPriority);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    {
        ScopedMutexLock lock(m_QueueMutex);
        // The reference and the count are taken under the lock, before the worker can pop the
        // operation.
        operation->Retain();
        m_PendingQueue.push_back(operation);
        m_QueuedCount.fetch_add(1, std::memory_order_release);
    }
    // One signal per operation matches the worker's one wait per operation. Signals sent before
    // the thread starts are consumed once it runs.
    m_WakeSemaphore.Signal();
}

bool PreloadManager::IsLoadingOrQueued()
{
    ScopedMutexLock lock(m_QueueMutex);
    return !m_PendingQueue.empty() || !m_IntegrationQueue.empty();
}

void PreloadManager::StartThreadIfNeeded()
{
    if (m_Thread.IsRunning())
        return;
    {
        // An idle manager gets no thread: the first one starts only when something is pending.
        ScopedMutexLock lock(m_QueueMutex);
        if (m_PendingQueue.empty())
            return;
    }
    m_Thread.SetTempAllocatorSize(kTempAllocatorSize);
    m_Thread.Run(&PreloadManager::ThreadEntry, this, kStackSize, 1);
}

void* PreloadManager::ThreadEntry(void* manager)
{
    static_cast<PreloadManager*>(manager)->Run();
    return nullptr;
}

void PreloadManager::Run()
{
    ScriptRuntime::AttachCurrentThread();
    // A wait comes before each quit check, so the signal sent by Stop makes a waiting worker leave
    // the loop without taking another operation.
    m_WakeSemaphore.WaitForSignal();
    GetGlobalCallbacks().loadingThreadWake.Invoke();
    while (!m_Thread.IsQuitRequested())
    {
        ProcessSingleOperation();
        GetMemoryManager().ThreadTempFrameMaintenance();
        m_WakeSemaphore.WaitForSignal();
        GetGlobalCallbacks().loadingThreadWake.Invoke();
    }
    ScriptRuntime::DetachCurrentThread();
}

PreloadManagerOperation* PreloadManager::PopHighestPriorityOperation()
{
    ScopedMutexLock lock(m_QueueMutex);
    if (m_PendingQueue.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_PendingQueue.size(); ++i)
    {
        // The strict comparison keeps the earliest of equals: priorities 3, 5, 5, 1 choose index
        // 1, not 2.
        if (m_PendingQueue[i]->GetPriority() > m_PendingQueue[best]->GetPriority())
            best = i;
    }
    PreloadManagerOperation* operation = m_PendingQueue[best];
    RemoveAt(m_PendingQueue, best);
    // Done under the same lock as the removal, so IsLoadingOrQueued cannot see the operation in
    // neither queue. From here on the main thread may already call CompleteOnMainThread, even
    // before Perform starts.
    m_IntegrationQueue.push_back(operation);
    return operation;
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation = PopHighestPriorityOperation();
    if (operation == nullptr)
        return;
    operation->m_StartTime = GetAbsoluteTicks();
    operation->Perform();
    operation->m_PerformTime = GetAbsoluteTicks() - operation->m_StartTime;
    // Asked before the state is stored: after that store the main thread may integrate the
    // operation and drop the manager's reference, so the worker must not touch it again.
    const bool canPerformWhileIntegrating = operation->CanPerformWhileIntegrating();
    operation->SetState(PreloadManagerOperation::kPerformed);
    // Holds the worker until UpdatePreloadingSingleStep signals that this operation has been
    // integrated.
    if (!canPerformWhileIntegrating)
        m_IntegrationSemaphore.WaitForSignal();
}

PreloadManagerOperation* PreloadManager::GetIntegrationHead()
{
    ScopedMutexLock lock(m_QueueMutex);
    // The pointer stays usable after the lock is released because only the main-thread step
    // removes entries from this queue and drops their reference.
    return m_IntegrationQueue.empty() ? nullptr : m_IntegrationQueue[0];
}

bool PreloadManager::UpdatePreloadingSingleStep(uint32_t flags, int32_t budgetMs)
{
    if ((flags & kPreloadStepStopping) == 0)
        StartThreadIfNeeded();
    UpdateUploadsAndProceduralMaterials((flags & kPreloadStepStopping) != 0);

    PreloadManagerOperation* operation = GetIntegrationHead();
    if (operation == nullptr)
        return false;
    // Read before the call, so a true answer counts only if Perform had finished before
    // CompleteOnMainThread began. If Perform ends during the call, the next step calls it again.
    const int32_t state = operation->GetState();
    const uint64_t completeStart = GetAbsoluteTicks();
    const bool completed = operation->CompleteOnMainThread(budgetMs);
    operation->m_IntegrationTime += GetAbsoluteTicks() - completeStart;
    if (!completed)
        return false;
    const bool allowActivation = operation->GetAllowSceneActivation();
    if (state != PreloadManagerOperation::kPerformed)
        return false;
    // Without activation the operation stays at the head and holds back those behind it; a
    // blocking or stopping step goes on regardless.
    if ((flags & (kPreloadStepStopping | kPreloadStepBlocking)) == 0 && !allowActivation)
        return false;

    const uint64_t finalStart = GetAbsoluteTicks();
    {
        // Removed before IntegrateOnMainThread runs, so a step nested inside that call would start
        // from the next head and not integrate this one twice.
        ScopedMutexLock lock(m_QueueMutex);
        RemoveAt(m_IntegrationQueue, 0);
        m_QueuedCount.fetch_sub(1, std::memory_order_release);
    }
    operation->IntegrateOnMainThread();
    // Signalled only after integration has returned, which keeps the worker from performing the
    // next operation alongside it.
    if (!operation->CanPerformWhileIntegrating())
        m_IntegrationSemaphore.Signal();
    const uint64_t end = GetAbsoluteTicks();
    operation->ReportLoadTimes(TicksToMilliseconds(operation->m_PerformTime), TicksToMilliseconds(end - finalStart),
        TicksToMilliseconds(operation->m_IntegrationTime), TicksToMilliseconds(end - operation->m_StartTime));

    // Set before the callback so that the callback already sees IsDone as true. The release comes
    // last because it may destroy the operation.
    operation->SetState(PreloadManagerOperation::kDone);
    operation->InvokeCompletionCallback();
    operation->Release();
    return true;
}

bool PreloadManager::AnyMustCompleteNextFrame()
{
    ScopedMutexLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_PendingQueue)
    {
        if (operation->MustCompleteNextFrame())
            return true;
    }
    for (PreloadManagerOperation* operation : m_IntegrationQueue)
    {
        if (operation->MustCompleteNextFrame())
            return true;
    }
    return false;
}

void PreloadManager::UpdatePreloading()
{
    // Nothing pending or integrating, as on most frames: of the single step
    // only the uploads' share has an effect (no thread to start, no head to
    // integrate, nothing that must complete), so the queue's lock is not
    // taken three times for it. An operation queued meanwhile waits for the
    // next poll, as it would after the lock.
    if (m_QueuedCount.load(std::memory_order_acquire) == 0)
    {
        UpdateUploadsAndProceduralMaterials(false);
        return;
    }
    if (AnyMustCompleteNextFrame())
    {
        WaitForAllAsyncOperationsToComplete();
        return;
    }
    const int32_t budget = GetIntegrationBudgetForPriority(m_Thread.GetPriority());
    const uint64_t start = GetAbsoluteTicks();
    int32_t remaining = budget;
    // With a budget of 10, a first step of 3.7 ms leaves 7 for the next. The loop also ends when
    // the head cannot be finished yet, and a long step can overrun the budget since time is
    // checked only between steps.
    while (UpdatePreloadingSingleStep(0, remaining))
    {
        remaining = budget - (int32_t)TicksToWholeMilliseconds(GetAbsoluteTicks() - start);
        if (remaining <= 0)
            break;
    }
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    const int32_t priority = m_Thread.GetPriority();
    m_Thread.SetPriority(kHighPriority);
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep(kPreloadStepBlocking, kUnlimitedBudget);
        SleepTenMilliseconds();
        Thread::Sleep(0.001);
    }
    // UpdatePreloading derives its budget from this priority, so leaving it raised would change
    // later frames too.
    m_Thread.SetPriority(priority);
}

void PreloadManager::Stop()
{
    // The quit request precedes the signal so that a worker woken by it sees the request.
    m_Thread.SignalQuit();
    m_WakeSemaphore.Signal();
    // The worker may be waiting for its operation to be integrated, so the steps must continue
    // until it has left; joining it straight away would never return.
    while (m_Thread.IsRunning() || GetIntegrationHead() != nullptr)
    {
        UpdatePreloadingSingleStep(kPreloadStepStopping, kUnlimitedBudget);
        Thread::Sleep(0.01);
    }
    m_Thread.WaitForExit(true);
    // Operations never taken leave their wake signals unconsumed; these go together with the
    // operations released below.
    m_WakeSemaphore.Reset();

    ScopedMutexLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_PendingQueue)
    {
        // Runs the cleanup, so the user data is dealt with although the callback is never called.
        operation->CancelCompletionCallback();
        operation->Release();
    }
    m_QueuedCount.fetch_sub(m_PendingQueue.size(), std::memory_order_release);
    m_PendingQueue.clear();
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = NewWithLabel<PreloadManager>(kMemManager);
    return *s_PreloadManager;
}

void StopPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    DeleteWithLabel(s_PreloadManager, kMemManager);
    s_PreloadManager = nullptr;
}
