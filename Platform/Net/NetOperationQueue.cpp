/*
 * Runs operations on detached threads that share one deque under one mutex. AddOperation queues
 * the work, then wakes an idle worker or starts a new one below the limit; otherwise a busy worker
 * picks it up after its current operation.
 */
#include "Platform/Net/NetOperationQueue.h"

#include <pthread.h>
#include <thread>

NetOperationQueue::NetOperationQueue(const char* name, int32_t maxConcurrentOperations)
    : m_Name(name), m_MaxConcurrent(maxConcurrentOperations < 1 ? 1 : maxConcurrentOperations)
{
}

void NetOperationQueue::AddOperation(std::function<void()> operation)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Operations.push_back(std::move(operation));
    if (m_IdleWorkers > 0)
    {
        m_WorkArrived.notify_one();
        return;
    }
    if (m_Workers >= m_MaxConcurrent)
        return;
    ++m_Workers;
    // The new worker first waits for the mutex, which is held here until AddOperation returns.
    std::thread worker([this] { WorkerLoop(); });
    // Thread names are limited to 15 characters: keep the name's end, which
    // tells the queues apart.
    std::string shortName = m_Name.size() > 15 ? m_Name.substr(m_Name.size() - 15) : m_Name;
    pthread_setname_np(worker.native_handle(), shortName.c_str());
    worker.detach();
}

void NetOperationQueue::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        while (m_Operations.empty())
        {
            ++m_IdleWorkers;
            m_WorkArrived.wait(lock);
            --m_IdleWorkers;
        }
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        // The lock is dropped while the operation runs, so others can queue or take work, and the
        // operation itself may call AddOperation.
        lock.unlock();
        operation();
        lock.lock();
    }
}

int32_t GetActiveProcessorCount()
{
    unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int32_t>(count);
}
