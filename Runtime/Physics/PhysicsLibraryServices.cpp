/*
 * Carries the library's calls into the engine and lets a thread wait for a step to end. A
 * submitted task goes to the job queue, or runs on the spot when there is none; either way it is
 * run and then released. Prepare clears the done flag, the completion task's run sets it, and
 * WaitForCompletion polls it while executing queued jobs. Prepare therefore has to come before the
 * step's tasks are submitted.
 */
#include "Runtime/Physics/PhysicsLibraryServices.h"

#include <cstdio>
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Core/Threads/Thread.h"

// The library's messages are formatted into a buffer of this size.
static const size_t kPhysicsErrorTextSize = 10240;

void* PhysicsAllocator::allocate(size_t size, const char*, const char*, int)
{
    return MallocWithLabel(size, 16, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void PhysicsAllocator::deallocate(void* pointer)
{
    FreeWithLabel(pointer, kMemPhysics);
}

void ErrorStream::reportError(uint32_t code, const char* message, const char* file, int line)
{
    if (code == PhysicsLib::kErrorDebugWarning || code == PhysicsLib::kErrorPerformanceWarning)
        return;
    char text[kPhysicsErrorTextSize];
    // A null message becomes empty text, as %s needs a valid string. Longer text is cut and still
    // terminated.
    snprintf(text, sizeof(text), "[Physics.PhysX] %s", message != nullptr ? message : "");
    if (code == PhysicsLib::kErrorDebugInfo)
        LogString(text);
    LogMessage(text, 0, file != nullptr ? file : "", line, kLogModeError, 0, 0, nullptr);
}

static void RunPhysicsLibraryTask(void* userData)
{
    PhysicsLib::BaseTask& task = *static_cast<PhysicsLib::BaseTask*>(userData);
    task.run();
    task.release();
}

void PhysicsJobDispatcher::submitTask(PhysicsLib::BaseTask& task)
{
    if (m_Queue == nullptr)
    {
        RunPhysicsLibraryTask(&task);
        return;
    }
    // Nothing waits on the job itself: the completion task tells the end.
    JobFence fence;
    m_Queue->ScheduleJob(fence, &RunPhysicsLibraryTask, &task, kJobFlagReadyAtOnce);
}

uint32_t PhysicsJobDispatcher::getWorkerCount() const
{
    return m_Queue != nullptr ? static_cast<uint32_t>(m_Queue->GetWorkerCount()) + 1 : 1;
}

void CompletionTask::Prepare(PhysicsLib::Scene& scene)
{
    setContinuation(*scene.getTaskManager(), nullptr);
    m_Done.store(false, std::memory_order_relaxed);
    m_Scene = &scene;
}

void CompletionTask::run()
{
    // Pairs with the acquire load in IsDone: a thread that sees true also sees what this thread
    // wrote before.
    m_Done.store(true, std::memory_order_release);
}

bool CompletionTask::WaitForCompletion(JobQueue* queue)
{
    while (!IsDone())
    {
        // With no worker threads, this call is what moves the step forward. When no job could be
        // run, the thread yields and checks the flag again.
        if (queue == nullptr || !queue->ExecuteOneJob())
            Thread::Sleep(0);
    }
    return true;
}
