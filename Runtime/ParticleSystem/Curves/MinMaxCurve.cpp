/*
 * Evaluates an animatable number and finds its ranges, from constants, from the keys or from cubic
 * forms built out of them. The multiplier scalar is already worked into the forms, but has to be
 * applied to whatever is read from the keys. Bit 0 of twoSegmentFormsValid chooses between the
 * two, so it must be rebuilt or lowered whenever keys, scalar or mode change. Each object owns its
 * two curves, which are created on first need and live until assignment or destruction.
 */
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/ParticleSystem/Curves/CubicPairs.h"

namespace
{
    // A multiplier above this counts as non-zero when a curve is filled flat.
    constexpr float kFlatThreshold = 1e-6f;

    ParticleAnimationCurve* NewCurve()
    {
        return new (kMemParticles, 16, __FILE__, __LINE__) ParticleAnimationCurve();
    }

    ParticleAnimationCurve* CopyCurve(const ParticleAnimationCurve* curve)
    {
        if (curve == nullptr)
            return nullptr;
        return new (kMemParticles, 16, __FILE__, __LINE__) ParticleAnimationCurve(*curve);
    }

    // The keys hold 1 and not the multiplier itself, because evaluation multiplies by scalar: with
    // scalar 5 a flat 1 reads as 5. A multiplier of nearly 0 gives flat zeros.
    void FillFlat(AnimationCurve& curve, float multiplier)
    {
        const float value = std::fabs(multiplier) > kFlatThreshold ? 1.0f : 0.0f;
        const Keyframe keys[2] = { Keyframe(0.0f, value), Keyframe(1.0f, value) };
        curve.Assign(keys, keys + 2);
    }

    void FillRamp(AnimationCurve& curve)
    {
        // The slopes facing each other are 1, which makes the span a straight line; flat slopes
        // would bend it into an S shape.
        Keyframe keys[2] = { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f) };
        keys[0].outSlope = 1.0f;
        keys[1].inSlope = 1.0f;
        curve.Assign(keys, keys + 2);
    }

    // Fills a pair, integrates both halves and returns the range that covers them. Outside random
    // between curves the min half equals the max half, so the result is the max curve's own range.
    // The curve's stored forms stay as they are, since the pair is a local copy.
    template<class Pair, class Form>
    MinMaxRange PairRange(const MinMaxCurve& curve, void (Pair::*integrate)(), MinMaxRange (Form::*find)() const)
    {
        Pair pair;
        if constexpr (std::is_same_v<Pair, TwoSegmentCubicPair>)
            pair.Assign(curve);
        else
            pair.Build(curve);
        (pair.*integrate)();
        const MinMaxRange max = (pair.max.*find)();
        const MinMaxRange min = (pair.min.*find)();
        return MinMaxRange(std::min(max.first, min.first), std::max(max.second, min.second));
    }

    // The curve modes' range of an integrated form: the two-segment forms
    // when they are valid, else the segmented forms built for the purpose.
    template<void (TwoSegmentCubicPair::*TwoIntegrate)(), MinMaxRange (TwoSegmentCubic::*TwoFind)() const,
        void (SegmentedCubicPair::*SegmentedIntegrate)(), MinMaxRange (SegmentedCubic::*SegmentedFind)() const>
    MinMaxRange FindIntegratedCurveRange(const MinMaxCurve& curve)
    {
        if (curve.TwoSegmentFormsValid())
            return PairRange(curve, TwoIntegrate, TwoFind);
        return PairRange(curve, SegmentedIntegrate, SegmentedFind);
    }
}

void SetDefaultStoredCurve(AnimationCurve& curve)
{
    // An empty key range removes all keys.
    curve.Assign(nullptr, nullptr);
    curve.SetPreInfinity(kCurveWrapClamp);
    curve.SetPostInfinity(kCurveWrapClamp);
    curve.SetRotationOrder(4);
}

MinMaxCurve::MinMaxCurve()
    : minMaxState(ModeConstant), twoSegmentFormsValid(0), minScalar(1.0f), scalar(1.0f), minCurve(nullptr), maxCurve(nullptr)
{
    // Reset tests both curve pointers, so they have to be null before it runs.
    Reset(ModeConstant, 1.0f);
}

