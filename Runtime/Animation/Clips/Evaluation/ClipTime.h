#pragma once
// A playable's normalised time (clip time over clip length) as a time in
// the clip: the cycle offset added, looping clips wrapped into their cycle
// (the cycle count kept), others clamped to [0, 1], reversed when the speed
// is negative (its sign bit, so -0 too).
#include <cstdint>

namespace motus
{
struct ClipCycle
{
    float m_Time = 0.0f;
    float m_Count = 0.0f;
};

// Cycle time and count of normalised time t; negative (the caller's sign
// test of the current time) moves a looping cycle time up by one.
ClipCycle NormalizedClipCycle(bool loop, bool negative, float t, float cycleOffset, float speed);
// The clip time in seconds between start and stop for normalised time t.
float NormalizeClipTime(bool loop, float& cycleTime, float& cycleCount, bool negative, float t, float startTime, float stopTime,
    float cycleOffset, float speed);
}
