#pragma once
// Real roots of a·x³ + b·x² + c·x + d and the range helpers of the curve
// bounds. The cubic step runs in double, the quadratic and linear steps in
// float, with fixed thresholds so that near-zero coefficients never divide.
#include <utility>
#include "Runtime/Core/Math/AnimationCurve.h"

typedef std::pair<float, float> MinMaxRange;

// Writes 0 to 3 roots into roots and returns their count. A true cubic gives
// its largest real root first, then the roots of the deflated quadratic.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

// The range widened by the smallest and the largest of four values.
void ExtendRange(MinMaxRange& range, const float values[4]);
void ExtendRange(MinMaxRange& range, float value);

// The range widened by the values the curve takes between its first and
// last key (its wrap modes play no part).
void FindCurveRange(MinMaxRange& range, const AnimationCurve& curve);

// The Hermite cubic (a, b, c, d) of the curve's segment from key index to
// key index + 1, x measured from the first key's time.
void CurveSegmentCubic(const AnimationCurve& curve, int index, float cubic[4]);

// d + x·(c + x·(b + x·a)).
inline float EvaluateCubic(const float cubic[4], float x)
{
    return cubic[3] + x * (cubic[2] + x * (cubic[1] + x * cubic[0]));
}
