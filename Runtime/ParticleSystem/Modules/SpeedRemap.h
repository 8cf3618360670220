#pragma once
// The speed-to-curve-time mapping of the by-speed modules: range.x maps to
// 0 and range.y to 1. The mapping always spans at least 0.001 and a
// non-finite range maps as (0, 1), so a range written through a binding
// (which no repair sees) never gives infinite or NaN curve times.
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Vector2.h"

struct SpeedRemap
{
    float scale;
    float offset;
};

inline SpeedRemap SpeedRemapOf(const Vector2f& range)
{
    constexpr float kMinimumSpeedSpan = 0.001f;
    const bool finite = std::isfinite(range.x) && std::isfinite(range.y);
    const float low = finite ? range.x : 0.0f;
    const float span = finite ? std::max(range.y - range.x, kMinimumSpeedSpan) : 1.0f;
    const float scale = std::isfinite(1.0f / span) ? 1.0f / span : 0.0f;
    const float offset = -low * scale;
    return std::isfinite(offset) ? SpeedRemap{ scale, offset } : SpeedRemap{ 1.0f, 0.0f };
}

// The load repair of a by-speed range: x is lowered until y − x is at
// least 0.001 (stepping in the last place where y − 0.001 rounds to y), and
// a range no remap can use (not finite, or no such x) becomes (0, 1).
void LowerSpeedRangeStart(Vector2f& range);

inline float CurveTimeOfSpeed(float speed, const SpeedRemap& remap)
{
    return std::clamp(speed * remap.scale + remap.offset, 0.0f, 1.0f);
}
