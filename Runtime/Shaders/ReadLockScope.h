#pragma once
// Holds the reader side of a ReadWriteSpinLock for one scope.
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"

class ReadLockScope
{
public:
    explicit ReadLockScope(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.LockRead(); }
    ~ReadLockScope() { m_Lock.UnlockRead(); }
    ReadLockScope(const ReadLockScope&) = delete;
    ReadLockScope& operator=(const ReadLockScope&) = delete;

private:
    ReadWriteSpinLock& m_Lock;
};