MinMaxCurve::MinMaxCurve(const MinMaxCurve& other)
    : minMaxState(other.minMaxState)
    , twoSegmentFormsValid(other.twoSegmentFormsValid)
    , minScalar(other.minScalar)
    , scalar(other.scalar)
    , minCurve(CopyCurve(other.minCurve))
    , maxCurve(CopyCurve(other.maxCurve))
{
}

MinMaxCurve& MinMaxCurve::operator=(const MinMaxCurve& other)
{
    // Without this test a self-assignment would delete the curves and then copy from the freed
    // memory.
    if (this == &other)
        return *this;
    DeleteWithLabel(minCurve, kMemParticles);
    DeleteWithLabel(maxCurve, kMemParticles);
    minMaxState = other.minMaxState;
    twoSegmentFormsValid = other.twoSegmentFormsValid;
    minScalar = other.minScalar;
    scalar = other.scalar;
    minCurve = CopyCurve(other.minCurve);
    maxCurve = CopyCurve(other.maxCurve);
    return *this;
}

MinMaxCurve::~MinMaxCurve()
{
    DeleteWithLabel(minCurve, kMemParticles);
    DeleteWithLabel(maxCurve, kMemParticles);
}

ParticleAnimationCurve& MinMaxCurve::GetOrCreateMaxCurve()
{
    // A new curve starts flat. The returned reference stays owned by this object and ends with it
    // or with the next assignment to it.
    if (maxCurve == nullptr)
    {
        maxCurve = NewCurve();
        FillFlat(*maxCurve, scalar);
    }
    return *maxCurve;
}

ParticleAnimationCurve& MinMaxCurve::GetOrCreateMinCurve()
{
    if (minCurve == nullptr)
    {
        minCurve = NewCurve();
        FillFlat(*minCurve, minScalar);
    }
    return *minCurve;
}

void MinMaxCurve::Reset(uint16_t mode, float value)
{
    // The order matters: mode and constants come first because the fills and the form building
    // read them, and the flag goes down before the keys change. Curves that already exist become
    // flat, then the ones the mode uses are overwritten with the ramp. After Reset(ModeConstant,
    // 5) an existing curve is flat 1 and the flag stays down.
    minMaxState = mode;
    twoSegmentFormsValid &= ~1u;
    minScalar = scalar = value;
    if (minCurve != nullptr)
        FillFlat(*minCurve, minScalar);
    if (maxCurve != nullptr)
        FillFlat(*maxCurve, scalar);
    if (UsesMaxCurve())
        FillRamp(GetOrCreateMaxCurve());
    if (UsesMinCurve())
        FillRamp(GetOrCreateMinCurve());
    if (BuildTwoSegmentForms())
        twoSegmentFormsValid |= 1;
}

// Returns true only if every curve in use fits the form; the constant modes have none and return
// false. Both curves are built with scalar, never minScalar. If max fails, min is not built at all
// and keeps its earlier form, so the forms may be read only after a true result.
bool MinMaxCurve::BuildTwoSegmentForms()
{
    if (!UsesMaxCurve())
        return false;
    ParticleAnimationCurve& max = GetOrCreateMaxCurve();
    const bool maxBuilt = max.twoSegment.Build(max, scalar);
    if (!UsesMinCurve())
        return maxBuilt;
    ParticleAnimationCurve& min = GetOrCreateMinCurve();
    return maxBuilt && min.twoSegment.Build(min, scalar);
}

// A constant mode, or a curve not yet created, is no obstacle: only an existing curve in use can
// make the answer false.
bool MinMaxCurve::CanUseSegmentedForms() const
{
    if (!UsesMaxCurve())
        return true;
    if (maxCurve != nullptr && !SegmentedCubic::IsCompatible(*maxCurve))
        return false;
    return !UsesMinCurve() || minCurve == nullptr || SegmentedCubic::IsCompatible(*minCurve);
}

float MinMaxCurve::Evaluate(float t, float r)
{
    switch (minMaxState)
    {
    case ModeConstant:
        return scalar;
    case ModeRandomBetweenConstants:
        // r = 0 gives minScalar and r = 1 gives scalar; with 2 and 4, r = 0.5 gives 3.
        return minScalar + r * (scalar - minScalar);
    default:
        break;
    }
    // A missing curve is created here, which is why evaluation is not const.
    ParticleAnimationCurve& max = GetOrCreateMaxCurve();
    const bool forms = TwoSegmentFormsValid();
    // The form already contains the multiplier, so multiplying it again would apply scalar twice.
    const float maxValue = forms ? max.twoSegment.Evaluate(t) : max.Evaluate(t) * scalar;
    if (!UsesMinCurve())
        return maxValue;
    ParticleAnimationCurve& min = GetOrCreateMinCurve();
    const float minValue = forms ? min.twoSegment.Evaluate(t) : min.Evaluate(t) * scalar;
    return minValue + r * (maxValue - minValue);
}

