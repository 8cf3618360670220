/*
 * Turns a keyframe curve into a short list of cubics and evaluates its first or second integral
 * over time. Each cubic runs in time local to its segment's start, highest power first. Build
 * comes first, then either Integrate or DoubleIntegrate, once: both rescale the coefficients in
 * place, so the plain curve is gone afterwards. The evaluators and range finders rely on those
 * scaled coefficients and on the offsets summed up to each segment's start.
 */
#include "Runtime/ParticleSystem/Curves/SegmentedCubic.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include "Runtime/ParticleSystem/Curves/TwoSegmentCubic.h"

namespace
{
    // Slightly past 1, so a time of 1 or just above still falls inside the last segment.
    constexpr float kLastSegmentEnd = 1.01f;
}

bool SegmentedCubic::IsCompatible(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    // Keys at 0.2, 0.5 and 0.8 need 2 segments between them plus a constant one on each side, 4 in
    // all.
    const int segments = (count - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
    return segments <= kMaxSegments;
}

void SegmentedCubic::AppendSegment(const float cubic[4], float endTime)
{
    if (segmentCount >= kMaxSegments)
        return;
    std::memcpy(coefficients[segmentCount], cubic, sizeof(coefficients[0]));
    segmentEndTimes[segmentCount] = endTime;
    ++segmentCount;
}

void SegmentedCubic::Build(const AnimationCurve& curve, float scale)
{
    // Clears the count that AppendSegment relies on, and the offsets.
    std::memset(this, 0, sizeof(*this));
    const int count = curve.GetKeyCount();
    if (count <= 1)
    {
        segmentCount = 1;
        // A curve without keys acts as a constant 1, so the result is scale itself; a single key
        // of value 2 with scale 3 gives 6.
        coefficients[0][3] = count == 0 ? scale : curve.GetKey(0).value * scale;
        segmentEndTimes[0] = kLastSegmentEnd;
        return;
    }
    const Keyframe& first = curve.GetKey(0);
    const Keyframe& last = curve.GetKey(count - 1);
    if (first.time != 0.0f)
    {
        const float constant[4] = { 0.0f, 0.0f, 0.0f, first.value };
        AppendSegment(constant, first.time);
    }
    for (int i = 0; i + 1 < count; ++i)
    {
        float cubic[4];
        CurveSegmentCubic(curve, i, cubic);
        AppendSegment(cubic, curve.GetKey(i + 1).time);
    }
    if (last.time != 1.0f)
    {
        const float constant[4] = { 0.0f, 0.0f, 0.0f, last.value };
        AppendSegment(constant, kLastSegmentEnd);
    }
    // Stretches whichever segment came last, also when the key ends at exactly 1 or later segments
    // were dropped.
    segmentEndTimes[segmentCount - 1] = kLastSegmentEnd;
    const float scales[4] = { scale, scale, scale, scale };
    for (int i = 0; i < segmentCount; ++i)
        ScaleCubic(coefficients[i], scales);
}

// Integrates a copy of each cubic, so it must run while the coefficients are still unscaled. A
// constant 2 lasting until 0.5 gives the next segment the offset 0.5 * 2 = 1.
void SegmentedCubic::ComputeIntegralOffsets()
{
    integralOffsets[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        float integrated[4];
        std::memcpy(integrated, coefficients[i], sizeof(integrated));
        ScaleCubic(integrated, kIntegrateFactors);
        const float dt = segmentEndTimes[i] - SegmentStart(i);
        integralOffsets[i + 1] = integralOffsets[i] + dt * EvaluateCubic(integrated, dt);
    }
}

// Needs the single offsets and coefficients already scaled for double integration. The same
// constant 2 over 0.5 adds 0.5 * 0.5 * 1 = 0.25.
void SegmentedCubic::ComputeDoubleIntegralOffsets()
{
    doubleIntegralOffsets[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float dt = std::max(segmentEndTimes[i] - SegmentStart(i), 0.0f);
        doubleIntegralOffsets[i + 1] = doubleIntegralOffsets[i] + integralOffsets[i] * dt + dt * dt * EvaluateCubic(coefficients[i], dt);
    }
}

void SegmentedCubic::Integrate()
{
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        ScaleCubic(coefficients[i], kIntegrateFactors);
}

void SegmentedCubic::DoubleIntegrate()
{
    // Must precede the scaling, which overwrites the coefficients it reads.
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        ScaleCubic(coefficients[i], kDoubleIntegrateFactors);
    ComputeDoubleIntegralOffsets();
}

// A time exactly on a boundary belongs to the earlier segment; one past every end, or NaN, gets
// the last.
int SegmentedCubic::SegmentAt(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
    {
        if (segmentEndTimes[i] >= t)
            return i;
    }
    return segmentCount - 1;
}

float SegmentedCubic::EvaluateIntegrated(float t) const
{
    const int b = SegmentAt(t);
    const float x = t - SegmentStart(b);
    return integralOffsets[b] + x * EvaluateCubic(coefficients[b], x);
}

template<bool Double>
void SegmentedCubic::EvaluateLanes(const float times[4], float values[4]) const
{
    const int count = std::min<int>(segmentCount, kMaxSegments);
    const __m128 t = _mm_loadu_ps(times);
    __m128 result = _mm_setzero_ps();
    if (count <= 0)
    {
        _mm_storeu_ps(values, result);
        return;
    }
    // NaN lanes do not decide where the walk starts.
    float earliest = std::numeric_limits<float>::infinity();
    // A NaN compares false and is passed over; if all four are NaN, infinity remains and the walk
    // starts at the last segment.
    for (int k = 0; k < 4; ++k)
    {
        if (times[k] < earliest)
            earliest = times[k];
    }
    // All bits set marks a lane still looking for its segment.
    __m128 open = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int i = std::min(SegmentAt(earliest), count - 1); i < count; ++i)
    {
        const float* c = coefficients[i];
        const __m128 x = _mm_sub_ps(t, _mm_set1_ps(SegmentStart(i)));
        __m128 cubic = _mm_add_ps(_mm_set1_ps(c[1]), _mm_mul_ps(x, _mm_set1_ps(c[0])));
        cubic = _mm_add_ps(_mm_set1_ps(c[2]), _mm_mul_ps(x, cubic));
        cubic = _mm_add_ps(_mm_set1_ps(c[3]), _mm_mul_ps(x, cubic));
        __m128 value;
        if constexpr (Double)
            value = _mm_add_ps(_mm_add_ps(_mm_set1_ps(doubleIntegralOffsets[i]), _mm_mul_ps(x, _mm_set1_ps(integralOffsets[i]))), _mm_mul_ps(_mm_mul_ps(x, x), cubic));
        else
            value = _mm_add_ps(_mm_set1_ps(integralOffsets[i]), _mm_mul_ps(x, cubic));
        // The last segment closes every lane still open, NaN times included.
        const __m128 closing = i == count - 1 ? open : _mm_and_ps(open, _mm_cmpge_ps(_mm_set1_ps(segmentEndTimes[i]), t));
        // Takes the new value in lanes closing now and keeps earlier results in the rest.
        result = _mm_or_ps(_mm_and_ps(closing, value), _mm_andnot_ps(closing, result));
        open = _mm_andnot_ps(closing, open);
        if (_mm_movemask_ps(open) == 0)
            break;
    }
    _mm_storeu_ps(values, result);
}

