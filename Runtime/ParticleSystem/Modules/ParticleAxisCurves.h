#pragma once
// What the modules with one curve per axis (velocity, force) share: the
// three random factors a particle keeps for its life, the rule that the
// mode of x is the mode of all three, and the four-lane evaluation of the
// three curves for one group of particles.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Curves/CubicPairs.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

class ParticleStorage;

// Stored curves in different modes take the mode of x (one warning per
// process naming the module).
void AlignAxisModes(const char* moduleName, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z);

// Constants, or curves with their two-segment forms: what the closed-form
// (procedural) path can follow.
inline bool IsClosedFormCurve(const MinMaxCurve& curve)
{
    return !curve.UsesMaxCurve() || curve.TwoSegmentFormsValid();
}

// Whether the curve's mode reads a random factor.
inline bool DrawsFactors(const MinMaxCurve& curve)
{
    return curve.minMaxState == MinMaxCurve::ModeRandomBetweenConstants || curve.minMaxState == MinMaxCurve::ModeRandomBetweenCurves;
}

// One group of up to four particles from index first (lanes past the count
// repeat the first): normalised ages and, when the mode draws them, the
// fixed factors of each axis: the first three outputs of the generator
// seeded with the particle's seed + offset, as factors in [0, 1).
struct ParticleAxisGroup
{
    ParticleAxisGroup(const ParticleStorage& particles, size_t first, size_t lanes, uint32_t offset, bool withFactors);
    float t[4];
    float r[3][4];
};

// The normalised ages and one random value (ParticleRandom of seed +
// offset) of a group of up to four particles from first, lanes past the
// count repeating the first.
void ParticleAgesAndRandoms(const ParticleStorage& particles, size_t first, size_t lanes, uint32_t offset, float t[4], float r[4]);

// The box (lo, hi) the three curves can displace a particle by over
// lifetime seconds: their integral ranges times the lifetime, or with twice
// their double-integral ranges times its square; a world-space box turned
// into the local simulation space.
void AxisDisplacementBox(const MinMaxCurve* const curves[3], bool twice, float lifetime, bool inWorldSpace, const Matrix4x4f& worldToLocal, Vector3f& lo,
    Vector3f& hi);

// The three curves at the group's ages with the factors r[axis].
void EvaluateAxisCurves(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, const float t[4], const float r[3][4], float out[3][4]);

// The integral (or, twice, the double integral) of a curve over normalised
// age from 0 to t, the random modes interpolated by the factor; the curve
// modes through the segmented form built once, or, for curves with more
// segments than it holds, numerically (trapezoids, 64 a unit of age).
class AxisIntegral
{
public:
    AxisIntegral(const MinMaxCurve& curve, bool twice);
    void Evaluate(const float t[4], const float r[4], float out[4]) const;

private:
    float Numeric(const ParticleAnimationCurve* curve, float t) const;

    const MinMaxCurve& m_Curve;
    bool m_Twice;
    bool m_Segmented;
    SegmentedCubicPair m_Forms;
};
