/*
 * Turns normalised time into a position within the cycle, which NormalizeClipTime scales to
 * seconds between start and stop.
 */
#include "Runtime/Animation/Clips/Evaluation/ClipTime.h"

#include <algorithm>
#include <cmath>

namespace motus
{
ClipCycle NormalizedClipCycle(bool loop, bool negative, float t, float cycleOffset, float speed)
{
    ClipCycle cycle;
    if (loop)
    {
        float whole = 0.0f;
        cycle.m_Time = std::modf(t + cycleOffset, &whole);
        cycle.m_Count = whole;
        // modf rounds toward zero, so a negative time leaves a negative fraction: -0.25 becomes
        // 0.75 here.
        if (negative)
            cycle.m_Time += 1.0f;
    }
    else
        cycle.m_Time = std::clamp(t, 0.0f, 1.0f);
    // Reversal comes last, so it mirrors the wrapped or clamped time.
    if (std::signbit(speed))
        cycle.m_Time = 1.0f - cycle.m_Time;
    return cycle;
}

float NormalizeClipTime(bool loop, float& cycleTime, float& cycleCount, bool negative, float t, float startTime, float stopTime,
    float cycleOffset, float speed)
{
    const ClipCycle cycle = NormalizedClipCycle(loop, negative, t, cycleOffset, speed);
    cycleTime = cycle.m_Time;
    cycleCount = cycle.m_Count;
    return startTime + (stopTime - startTime) * cycle.m_Time;
}
}