void SegmentedCubic::EvaluateIntegrated(const float times[4], float values[4]) const
{
    EvaluateLanes<false>(times, values);
}

void SegmentedCubic::EvaluateDoubleIntegrated(const float times[4], float values[4]) const
{
    EvaluateLanes<true>(times, values);
}

// The range starts at 0, the integral's value at time 0. Inside a segment the integral can turn
// only where the curve crosses zero, so those roots and the segment ends are enough.
MinMaxRange SegmentedCubic::FindMinMaxIntegrated() const
{
    MinMaxRange range(0.0f, 0.0f);
    for (int i = 0; i < segmentCount; ++i)
    {
        const float start = SegmentStart(i);
        const float end = segmentEndTimes[i];
        ExtendByIntegratedRoots(range, coefficients[i], start, end, [this](float time) { return EvaluateIntegrated(time); });
        ExtendRange(range, EvaluateIntegrated(end));
    }
    return range;
}

MinMaxRange SegmentedCubic::FindMinMaxDoubleIntegrated() const
{
    if (segmentCount < 1)
        return MinMaxRange(0.0f, 0.0f);
    // The range comes from samples, evaluated four at a time.
    return SampleDoubleIntegratedRange([this](const float* times, float* values) { EvaluateDoubleIntegrated(times, values); });
}
