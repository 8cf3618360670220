/*
 * Fills both halves of a pair from one MinMaxCurve, so that a reader can blend min and max without
 * asking for the mode. The two-segment pair copies forms that the curve already holds, so those
 * must be built beforehand; the segmented pair builds its own from the keys. Integrate or
 * DoubleIntegrate comes after the filling and treats both halves alike.
 */
#include "Runtime/ParticleSystem/Curves/CubicPairs.h"

#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

namespace
{
    // An absent curve (a constant mode) stands as the empty curve.
    const AnimationCurve& CurveOrEmpty(const ParticleAnimationCurve* curve)
    {
        static const AnimationCurve s_Empty;
        return curve != nullptr ? *curve : s_Empty;
    }
}

void TwoSegmentCubicPair::Assign(const MinMaxCurve& curve)
{
    const ParticleAnimationCurve* maxCurve = curve.GetMaxCurve();
    if (maxCurve != nullptr)
        max = maxCurve->twoSegment;
    else
        max.Build(CurveOrEmpty(nullptr), curve.scalar);
    const ParticleAnimationCurve* minCurve = curve.GetMinCurve();
    // With min equal to max, a blend gives the max value for every random number.
    min = curve.minMaxState == MinMaxCurve::ModeRandomBetweenCurves && minCurve != nullptr ? minCurve->twoSegment : max;
}

void TwoSegmentCubicPair::Integrate()
{
    max.Integrate();
    min.Integrate();
}

void TwoSegmentCubicPair::DoubleIntegrate()
{
    max.DoubleIntegrate();
    min.DoubleIntegrate();
}

void SegmentedCubicPair::Build(const MinMaxCurve& curve)
{
    max.Build(CurveOrEmpty(curve.GetMaxCurve()), curve.scalar);
    if (curve.minMaxState == MinMaxCurve::ModeRandomBetweenCurves)
        min.Build(CurveOrEmpty(curve.GetMinCurve()), curve.scalar);
    else
        min = max;
}

void SegmentedCubicPair::Integrate()
{
    max.Integrate();
    min.Integrate();
}

void SegmentedCubicPair::DoubleIntegrate()
{
    max.DoubleIntegrate();
    min.DoubleIntegrate();
}
