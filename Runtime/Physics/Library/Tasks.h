#pragma once
// Tasks and the CPU dispatcher: a simulation step runs as one task handed to
// the scene's dispatcher; the caller's completion task is its continuation
// and is dispatched once the step and every other reference have let go.
#include <atomic>
#include <cstdint>

namespace PhysicsLib
{

class BaseTask;

class CpuDispatcher
{
public:
    virtual ~CpuDispatcher() {}
    // Runs the task's run() and then its release(), on any thread.
    virtual void submitTask(BaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
};

// Hands ready tasks to a dispatcher; without one a ready task runs at once
// on the thread that made it ready.
class TaskManager
{
public:
    explicit TaskManager(CpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}
    CpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }
    void submit(BaseTask& task);

private:
    CpuDispatcher* m_Dispatcher;
};

class BaseTask
{
public:
    virtual ~BaseTask() {}
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void addReference() = 0;
    virtual void removeReference() = 0;
    virtual int32_t getReference() const = 0;
    virtual void release() = 0;
};

// A task that becomes ready when its reference count drops to zero, and
// that lets go of its continuation when released.
class LightCpuTask : public BaseTask
{
public:
    // Reference count 1; the continuation (if any) gains a reference.
    void setContinuation(TaskManager& manager, BaseTask* continuation);
    void addReference() override;
    void removeReference() override;
    int32_t getReference() const override;
    void release() override;
    TaskManager* getTaskManager() const { return m_TaskManager; }

protected:
    TaskManager* m_TaskManager = nullptr;
    BaseTask* m_Continuation = nullptr;
    std::atomic<int32_t> m_RefCount{0};
};

}
