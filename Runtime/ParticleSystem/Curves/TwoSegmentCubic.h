#pragma once
// The two-segment form of a curve of at most three keys spanning 0..1, with
// the multiplier baked in: evaluating it costs one branch and one Horner
// step, with no key search. Integrated forms let the force and velocity
// steps move particles in closed form.
#include <xmmintrin.h>
#include "Runtime/ParticleSystem/Curves/SolveCubic.h"

struct TwoSegmentCubic
{
    float segment0[4];       // t ≤ splitTime, evaluated at t
    float segment1[4];       // t > splitTime, evaluated at t − splitTime
    float splitTime;
    float integralAtSplit;   // written by DoubleIntegrate only

    static bool IsCompatible(const AnimationCurve& curve);
    // False (the form untouched) for an incompatible curve.
    bool Build(const AnimationCurve& curve, float scale);
    // Afterwards x·P(x) is each segment's integral from its start.
    void Integrate();
    // Afterwards x²·P(x) is each segment's double integral from its start.
    void DoubleIntegrate();

    float Evaluate(float t) const;
    // Evaluate for four times in four lanes, each lane selecting its
    // segment's coefficients; the same steps as Evaluate, so the same bits.
    void Evaluate4(const float t[4], float out[4]) const
    {
        const __m128 times = _mm_loadu_ps(t);
        const __m128 second = _mm_cmpgt_ps(times, _mm_set1_ps(splitTime));
        const __m128 x = _mm_sub_ps(times, _mm_and_ps(second, _mm_set1_ps(splitTime)));
        __m128 c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = _mm_or_ps(_mm_and_ps(second, _mm_set1_ps(segment1[i])), _mm_andnot_ps(second, _mm_set1_ps(segment0[i])));
        const __m128 value = _mm_add_ps(c[3], _mm_mul_ps(x, _mm_add_ps(c[2], _mm_mul_ps(x, _mm_add_ps(c[1], _mm_mul_ps(x, c[0]))))));
        _mm_storeu_ps(out, value);
    }
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;

    // (min, max) over 0..1 of an integrated or double-integrated form.
    MinMaxRange FindMinMaxIntegrated() const;
    MinMaxRange FindMinMaxDoubleIntegrated() const;
};

// Multiplies each coefficient by its factor.
void ScaleCubic(float cubic[4], const float factors[4]);

extern const float kIntegrateFactors[4];
extern const float kDoubleIntegrateFactors[4];

// The range of an integrated cubic over [start, end), whose times are
// start + x: widened by value(time) at the derivative's accepted roots.
template<class Value>
void ExtendByIntegratedRoots(MinMaxRange& range, const float cubic[4], float start, float end, Value value)
{
    float roots[3];
    const int count = SolveCubic(4.0f * cubic[0], 3.0f * cubic[1], 2.0f * cubic[2], cubic[3], roots);
    for (int i = 0; i < count; ++i)
    {
        const float time = start + roots[i];
        if (start <= time && time < end)
            ExtendRange(range, value(time));
    }
}

// The double-integrated value sampled at 0.05, 0.10, … 1.00, four lanes at
// a time, widening (0, 0).
template<class Value>
MinMaxRange SampleDoubleIntegratedRange(Value values)
{
    MinMaxRange range(0.0f, 0.0f);
    float times[4] = { 0.05f, 0.10f, 0.15f, 0.20f };
    for (int step = 0; step < 5; ++step)
    {
        float lanes[4];
        values(times, lanes);
        ExtendRange(range, lanes);
        for (float& t : times)
            t += 0.2f;
    }
    return range;
}
