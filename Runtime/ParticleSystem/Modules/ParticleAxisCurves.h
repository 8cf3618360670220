#pragma once
// What the modules with one curve per axis (velocity, force) share: the
// three random factors a particle keeps for its life, the rule that the
// mode of x is the mode of all three, and the four-lane evaluation of the
// three curves for one group of particles.
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/CubicPairs.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

class ParticleStorage;

// The first three outputs of the generator seeded with seed + offset, each
// as a factor in [0, 1).
void ParticleRandomFactors3(uint32_t seed, uint32_t offset, float factors[3]);

// Stored curves in different modes take the mode of x (one warning per
// process naming the module).
void AlignAxisModes(const char* moduleName, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z);

// Constants, or curves with their two-segment forms: what the closed-form
// (procedural) path can follow.
inline bool IsClosedFormCurve(const MinMaxCurve& curve)
{
    return !curve.UsesMaxCurve() || curve.TwoSegmentFormsValid();
}

// One group of up to four particles from index first (lanes past the count
// repeat the first): normalised ages and the fixed factors of each axis.
struct ParticleAxisGroup
{
    ParticleAxisGroup(const ParticleStorage& particles, size_t first, size_t lanes, uint32_t offset);
    float t[4];
    float r[3][4];
};

// The three curves at the group's ages with the factors r[axis].
void EvaluateAxisCurves(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z, const float t[4], const float r[3][4], float out[3][4]);

// The integral (or, twice, the double integral) of a curve over normalised
// age from 0 to t, the random modes interpolated by the factor; the curve
// modes through the segmented form built once.
class AxisIntegral
{
public:
    AxisIntegral(const MinMaxCurve& curve, bool twice);
    void Evaluate(const float t[4], const float r[4], float out[4]) const;

private:
    const MinMaxCurve& m_Curve;
    bool m_Twice;
    SegmentedCubicPair m_Forms;
};
