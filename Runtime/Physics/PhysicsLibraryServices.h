#pragma once
// What the engine supplies to the physics library: memory under the
// "Physics" label, error reports turned into log messages, library tasks run
// as jobs of the engine's job queue; and the task whose run marks the end of
// a simulation step, which the main thread waits on while helping with jobs.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Tasks.h"

class JobQueue;
namespace PhysicsLib { class Scene; }

// Stateless: called from the main thread and from workers during a step.
class PhysicsAllocator final : public PhysicsLib::AllocatorCallback
{
public:
    // 16-byte aligned; the type name, file and line are not used.
    void* allocate(size_t size, const char* typeName, const char* file, int line) override;
    void deallocate(void* pointer) override;
};

// Library errors as engine log messages, each starting "[Physics.PhysX] ".
class ErrorStream final : public PhysicsLib::ErrorCallback
{
public:
    // Debug and performance warnings are dropped; debug information is a
    // plain log line first; every other code (and debug information too)
    // is an error with the library's file and line.
    void reportError(uint32_t code, const char* message, const char* file, int line) override;
};

// Every library task becomes one job of the queue it holds.
class PhysicsJobDispatcher final : public PhysicsLib::CpuDispatcher
{
public:
    // Null: no running queue, tasks run at once on the submitting thread.
    void SetJobQueue(JobQueue* queue) { m_Queue = queue; }
    JobQueue* GetJobQueue() const { return m_Queue; }

    void submitTask(PhysicsLib::BaseTask& task) override;
    // The queue's workers plus one (the thread that waits helps too).
    uint32_t getWorkerCount() const override;

private:
    JobQueue* m_Queue = nullptr;
};

// The continuation of a simulation step.
class CompletionTask final : public PhysicsLib::LightCpuTask
{
public:
    // The scene's task manager, one reference, no continuation, not done.
    void Prepare(PhysicsLib::Scene& scene);
    void run() override;
    const char* getName() const override { return "Completion Task"; }
    // Runs pending jobs of the queue on this thread until the task has run;
    // true. Without a queue the task ran when it was submitted.
    bool WaitForCompletion(JobQueue* queue);
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    PhysicsLib::Scene* GetScene() const { return m_Scene; }

private:
    std::atomic<bool> m_Done{false};
    PhysicsLib::Scene* m_Scene = nullptr;
};
