#pragma once
// A particle curve: the animation curve and its two-segment form side by
// side, so a kernel reads the form straight from the curve object.
#include "Runtime/ParticleSystem/Curves/TwoSegmentCubic.h"

struct alignas(16) ParticleAnimationCurve : public AnimationCurve
{
    TwoSegmentCubic twoSegment;
};
