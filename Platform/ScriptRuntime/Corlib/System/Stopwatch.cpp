/*
 * Sums finished runs in m_Elapsed; while the watch runs, a reading adds the time since
 * m_StartTimestamp without storing it.
 */
#include "Platform/ScriptRuntime/Corlib/System/Stopwatch.h"

#include "Runtime/Core/Utilities/AbsoluteTime.h"

Ref<Stopwatch> Stopwatch::StartNew()
{
    Ref<Stopwatch> watch = New<Stopwatch>();
    watch->Start();
    return watch;
}

int64_t Stopwatch::GetTimestamp()
{
    return static_cast<int64_t>(MachTicksToNanoseconds(GetAbsoluteTicks()));
}

void Stopwatch::Start()
{
    // Taking a new start timestamp here would lose the time already run.
    if (m_IsRunning)
        return;
    m_StartTimestamp = GetTimestamp();
    m_IsRunning = true;
}

void Stopwatch::Stop()
{
    if (!m_IsRunning)
        return;
    m_Elapsed += GetTimestamp() - m_StartTimestamp;
    m_IsRunning = false;
}

void Stopwatch::Reset()
{
    // m_StartTimestamp may stay stale, as it is read only while running and Start sets it first.
    m_Elapsed = 0;
    m_IsRunning = false;
}

void Stopwatch::Restart()
{
    m_Elapsed = 0;
    m_StartTimestamp = GetTimestamp();
    m_IsRunning = true;
}

int64_t Stopwatch::get_ElapsedTicks() const
{
    return m_IsRunning ? m_Elapsed + (GetTimestamp() - m_StartTimestamp) : m_Elapsed;
}
