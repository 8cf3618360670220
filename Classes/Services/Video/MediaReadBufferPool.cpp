/*
 * Keeps idle read buffers in a deque used as a stack, guarded by one lock. Release puts a buffer
 * on the back and starts the timer if none runs; the timer's thread calls Trim, which ages or
 * frees what stayed idle and cancels the timer once nothing is held. Start and Cancel both run
 * under the pool's lock, so the running flag and the timer change together. The process-wide
 * instance ties one pool to one thread timer.
 */
#include "Classes/Services/Video/MediaReadBufferPool.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

void MediaReadBufferPoolLock::Lock()
{
    // The old count tells whether somebody holds the lock. A signal sent before the wait begins is
    // kept by the semaphore, so no wake-up is lost. The lock is not recursive: a second Lock on
    // the same thread would wait for itself.
    if (m_Count.fetch_add(1) > 0)
        m_Semaphore.WaitForSignal();
}

void MediaReadBufferPoolLock::Unlock()
{
    // An old count above 1 means at least one waiter, and one signal passes the lock to one of
    // them.
    if (m_Count.fetch_sub(1) > 1)
        m_Semaphore.Signal();
}

class MediaReadBufferPool::ScopedLock
{
public:
    explicit ScopedLock(MediaReadBufferPoolLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~ScopedLock() { m_Lock.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    MediaReadBufferPoolLock& m_Lock;
};

MediaReadBufferPool::~MediaReadBufferPool()
{
    // Frees idle buffers only; those still handed out are not tracked here.
    for (const Entry& entry : m_Entries)
        FreeWithLabel(entry.buffer, kMemVideo);
}

void* MediaReadBufferPool::Acquire()
{
    ScopedLock lock(m_Lock);
    if (m_Entries.empty())
        return MallocWithLabel(kMediaReadBufferSize, 16, kMemVideo);
    void* buffer = m_Entries.back().buffer;
    m_Entries.pop_back();
    return buffer;
}

void MediaReadBufferPool::Release(void* buffer)
{
    if (buffer == nullptr)
        return;
    ScopedLock lock(m_Lock);
    m_Entries.push_back({buffer, 0});
    // Acquire can empty the pool while the timer still runs, so a size of 1 alone does not call
    // for a start.
    if (m_Entries.size() == 1 && !m_TimerRunning)
    {
        m_TimerRunning = true;
        m_Timer.Start(*this);
    }
}

void MediaReadBufferPool::Trim()
{
    ScopedLock lock(m_Lock);
    const int32_t held = static_cast<int32_t>(m_Entries.size());
    // With 3 held the limit is 7: seven ticks age them and the eighth frees them. With 11 it is
    // -1, which even a fresh buffer's 0 is not below.
    const int32_t limit = held == 10 ? 1 : 10 - held;
    size_t kept = 0;
    for (Entry& entry : m_Entries)
    {
        if (entry.idleTicks < limit)
        {
            ++entry.idleTicks;
            // Compacts in place: kept never passes the entry being read, so no unread entry is
            // overwritten.
            m_Entries[kept++] = entry;
        }
        else
            FreeWithLabel(entry.buffer, kMemVideo);
    }
    m_Entries.resize(kept);
    if (m_Entries.empty() && m_TimerRunning)
    {
        m_TimerRunning = false;
        m_Timer.Cancel();
    }
}

size_t MediaReadBufferPool::GetCount()
{
    ScopedLock lock(m_Lock);
    return m_Entries.size();
}

bool MediaReadBufferPool::IsTrimTimerRunning()
{
    ScopedLock lock(m_Lock);
    return m_TimerRunning;
}

MediaReadBufferThreadTimer::~MediaReadBufferThreadTimer()
{
    Stop();
}

void MediaReadBufferThreadTimer::Stop()
{
    if (!m_Started)
        return;
    // The quit request comes before the wake-up, so the woken thread sees it in its loop
    // condition. Calling this with the pool's lock held could deadlock, as the thread may be
    // waiting for that lock in Trim.
    m_Thread.SignalQuit();
    m_Wake.Signal();
    m_Thread.WaitForExit(false);
    m_Started = false;
}

void MediaReadBufferThreadTimer::Start(MediaReadBufferPool& pool)
{
    // A cancelled thread has left its last tick, or is about to: it takes
    // the pool's lock no more, so joining it here, under that lock, is safe.
    if (m_Started)
        m_Thread.WaitForExit(false);
    // Set only after the join: clearing the flag earlier could hide the cancel from the old
    // thread, which would then go on ticking.
    m_Pool = &pool;
    m_Cancelled.store(false);
    m_Started = true;
    m_Thread.SetName("MediaReadTrim");
    m_Thread.Run(&Run, this);
}

void* MediaReadBufferThreadTimer::Run(void* self)
{
    MediaReadBufferThreadTimer& timer = *static_cast<MediaReadBufferThreadTimer*>(self);
    constexpr uint32_t kTickMicroseconds = 1000000;
    while (!timer.m_Thread.IsQuitRequested())
    {
        // Trim may cancel the timer, so the flag is read right after it, before another wait.
        timer.m_Pool->Trim();
        if (timer.m_Cancelled.load())
            break;
        timer.m_Wake.WaitForSignal(kTickMicroseconds);
    }
    return nullptr;
}

namespace
{
    struct ProcessMediaReadBufferPool
    {
        ProcessMediaReadBufferPool() : pool(timer) {}
        // The timer's thread ends before the pool it ticks goes.
        ~ProcessMediaReadBufferPool() { timer.Stop(); }
        MediaReadBufferThreadTimer timer;
        MediaReadBufferPool pool;
    };

    constinit LazyStaticPointer<ProcessMediaReadBufferPool> s_MediaReadBufferPool(kMemVideo, 16);
}

MediaReadBufferPool& GetMediaReadBufferPool()
{
    return s_MediaReadBufferPool->pool;
}

void RegisterMediaReadBufferPool()
{
    s_MediaReadBufferPool.Register("MediaReadBufferPool", "Video", true, 0);
}
