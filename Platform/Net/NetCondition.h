#pragma once
// A lock with waiters, shaped as the shell's transfer waits use it: lock,
// wait while a predicate holds, wake all, unlock.
#include <condition_variable>
#include <mutex>

class NetCondition
{
public:
    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }
    // Called with the lock held; releases it while waiting.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex, std::adopt_lock);
        m_Condition.wait(lock);
        lock.release();
    }
    void Broadcast() { m_Condition.notify_all(); }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
};
