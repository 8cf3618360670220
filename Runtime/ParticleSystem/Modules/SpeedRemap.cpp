#include "Runtime/ParticleSystem/Modules/SpeedRemap.h"

void LowerSpeedRangeStart(Vector2f& range)
{
    constexpr float kMinimumSpeedSpan = 0.001f;
    // A few steps of one unit in the last place always reach the gap; more
    // only for a range no remap can use.
    constexpr int kMaxSteps = 64;
    if (std::isfinite(range.x) && std::isfinite(range.y))
    {
        range.x = std::min(range.x, range.y - kMinimumSpeedSpan);
        for (int step = 0; step < kMaxSteps && range.y - range.x < kMinimumSpeedSpan; ++step)
            range.x = std::nextafter(range.x, -INFINITY);
        if (std::isfinite(range.x) && range.y - range.x >= kMinimumSpeedSpan && std::isfinite(1.0f / (range.y - range.x)))
            return;
    }
    range = Vector2f(0.0f, 1.0f);
}
