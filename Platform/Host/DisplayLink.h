#pragma once
// The frame driver: calls its target once every frame-interval refreshes of
// a 60 Hz screen. On the headless host it is a run-loop timer.
#include <cstdint>
#include "Platform/Host/RunLoop.h"

class HostRunLoop;

class HostDisplayLink
{
public:
    static constexpr double kRefreshRate = 60.0;

    HostDisplayLink(RunLoopFunction target, void* userData) : m_Target(target), m_UserData(userData) {}
    ~HostDisplayLink() { Invalidate(); }
    HostDisplayLink(const HostDisplayLink&) = delete;
    HostDisplayLink& operator=(const HostDisplayLink&) = delete;

    // Starts firing on the loop, one interval from now.
    void AddToRunLoop(HostRunLoop& runLoop);
    // Below 1 counts as 1. Takes effect from the next refresh.
    void SetFrameInterval(int32_t interval);
    int32_t GetFrameInterval() const { return m_FrameInterval; }
    // A paused link keeps counting refreshes but calls nothing.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_Paused; }
    // Stops for good; the link never fires again.
    void Invalidate();
    // Ticks delivered so far.
    int64_t GetTickCount() const { return m_Ticks; }

private:
    static void Fire(void* self);
    double Period() const { return static_cast<double>(m_FrameInterval) / kRefreshRate; }

    RunLoopFunction m_Target;
    void* m_UserData;
    HostRunLoop* m_RunLoop = nullptr;
    int32_t m_Timer = 0;
    int32_t m_FrameInterval = 1;
    bool m_Paused = false;
    int64_t m_Ticks = 0;
};

// Called after every tick of any display link (the application counts them
// for "-frames"); null for none.
typedef void (*DisplayLinkTickObserver)();
void SetDisplayLinkTickObserver(DisplayLinkTickObserver observer);
