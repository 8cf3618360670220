/*
 * Drives a PlatformThread through start, quit request and join. Quitting is cooperative:
 * SignalQuit only raises an atomic flag, and WaitForExit relies on the body to poll it and return.
 */
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include <cmath>
#include <sched.h>
#include <time.h>

ThreadSleepTime SplitSleepTime(double seconds)
{
    const float wholeSeconds = floorf((float)seconds);
    ThreadSleepTime time;
    time.seconds = (int64_t)wholeSeconds;
    time.microseconds = (int64_t)((seconds - wholeSeconds) * 1000000.0);
    return time;
}

void Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int32_t processor)
{
    // The fields are set before Create, since the new thread may read them at once. Clearing the
    // quit flag lets a Thread that was told to quit run again.
    m_QuitRequested = false;
    m_Entry = entry;
    m_UserData = userData;
    m_Running = true;
    m_Thread.Create(this, stackSize, processor);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    m_Thread.Join(this);
    m_Running = false;
}

void Thread::SignalQuit()
{
    m_QuitRequested.store(true, std::memory_order_relaxed);
    MemoryBarrier();
}

void Thread::SetPriority(int32_t priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    // Without a running thread only the stored value changes.
    if (IsRunning())
        m_Thread.UpdatePriority(this);
}

void Thread::Sleep(double seconds)
{
    if (seconds == 0.0)
    {
        sched_yield();
        return;
    }
    const ThreadSleepTime time = SplitSleepTime(seconds);
    timespec request;
    request.tv_sec = (time_t)time.seconds;
    request.tv_nsec = (long)(time.microseconds * 1000);
    nanosleep(&request, nullptr);
}
