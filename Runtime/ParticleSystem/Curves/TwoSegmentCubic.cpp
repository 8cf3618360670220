/*
 * Turns a short curve into two cubics and evaluates the curve, its integral or its double
 * integral. Build comes first and fills both segments. Integrate or DoubleIntegrate then rescales
 * those coefficients in place, so only one of them may run, and once, before the matching
 * evaluator or range search. Evaluate expects the coefficients as Build left them.
 */
#include "Runtime/ParticleSystem/Curves/TwoSegmentCubic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const float kIntegrateFactors[4] = { 1.0f / 4.0f, 1.0f / 3.0f, 1.0f / 2.0f, 1.0f };
// Integrating a·x³ twice gives a·x⁵/20, which is x² times (a/20)·x³; the lower terms give 1/12,
// 1/6 and 1/2 in the same way.
const float kDoubleIntegrateFactors[4] = { 1.0f / 20.0f, 1.0f / 12.0f, 1.0f / 6.0f, 1.0f / 2.0f };

namespace
{
    constexpr float kKeyTimeTolerance = 1e-4f;
}

void ScaleCubic(float cubic[4], const float factors[4])
{
    for (int i = 0; i < 4; ++i)
        cubic[i] *= factors[i];
}

bool TwoSegmentCubic::IsCompatible(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    // With no key or a single one the form is constant, so key times do not matter.
    if (count < 2)
        return true;
    return std::fabs(curve.GetKey(0).time) <= kKeyTimeTolerance && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= kKeyTimeTolerance;
}

bool TwoSegmentCubic::Build(const AnimationCurve& curve, float scale)
{
    if (!IsCompatible(curve))
        return false;
    std::memset(segment0, 0, sizeof(segment0));
    std::memset(segment1, 0, sizeof(segment1));
    // With two keys or fewer the split stays at 1, so segment1 is not reached within 0..1.
    splitTime = 1.0f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segment0[3] = segment1[3] = curve.GetKey(0).value * scale;
        return true;
    }
    CurveSegmentCubic(curve, 0, segment0);
    if (count == 3)
    {
        CurveSegmentCubic(curve, 1, segment1);
        splitTime = curve.GetKey(1).time;
    }
    else
        std::memcpy(segment1, segment0, sizeof(segment1));
    const float scales[4] = { scale, scale, scale, scale };
    ScaleCubic(segment0, scales);
    ScaleCubic(segment1, scales);
    return true;
}

void TwoSegmentCubic::Integrate()
{
    ScaleCubic(segment0, kIntegrateFactors);
    ScaleCubic(segment1, kIntegrateFactors);
}

void TwoSegmentCubic::DoubleIntegrate()
{
    const float s = splitTime;
    const float* p = segment0;
    // The first integral at the split needs the unscaled coefficients, so it is taken before the
    // ScaleCubic calls.
    integralAtSplit = s * (p[3] + s * (p[2] / 2.0f + s * (p[1] / 3.0f + s * p[0] / 4.0f)));
    ScaleCubic(segment0, kDoubleIntegrateFactors);
    ScaleCubic(segment1, kDoubleIntegrateFactors);
}

float TwoSegmentCubic::Evaluate(float t) const
{
    return t > splitTime ? EvaluateCubic(segment1, t - splitTime) : EvaluateCubic(segment0, t);
}

float TwoSegmentCubic::EvaluateIntegrated(float t) const
{
    const float g = std::min(t, splitTime);
    const float f = std::max(t - splitTime, 0.0f);
    return g * EvaluateCubic(segment0, g) + f * EvaluateCubic(segment1, f);
}

float TwoSegmentCubic::EvaluateDoubleIntegrated(float t) const
{
    const float g = std::min(t, splitTime);
    const float f = std::max(t - splitTime, 0.0f);
    // The middle term carries the first integral reached at the split through the second segment.
    // A constant 2 split at 0.5 gives 0.25 + 0.5 · 1 + 0.25 = 1 at t = 1, which matches t².
    return g * g * EvaluateCubic(segment0, g) + f * integralAtSplit + f * f * EvaluateCubic(segment1, f);
}

MinMaxRange TwoSegmentCubic::FindMinMaxIntegrated() const
{
    MinMaxRange range(0.0f, 0.0f);
    auto value = [this](float time) { return EvaluateIntegrated(time); };
    ExtendByIntegratedRoots(range, segment0, 0.0f, splitTime, value);
    // The root search leaves out the end of each segment, so both ends are evaluated explicitly;
    // the initial (0, 0) covers t = 0.
    ExtendRange(range, EvaluateIntegrated(splitTime));
    ExtendByIntegratedRoots(range, segment1, splitTime, 1.0f, value);
    ExtendRange(range, EvaluateIntegrated(1.0f));
    return range;
}

MinMaxRange TwoSegmentCubic::FindMinMaxDoubleIntegrated() const
{
    return SampleDoubleIntegratedRange([this](const float* times, float* values) {
        for (int i = 0; i < 4; ++i)
            values[i] = EvaluateDoubleIntegrated(times[i]);
    });
}
