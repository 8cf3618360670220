#pragma once
// The roll-off of the first stored form of audio sources (a volume range and
// a roll-off factor) as the custom roll-off curve that replaced it.
#include "Runtime/Core/Math/AnimationCurve.h"

struct LegacyRolloffSettings
{
    float volume = 1.0f;
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 0.1f;
};

// Keys at 0, then 0.1, 0.2, 0.4 ... (doubling) below maxDistance, and one at
// maxDistance, each with the slopes of its neighbourhood.
void BuildLegacyRolloffCurve(const LegacyRolloffSettings& settings, float maxDistance, AnimationCurve& out);
