#pragma once
// A named pool of worker threads that runs operations in the order they were
// added, at most a given number at once. Workers start when work arrives and
// there is no idle one; they live as long as the process.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class NetOperationQueue
{
public:
    NetOperationQueue(const char* name, int32_t maxConcurrentOperations);
    NetOperationQueue(const NetOperationQueue&) = delete;
    NetOperationQueue& operator=(const NetOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    const std::string& GetName() const { return m_Name; }
    int32_t GetMaxConcurrentOperationCount() const { return m_MaxConcurrent; }

private:
    void WorkerLoop();

    std::string m_Name;
    int32_t m_MaxConcurrent;
    std::mutex m_Mutex;
    std::condition_variable m_WorkArrived;
    std::deque<std::function<void()>> m_Operations;
    int32_t m_Workers = 0;
    int32_t m_IdleWorkers = 0;
};

// The number of processors the system offers, at least 1.
int32_t GetActiveProcessorCount();
