#pragma once
// Numbers the 2D physics shares between its parts.
#include <cmath>

constexpr float kPhysics2DDegreesToRadians = 0.017453292f;
constexpr float kPhysics2DRadiansToDegrees = 57.29578f;

// A float read from data or a caller into [low, high]; a value that is not
// finite takes the fallback (a NaN would pass every clamp, and the library
// aborts on one in a body definition).
inline float ClampFinite2D(float value, float low, float high, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return value < low ? low : (value > high ? high : value);
}
