#pragma once
// What the size modules share: the renderer's size buffers scaled by a
// curve at each particle's time, max(factor, 0) so a negative factor hides
// the particle rather than mirroring it. One loop per curve mode, chosen
// before the particles; the random value is shared by the three axes.
#include <algorithm>
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderLanes.h"

namespace size_scaling_detail
{
    // sizes ×= max(factor(t, r), 0) for every group from 0 below the count.
    template<class Times, class Factor>
    void ScaleGroups(const ParticleStorage& p, float* sizes, uint32_t randomOffset, bool random, const Times& times, const Factor& factor)
    {
        const size_t count = p.Count();
        float t[4] = {}, r[4] = {}, f[4];
        for (size_t g = 0; g < count; g += 4)
        {
            times(g, t);
            if (random)
                Randoms4(p, g, randomOffset, r);
            factor(t, r, f);
            for (int k = 0; k < 4; ++k)
                sizes[g + k] *= std::max(f[k], 0.0f);
        }
    }
}

// The curve of axis 0..2: its own with separate axes, else the first.
inline MinMaxCurve& SizeAxisCurve(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, bool separateAxes, int32_t axis)
{
    MinMaxCurve* const curves[3] = { &x, &y, &z };
    return separateAxes ? *curves[axis] : x;
}

// times(group, t[4]) gives the curve times of the group's four particles.
template<class Times>
void ScaleSizesByCurve(MinMaxCurve& curve, const ParticleStorage& p, float* sizes, uint32_t randomOffset, const Times& times)
{
    using size_scaling_detail::ScaleGroups;
    const float scalar = curve.scalar;
    const float minScalar = curve.minScalar;
    switch (curve.minMaxState)
    {
    case MinMaxCurve::ModeConstant:
    {
        const float factor = std::max(scalar, 0.0f);
        for (size_t g = 0, count = p.Count(); g < count; g += 4)
            for (int k = 0; k < 4; ++k)
                sizes[g + k] *= factor;
        return;
    }
    case MinMaxCurve::ModeRandomBetweenConstants:
        ScaleGroups(p, sizes, randomOffset, true, [](size_t, float*) {}, [=](const float*, const float* r, float* f) {
            for (int k = 0; k < 4; ++k)
                f[k] = minScalar + r[k] * (scalar - minScalar);
        });
        return;
    default:
        break;
    }
    ParticleAnimationCurve& max = curve.GetOrCreateMaxCurve();
    const bool between = curve.minMaxState == MinMaxCurve::ModeRandomBetweenCurves;
    ParticleAnimationCurve& min = between ? curve.GetOrCreateMinCurve() : max;
    if (curve.TwoSegmentFormsValid())
    {
        const TwoSegmentCubic& high = max.twoSegment;
        const TwoSegmentCubic& low = min.twoSegment;
        if (between)
            ScaleGroups(p, sizes, randomOffset, true, times, [&](const float* t, const float* r, float* f) {
                float lowValues[4];
                low.Evaluate4(t, lowValues);
                high.Evaluate4(t, f);
                for (int k = 0; k < 4; ++k)
                    f[k] = lowValues[k] + r[k] * (f[k] - lowValues[k]);
            });
        else
            ScaleGroups(p, sizes, randomOffset, false, times, [&](const float* t, const float*, float* f) { high.Evaluate4(t, f); });
        return;
    }
    ScaleGroups(p, sizes, randomOffset, between, times, [&](const float* t, const float* r, float* f) {
        for (int k = 0; k < 4; ++k)
        {
            f[k] = max.Evaluate(t[k]) * scalar;
            if (between)
            {
                const float lowValue = min.Evaluate(t[k]) * scalar;
                f[k] = lowValue + r[k] * (f[k] - lowValue);
            }
        }
    });
}
