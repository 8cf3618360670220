#pragma once
// Touches a headless run is given finger by finger, once a frame: each
// finger down this frame is reported as began (new), moved (its position
// changed) or stationary; a finger down last frame and gone now is
// reported once as ended. Touches the shell's views take (HostTouchRouting.h)
// are not reported.
#include <cstdint>
#include <vector>
#include "Platform/Host/InputSource.h"

class ScriptedTouches
{
public:
    struct Finger
    {
        int32_t id = 0;
        // Pixels, origin bottom-left.
        Vector2f position;
    };
    typedef std::vector<Finger, stl_allocator<Finger, kMemInput> > Fingers;
    typedef std::vector<TouchRecord, stl_allocator<TouchRecord, kMemInput> > Touches;

    // The fingers down in the frame about to run, with deltaTime the frame's.
    void SetFingers(const Fingers& fingers, float deltaTime);
    // The system took the fingers away: each finger down is reported once
    // as cancelled, and none is down after.
    void CancelFingers(float deltaTime);
    const Touches& GetTouches() const { return m_Touches; }

private:
    Fingers m_Down;
    Touches m_Touches;
};
