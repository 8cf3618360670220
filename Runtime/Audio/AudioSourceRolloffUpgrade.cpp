/*
 * Samples an old volume-range roll-off into curve keys. The doubling distances and the last key
 * share one clamped gain function; the key at 0 repeats its formula with the distance already put
 * in.
 */
#include "Runtime/Audio/AudioSourceRolloffUpgrade.h"

#include <algorithm>
#include "Runtime/Core/Containers/DynamicArray.h"

namespace
{
    // The old roll-off at distance d, floored at the minimum volume.
    float OldGain(const LegacyRolloffSettings& s, float d)
    {
        // A factor above 1 can bring this to zero or below near the source: factor 2 at 0.1 gives
        // -0.8. The volume then stays undivided.
        const float denominator = (d - 1.0f) * s.rolloffFactor + 1.0f;
        const float gain = std::min(s.maxVolume, s.volume * (denominator > 0.0f ? 1.0f / denominator : 1.0f));
        return std::max(s.minVolume, gain);
    }
}

void BuildLegacyRolloffCurve(const LegacyRolloffSettings& settings, float maxDistance, AnimationCurve& out)
{
    dynamic_array<Keyframe> keys(kMemTempAlloc);
    const float first = 1.0f - settings.rolloffFactor;
    keys.push_back(Keyframe(0.0f, std::max(settings.minVolume, std::min(settings.maxVolume, settings.volume * (first > 0.0f ? 1.0f / first : 1.0f)))));
    for (float t = 0.1f; t < maxDistance; t *= 2.0f)
    {
        Keyframe key(t, OldGain(settings, t));
        const float step = t / 10.0f;
        key.inSlope = (key.value - OldGain(settings, t - step)) / step;
        key.outSlope = (OldGain(settings, t + step) - key.value) / step;
        keys.push_back(key);
    }
    keys.push_back(Keyframe(maxDistance, OldGain(settings, maxDistance)));
    out.Assign(keys.begin(), keys.end());
}
