#pragma once
// MinMaxCurve: an animatable number of the particle system. It is a
// constant, a random value between two constants, a curve times a
// multiplier, or a random value between two curves times the multiplier.
// Curves are made only for the modes that use them ("Particles" memory) and
// stay allocated when the mode changes.
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/ParticleAnimationCurve.h"

class MinMaxCurve
{
public:
    enum Mode : uint16_t
    {
        ModeConstant = 0,
        ModeCurve = 1,
        ModeRandomBetweenCurves = 2,
        ModeRandomBetweenConstants = 3
    };

    // Constant 1.
    MinMaxCurve();
    MinMaxCurve(const MinMaxCurve& other);
    MinMaxCurve& operator=(const MinMaxCurve& other);
    ~MinMaxCurve();

    // Mode and both constants; the curve modes get the ramp 0 → 1.
    void Reset(uint16_t mode, float value);
    ParticleAnimationCurve& GetOrCreateMaxCurve();
    ParticleAnimationCurve& GetOrCreateMinCurve();
    // Null until a mode needed it.
    const ParticleAnimationCurve* GetMaxCurve() const { return maxCurve; }
    const ParticleAnimationCurve* GetMinCurve() const { return minCurve; }

    // Rebuilds the two-segment forms of the curves in use; callers store the
    // result in bit 0 of twoSegmentFormsValid.
    bool BuildTwoSegmentForms();
    bool CanUseSegmentedForms() const;
    bool TwoSegmentFormsValid() const { return (twoSegmentFormsValid & 1) != 0; }

    // The value at normalized time t with the random value r in [0, 1].
    float Evaluate(float t, float r);
    // Evaluate for four lanes, the mode chosen once for all four.
    void Evaluate4(const float t[4], const float r[4], float out[4]);

    // (min, max) over normalized time 0..1 of the value, its integral and its
    // double integral.
    MinMaxRange FindMinMax() const;
    MinMaxRange FindMinMaxIntegrated() const;
    MinMaxRange FindMinMaxDoubleIntegrated() const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    // "MinMaxCurve" version 2: minMaxState, scalar, minScalar, maxCurve,
    // minCurve. Reads rebuild the two-segment forms and their flag.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint16_t minMaxState;
    uint8_t twoSegmentFormsValid;
    float minScalar;
    float scalar;

    // The curve modes use the max curve; random between curves the min too.
    bool UsesMaxCurve() const { return minMaxState == ModeCurve || minMaxState == ModeRandomBetweenCurves; }
    bool UsesMinCurve() const { return minMaxState == ModeRandomBetweenCurves; }

private:
    template<class TransferFunction>
    void TransferCurve(TransferFunction& transfer, bool used, ParticleAnimationCurve& (MinMaxCurve::*curve)(), const char* name);
    template<class TransferFunction>
    void TransferOldConstants(TransferFunction& transfer);

    ParticleAnimationCurve* minCurve;
    ParticleAnimationCurve* maxCurve;
};

// A curve as stored when the mode does not use it: no keys, clamped, the
// default rotation order.
void SetDefaultStoredCurve(AnimationCurve& curve);
