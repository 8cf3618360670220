#pragma once
// Recursive mutex and its scope guard.
#include <pthread.h>

class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();
    // Waits until no other thread holds the mutex, without keeping it.
    void BlockUntilUnlocked();

private:
    pthread_mutex_t m_Mutex;
};

// Releases on every exit of the scope, exceptions included (script exceptions
// cross engine frames as C++ exceptions).
class ScopedMutexLock
{
public:
    explicit ScopedMutexLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~ScopedMutexLock() { m_Mutex.Unlock(); }
    ScopedMutexLock(const ScopedMutexLock&) = delete;
    ScopedMutexLock& operator=(const ScopedMutexLock&) = delete;

private:
    Mutex& m_Mutex;
};
