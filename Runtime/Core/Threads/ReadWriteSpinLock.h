#pragma once
// Spinning reader-writer lock for short sections: any number of readers or
// one writer. The word is 0 when free, n > 0 with n readers, -15 with a writer.
#include <atomic>
#include <cstdint>

class ReadWriteSpinLock
{
public:
    class ScopedWrite
    {
    public:
        explicit ScopedWrite(ReadWriteSpinLock& lock) : m_Lock(lock) {}
        ~ScopedWrite() { m_Lock.UnlockWrite(); }
        ScopedWrite(const ScopedWrite&) = delete;
        ScopedWrite& operator=(const ScopedWrite&) = delete;

    private:
        ReadWriteSpinLock& m_Lock;
    };

    void LockRead();
    void UnlockRead();
    // Holds the lock until the returned holder goes away.
    [[nodiscard]] ScopedWrite LockWrite();
    void UnlockWrite();

private:
    enum : int64_t { kWriterHeld = -15 };

    std::atomic<int64_t> m_Word{ 0 };
};
