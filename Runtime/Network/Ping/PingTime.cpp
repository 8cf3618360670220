/*
 * Keeps a ping's record alive by count and puts time, done flag and address behind one lock, so
 * another thread reads a whole result.
 */
#include "Runtime/Network/Ping/PingTime.h"

#include "Runtime/Core/Memory/Memory.h"

PingTime* PingTime::Create(const char* ip)
{
    return NewWithLabel<PingTime>(kMemNetwork, ip != nullptr ? ip : "");
}

void PingTime::Retain()
{
    m_Count.fetch_add(1, std::memory_order_relaxed);
}

void PingTime::Release()
{
    // Only the call that takes the count from 1 to 0 deletes; acquire-release ordering makes other
    // owners' earlier writes visible to it.
    if (m_Count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteWithLabel(this, kMemNetwork);
}

int32_t PingTime::GetTime() const
{
    ScopedMutexLock lock(m_Lock);
    return m_Time;
}

bool PingTime::IsDone() const
{
    ScopedMutexLock lock(m_Lock);
    return m_Done;
}

core::string PingTime::GetIP() const
{
    ScopedMutexLock lock(m_Lock);
    return m_IP;
}

void PingTime::Begin()
{
    ScopedMutexLock lock(m_Lock);
    m_Time = -1;
    m_Done = false;
}

void PingTime::Store(int32_t time)
{
    ScopedMutexLock lock(m_Lock);
    m_Time = time;
    m_Done = true;
}
