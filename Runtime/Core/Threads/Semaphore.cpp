/*
 * Counts signals in a process-private POSIX semaphore. m_Created keeps Create and Destroy from
 * acting twice in a row, while the waits and Signal use the handle unchecked and so need a Create
 * before them.
 */
#include "Runtime/Core/Threads/Semaphore.h"
#include <cerrno>
#include <ctime>

void Semaphore::Create()
{
    if (m_Created)
        return;
    sem_init(&m_Semaphore, 0, 0);
    m_Created = true;
}

void Semaphore::Destroy()
{
    if (!m_Created)
        return;
    sem_destroy(&m_Semaphore);
    m_Created = false;
}

void Semaphore::WaitForSignal()
{
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

bool Semaphore::TryWaitForSignal()
{
    return sem_trywait(&m_Semaphore) == 0;
}

bool Semaphore::WaitForSignal(uint32_t microseconds)
{
    const long kNanosecondsPerSecond = 1000000000;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += microseconds / 1000000;
    deadline.tv_nsec += long(microseconds % 1000000) * 1000;
    // tv_nsec must stay below one second: 700000000 on the clock plus 600000 microseconds gives
    // 1300000000, carried as one second and 300000000. One carry is enough, as both parts are
    // below a second.
    if (deadline.tv_nsec >= kNanosecondsPerSecond)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= kNanosecondsPerSecond;
    }
    // Interruptions by signals wait on towards the same deadline.
    int result;
    while ((result = sem_clockwait(&m_Semaphore, CLOCK_MONOTONIC, &deadline)) != 0 && errno == EINTR)
    {
    }
    return result == 0;
}

void Semaphore::Signal()
{
    sem_post(&m_Semaphore);
}

void Semaphore::Reset()
{
    Destroy();
    Create();
}
