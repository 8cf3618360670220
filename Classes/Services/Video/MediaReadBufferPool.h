#pragma once
// The read buffers the resource loader hands to the media framework without
// copying: every one 128 KiB, 16-byte aligned, label "Video". A returned
// buffer is the next one handed out; idle buffers are freed by a trim timer
// that ticks once a second while the pool holds any, so a burst of reads
// leaves nothing behind after about ten seconds. Shared by every loader,
// whatever its thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

constexpr size_t kMediaReadBufferSize = 131072;

class MediaReadBufferPool;

// What ticks the pool's trim: the real timer, or a test's hand.
class MediaReadBufferTrimTimer
{
public:
    virtual ~MediaReadBufferTrimTimer() = default;
    // Calls pool.Trim() at once, then about every second until cancelled.
    virtual void Start(MediaReadBufferPool& pool) = 0;
    // From inside a tick: no tick follows.
    virtual void Cancel() = 0;
};

// A lock that takes the semaphore only when contended: the counter says how
// many hold or wait for it.
class MediaReadBufferPoolLock
{
public:
    void Lock();
    void Unlock();

private:
    std::atomic<int32_t> m_Count{0};
    Semaphore m_Semaphore;
};

class MediaReadBufferPool
{
public:
    explicit MediaReadBufferPool(MediaReadBufferTrimTimer& timer) : m_Timer(timer) {}
    ~MediaReadBufferPool();
    MediaReadBufferPool(const MediaReadBufferPool&) = delete;
    MediaReadBufferPool& operator=(const MediaReadBufferPool&) = delete;

    // The buffer returned last, or a new one; null when memory runs out.
    void* Acquire();
    // Takes the buffer back; the first buffer of an empty pool starts the timer.
    void Release(void* buffer);
    // One tick: with n buffers held, those idle for 10 - n ticks (1 when n is
    // 10, so a pool of more than ten is emptied) are freed, the others age by
    // one; an empty pool cancels the timer.
    void Trim();

    size_t GetCount();
    bool IsTrimTimerRunning();

private:
    struct Entry
    {
        void* buffer;
        int32_t idleTicks;
    };
    class ScopedLock;

    MediaReadBufferTrimTimer& m_Timer;
    MediaReadBufferPoolLock m_Lock;
    std::deque<Entry, stl_allocator<Entry, kMemVideo>> m_Entries;
    bool m_TimerRunning = false;
};

// The trim timer of the process's pool: a thread of its own, ticking at
// once and then every second of real time.
class MediaReadBufferThreadTimer : public MediaReadBufferTrimTimer
{
public:
    MediaReadBufferThreadTimer() = default;
    ~MediaReadBufferThreadTimer() override;
    // Ends the thread and joins it.
    void Stop();
    void Start(MediaReadBufferPool& pool) override;
    void Cancel() override { m_Cancelled.store(true); }

private:
    static void* Run(void* self);

    Thread m_Thread;
    Semaphore m_Wake;
    MediaReadBufferPool* m_Pool = nullptr;
    bool m_Started = false;
    std::atomic<bool> m_Cancelled{false};
};

// The process's pool, shared by every loader: made at engine start (or on
// first use before it) and destroyed, its timer's thread joined, with the
// engine.
MediaReadBufferPool& GetMediaReadBufferPool();
void RegisterMediaReadBufferPool();