// Each branch repeats the arithmetic of Evaluate, so that a lane equals the single call exactly. A
// change to one has to be made in the other.
void MinMaxCurve::Evaluate4(const float t[4], const float r[4], float out[4])
{
    if (minMaxState == ModeConstant)
    {
        for (int k = 0; k < 4; ++k)
            out[k] = scalar;
        return;
    }
    if (minMaxState == ModeRandomBetweenConstants)
    {
        for (int k = 0; k < 4; ++k)
            out[k] = minScalar + r[k] * (scalar - minScalar);
        return;
    }
    // Read once and used for both curves, so min and max come from the same kind of source.
    const bool forms = TwoSegmentFormsValid();
    // One curve's four values: its two-segment form, else the key search.
    auto curveAt = [&](ParticleAnimationCurve& curve, float values[4]) {
        if (forms)
            curve.twoSegment.Evaluate4(t, values);
        else
            for (int k = 0; k < 4; ++k)
                values[k] = curve.Evaluate(t[k]) * scalar;
    };
    float maxValues[4];
    curveAt(GetOrCreateMaxCurve(), maxValues);
    if (!UsesMinCurve())
    {
        for (int k = 0; k < 4; ++k)
            out[k] = maxValues[k];
        return;
    }
    float minValues[4];
    curveAt(GetOrCreateMinCurve(), minValues);
    for (int k = 0; k < 4; ++k)
        out[k] = minValues[k] + r[k] * (maxValues[k] - minValues[k]);
}

MinMaxRange MinMaxCurve::FindMinMax() const
{
    // The range of a constant includes 0: 3 gives (0, 3) and −2 gives (−2, 0).
    if (minMaxState == ModeConstant)
        return MinMaxRange(std::min(0.0f, scalar), std::max(0.0f, scalar));
    if (minMaxState == ModeRandomBetweenConstants)
        return MinMaxRange(std::min(minScalar, scalar), std::max(minScalar, scalar));
    // Starts inside out so that the first curve value sets both ends; the min curve then only
    // widens the range.
    MinMaxRange range(AnimationCurve::kInfinity, -AnimationCurve::kInfinity);
    if (maxCurve != nullptr)
        FindCurveRange(range, *maxCurve);
    if (UsesMinCurve() && minCurve != nullptr)
        FindCurveRange(range, *minCurve);
    // A negative multiplier swaps the ends: keep min ≤ max.
    const float a = range.first * scalar;
    const float b = range.second * scalar;
    // For the ramp times −4, a is 0 and b is −4, and the result is (−4, 0).
    return MinMaxRange(std::min(a, b), std::max(a, b));
}

MinMaxRange MinMaxCurve::FindMinMaxIntegrated() const
{
    // The integral of a constant c is c·t, which runs from 0 to c over 0..1: the very range
    // FindMinMax gives.
    if (!UsesMaxCurve())
        return FindMinMax();
    return FindIntegratedCurveRange<&TwoSegmentCubicPair::Integrate, &TwoSegmentCubic::FindMinMaxIntegrated, &SegmentedCubicPair::Integrate,
        &SegmentedCubic::FindMinMaxIntegrated>(*this);
}

MinMaxRange MinMaxCurve::FindMinMaxDoubleIntegrated() const
{
    // A constant integrated twice is c·t²/2, which ends at c/2: 3 gives (0, 1.5).
    if (minMaxState == ModeConstant)
        return MinMaxRange(std::min(0.0f, scalar / 2.0f), std::max(0.0f, scalar / 2.0f));
    if (minMaxState == ModeRandomBetweenConstants)
        return MinMaxRange(std::min(minScalar, scalar) / 2.0f, std::max(minScalar, scalar) / 2.0f);
    return FindIntegratedCurveRange<&TwoSegmentCubicPair::DoubleIntegrate, &TwoSegmentCubic::FindMinMaxDoubleIntegrated,
        &SegmentedCubicPair::DoubleIntegrate, &SegmentedCubic::FindMinMaxDoubleIntegrated>(*this);
}
