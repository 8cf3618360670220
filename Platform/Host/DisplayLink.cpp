/*
 * Turns a repeating run-loop timer into frame ticks. Fire counts the tick, calls the target and
 * then the process-wide observer. A timer number of 0 means the link is on no loop, and settings
 * made then are kept until it is added.
 */
#include "Platform/Host/DisplayLink.h"

#include "Platform/Host/HostClock.h"

static DisplayLinkTickObserver s_TickObserver = nullptr;

void SetDisplayLinkTickObserver(DisplayLinkTickObserver observer)
{
    s_TickObserver = observer;
}

void HostDisplayLink::AddToRunLoop(HostRunLoop& runLoop)
{
    // A link already on a loop stays there; a second add changes nothing.
    if (m_Timer != 0)
        return;
    m_RunLoop = &runLoop;
    m_Timer = runLoop.AddTimer(GetHostTime() + Period(), Period(), &HostDisplayLink::Fire, this);
    // Carries over a pause that was set before the link had a timer.
    runLoop.SetTimerPaused(m_Timer, m_Paused);
}

void HostDisplayLink::SetFrameInterval(int32_t interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
    if (m_Timer != 0)
        m_RunLoop->SetTimerInterval(m_Timer, Period());
}

void HostDisplayLink::SetPaused(bool paused)
{
    m_Paused = paused;
    if (m_Timer != 0)
        m_RunLoop->SetTimerPaused(m_Timer, paused);
}

void HostDisplayLink::Invalidate()
{
    if (m_Timer != 0)
        m_RunLoop->RemoveTimer(m_Timer);
    m_Timer = 0;
    m_RunLoop = nullptr;
}

void HostDisplayLink::Fire(void* self)
{
    HostDisplayLink& link = *static_cast<HostDisplayLink*>(self);
    // Counted before the call, so the target already sees its own tick in GetTickCount.
    ++link.m_Ticks;
    link.m_Target(link.m_UserData);
    // The target may have invalidated (or destroyed) the link: only globals
    // from here on.
    if (s_TickObserver != nullptr)
        s_TickObserver();
}
