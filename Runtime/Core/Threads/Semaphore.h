#pragma once
// Semaphore over an unnamed POSIX semaphore.
#include <semaphore.h>
#include <cstdint>

class Semaphore
{
public:
    Semaphore() { Create(); }
    ~Semaphore() { Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Makes the handle with count 0 when there is none.
    void Create();
    // Releases the handle; the semaphore has none until Create.
    void Destroy();
    // Waits without time-out; interruptions by signals are waited through.
    void WaitForSignal();
    // Takes a banked signal if there is one, without waiting; true when it did.
    bool TryWaitForSignal();
    // Waits for a signal at most about `microseconds`; true when it took one.
    bool WaitForSignal(uint32_t microseconds);
    void Signal();
    // Replaces the handle by a fresh one with count 0.
    void Reset();

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};

// A Semaphore on a cache line of its own, for use as a member of records
// shared between threads and as a separately allocated object.
class alignas(64) PaddedSemaphore : public Semaphore
{
};
