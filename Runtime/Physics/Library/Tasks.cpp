/*
 * A task whose count reaches zero goes to the dispatcher, or runs inline without one, and its
 * release may then ready its continuation.
 */
#include "Runtime/Physics/Library/Tasks.h"

namespace PhysicsLib
{

void TaskManager::submit(BaseTask& task)
{
    if (m_Dispatcher != nullptr)
    {
        m_Dispatcher->submitTask(task);
        return;
    }
    task.run();
    task.release();
}

void LightCpuTask::setContinuation(TaskManager& manager, BaseTask* continuation)
{
    m_TaskManager = &manager;
    m_Continuation = continuation;
    m_RefCount.store(1, std::memory_order_relaxed);
    if (continuation != nullptr)
        continuation->addReference();
}

void LightCpuTask::addReference()
{
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
}

void LightCpuTask::removeReference()
{
    // fetch_sub returns the former value, so 1 marks the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_TaskManager != nullptr)
        m_TaskManager->submit(*this);
}

int32_t LightCpuTask::getReference() const
{
    return m_RefCount.load(std::memory_order_relaxed);
}

void LightCpuTask::release()
{
    BaseTask* continuation = m_Continuation;
    // Clearing the member first keeps a second release from dropping the reference twice.
    m_Continuation = nullptr;
    if (continuation != nullptr)
        continuation->removeReference();
}

}
