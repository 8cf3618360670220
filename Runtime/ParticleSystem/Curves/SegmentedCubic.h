#pragma once
// The segmented form of a curve: up to eight cubic segments ending at the
// given times, for curves with no valid two-segment form. Used only
// integrated or double-integrated, through the offsets accumulated at each
// segment's start.
#include <cstdint>
#include "Runtime/ParticleSystem/Curves/SolveCubic.h"

struct SegmentedCubic
{
    enum { kMaxSegments = 8 };

    float coefficients[kMaxSegments][4];
    float integralOffsets[kMaxSegments];
    float doubleIntegralOffsets[kMaxSegments];
    float segmentEndTimes[kMaxSegments];
    int32_t segmentCount;

    // At most eight segments: the keys' segments plus a constant one before
    // a first key after 0 and after a last key before 1.
    static bool IsCompatible(const AnimationCurve& curve);
    // An incompatible curve keeps its first eight segments.
    void Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    void ComputeIntegralOffsets();
    void ComputeDoubleIntegralOffsets();

    // Four times at once, in four lanes: the walk starts at the first
    // segment any lane needs and ends once every lane found its segment; a
    // time beyond every end (a padding lane) takes the last segment.
    void EvaluateIntegrated(const float times[4], float values[4]) const;
    void EvaluateDoubleIntegrated(const float times[4], float values[4]) const;
    float EvaluateIntegrated(float t) const;

    MinMaxRange FindMinMaxIntegrated() const;
    MinMaxRange FindMinMaxDoubleIntegrated() const;

private:
    template<bool Double>
    void EvaluateLanes(const float times[4], float values[4]) const;
    int SegmentAt(float t) const;
    float SegmentStart(int index) const { return index == 0 ? 0.0f : segmentEndTimes[index - 1]; }
    void AppendSegment(const float cubic[4], float endTime);
};
