/*
 * Finds real roots of cubics and quadratics in closed form, and uses the roots of a derivative to
 * bound an animation curve. SolveCubic takes one root in double, divides it out and hands the
 * remaining quadratic to the float solver. FindCurveRange walks the segments, fetches the
 * coefficients of each and widens the caller's range by the values at its turning points and its
 * end. Ranges are only widened, so what they hold on entry counts towards the result.
 */
#include "Runtime/ParticleSystem/Curves/SolveCubic.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float kCubicThreshold = 1e-4f;
    constexpr float kNearZero = 1e-5f;
    // The float values of 2π and 4π, widened.
    constexpr double kTwoPi = 6.2831854820251465;
    constexpr double kFourPi = 12.566370964050293;

    int SolveQuadratic(float b, float c, float d, float* roots)
    {
        if (std::fabs(b) < kNearZero)
        {
            // With b and c both near zero only a constant is left, and no root is reported
            // whatever d is.
            if (std::fabs(c) <= kNearZero)
                return 0;
            roots[0] = -d / c;
            return 1;
        }
        const float disc = c * c - 4.0f * b * d;
        if (disc < 0.0f)
            return 0;
        const float k = 0.5f / b;
        const float root = std::sqrt(disc);
        roots[0] = k * (root - c);
        roots[1] = k * (-root - c);
        return 2;
    }

    double LargestCubicRoot(double a, double b, double c, double d)
    {
        const double B = b / a;
        const double C = c / a;
        const double D = d / a;
        // Substituting x = y − p removes the squared term and leaves y³ + 3P·y + 2Q = 0, so p is
        // subtracted from each result to get back to x.
        const double p = B / 3.0;
        const double P = C / 3.0 - p * p;
        const double Q = p * p * p - p * C / 2.0 + D / 2.0;
        const double disc = P * P * P + Q * Q;
        if (disc > 0.0)
        {
            const double s = std::sqrt(disc) - Q;
            // pow gives NaN for a negative base with a fractional exponent, so the cube root is
            // taken of |s| and the sign put back.
            const double l = std::copysign(std::pow(std::fabs(s), 1.0 / 3.0), s);
            return l - P / l - p;
        }
        const double r = std::sqrt(-(P * P * P));
        const double theta = std::acos(-Q / r);
        const double m = std::pow(r, 1.0 / 3.0);
        const double k = m - P / m;
        // For x³ − 6x² + 11x − 6, p = −2, P = −1/3, Q = 0, theta = π/2 and k ≈ 1.155, so r0 =
        // 1.155 · 0.866 + 2 = 3.
        const double r0 = k * std::cos(theta / 3.0) - p;
        const double r1 = k * std::cos((theta + kTwoPi) / 3.0) - p;
        const double r2 = k * std::cos((theta + kFourPi) / 3.0) - p;
        return std::max(r0, std::max(r1, r2));
    }
}

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(static_cast<double>(a)) < static_cast<double>(kCubicThreshold))
        return SolveQuadratic(b, c, d, roots);
    const float root = static_cast<float>(LargestCubicRoot(a, b, c, d));
    roots[0] = root;
    const double r = root;
    const float qa = a;
    // What is left after dividing by (x − r). Taking r = 3 out of x³ − 6x² + 11x − 6 leaves 1, −3
    // and 2, whose roots 2 and 1 follow the first.
    const float qb = static_cast<float>(r * a + b);
    const float qc = static_cast<float>(r * b + c + r * r * a);
    return 1 + SolveQuadratic(qa, qb, qc, roots + 1);
}

void ExtendRange(MinMaxRange& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

void ExtendRange(MinMaxRange& range, const float values[4])
{
    for (int i = 0; i < 4; ++i)
        ExtendRange(range, values[i]);
}

void CurveSegmentCubic(const AnimationCurve& curve, int index, float cubic[4])
{
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, index, index + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        cubic[i] = cache.coeff[i];
}

void FindCurveRange(MinMaxRange& range, const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    ExtendRange(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        float cubic[4];
        CurveSegmentCubic(curve, i, cubic);
        const float t0 = curve.GetKey(i).time;
        const float t1 = curve.GetKey(i + 1).time;
        // Roots of the derivative 3a·x² + 2b·x + c.
        const float qa = 3.0f * cubic[0];
        const float qb = 2.0f * cubic[1];
        float roots[2];
        int rootCount = 0;
        if (std::fabs(qa) < kNearZero)
        {
            if (std::fabs(qb) > kNearZero)
                roots[rootCount++] = -cubic[2] / qb;
        }
        else
        {
            const float disc = qb * qb - 4.0f * qa * cubic[2];
            if (disc >= 0.0f)
            {
                const float root = std::sqrt(disc);
                roots[rootCount++] = (root - qb) * 0.5f / qa;
                roots[rootCount++] = (-root - qb) * 0.5f / qa;
            }
        }
        for (int r = 0; r < rootCount; ++r)
        {
            if (roots[r] >= 0.0f && t0 + roots[r] < t1)
                ExtendRange(range, EvaluateCubic(cubic, roots[r]));
        }
        // Starts are not evaluated separately: key 0 is added above, and each end doubles as the
        // next start.
        ExtendRange(range, EvaluateCubic(cubic, t1 - t0));
    }
}
