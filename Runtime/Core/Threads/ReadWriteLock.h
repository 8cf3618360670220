#pragma once
// Reader-writer lock over two semaphores. One 64-bit state word holds three
// 21-bit counts: active readers (bits 0-20), waiting readers (bits 21-41) and
// writers, active or waiting (bits 42-62). Every change is a compare-and-swap
// on the word; threads block only on the semaphores. A counted writer keeps
// new readers out, so writers are not starved.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Threads/Semaphore.h"

class ReadWriteLock
{
public:
    ReadWriteLock() : m_State(0) {}
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    void ReadLock();
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock();

    // Snapshots of the counts, for diagnostics and tests.
    int GetActiveReaderCount() const { return Count(m_State.load(), kActiveReaderShift); }
    int GetWaitingReaderCount() const { return Count(m_State.load(), kWaitingReaderShift); }
    int GetWriterCount() const { return Count(m_State.load(), kWriterShift); }

private:
    static constexpr int kActiveReaderShift = 0;
    static constexpr int kWaitingReaderShift = 21;
    static constexpr int kWriterShift = 42;
    static constexpr int64_t kCountMask = (int64_t(1) << 21) - 1;

    static int Count(int64_t state, int shift) { return static_cast<int>((state >> shift) & kCountMask); }
    static int64_t One(int shift) { return int64_t(1) << shift; }

    std::atomic<int64_t> m_State;
    Semaphore m_ReaderSemaphore;
    Semaphore m_WriterSemaphore;
};

class ScopedReadLock
{
public:
    explicit ScopedReadLock(ReadWriteLock& lock) : m_Lock(lock) { m_Lock.ReadLock(); }
    ~ScopedReadLock() { m_Lock.ReadUnlock(); }
    ScopedReadLock(const ScopedReadLock&) = delete;
    ScopedReadLock& operator=(const ScopedReadLock&) = delete;

private:
    ReadWriteLock& m_Lock;
};

class ScopedWriteLock
{
public:
    explicit ScopedWriteLock(ReadWriteLock& lock) : m_Lock(lock) { m_Lock.WriteLock(); }
    ~ScopedWriteLock() { m_Lock.WriteUnlock(); }
    ScopedWriteLock(const ScopedWriteLock&) = delete;
    ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;

private:
    ReadWriteLock& m_Lock;
};
