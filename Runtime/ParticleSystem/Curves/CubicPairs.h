#pragma once
// The forms of a MinMaxCurve's max and min curves, copied or built once per
// update batch so the kernels read plain coefficient arrays.
#include "Runtime/ParticleSystem/Curves/SegmentedCubic.h"
#include "Runtime/ParticleSystem/Curves/TwoSegmentCubic.h"

class MinMaxCurve;

struct TwoSegmentCubicPair
{
    TwoSegmentCubic max;
    TwoSegmentCubic min;

    // The max curve's form, and the min curve's in mode 2 (else max again).
    void Assign(const MinMaxCurve& curve);
    void Integrate();
    void DoubleIntegrate();
};

struct SegmentedCubicPair
{
    SegmentedCubic max;
    SegmentedCubic min;

    // Both with the scale scalar; min is a copy of max but in mode 2.
    void Build(const MinMaxCurve& curve);
    void Integrate();
    void DoubleIntegrate();
};
