#pragma once
// The shape kernels' fast functions. Their polynomials define the placed
// values (two systems of one seed place identically on every machine), so
// the kernels use them instead of the library's sine, cosine, cube root and
// arc tangent.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3.h"

// Turns of a full circle per radian.
constexpr float kShapeTurnsPerRadian = 0.15915494f;
constexpr float kShapeTwoPi = 6.2831853f;

// The integer nearest to x (halves away from zero), without a library call;
// beyond 2^23 every float is an integer already.
inline float ShapeNearestInteger(float x)
{
    return std::fabs(x) < 8388608.0f ? float(int32_t(x + std::copysign(0.5f, x))) : x;
}

// floor(x) for |x| < 2^31, without a library call.
inline int32_t ShapeFloorToInt(float x)
{
    const int32_t n = int32_t(x);
    return float(n) > x ? n - 1 : n;
}

// cos(2π x) for x in turns.
inline float ShapeCosTurns(float x)
{
    const float y = x - ShapeNearestInteger(x);
    const float c = 0.25f - std::fabs(y);
    const float c2 = c * c;
    return c * (6.2831850f + c2 * (-41.341660f + c2 * (81.601822f + c2 * (-76.568619f + c2 * 39.657032f))));
}

// sin(2π x) for x in turns.
inline float ShapeSinTurns(float x)
{
    return ShapeCosTurns(x - 0.25f);
}

// The cube root of x in [0.005, 1]: a log2 estimate from the exponent and
// mantissa, divided by three, raised back by a quadratic in the fraction.
inline float ShapeCubeRoot(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const float e = float(int32_t((bits >> 23) & 0xFFu) - 127);
    const float m = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F800000u) - 1.0f;
    const float l = e + 1.4379071f * m + m * m * (0.19438113f * m - 0.63228822f);
    const float y = std::max(l * 0.33333334f, -127.0f);
    const int32_t n = ShapeFloorToInt(y);
    const float f = y - float(n);
    // 2^n from its exponent field; the inputs keep n far from the ends.
    const float power = std::bit_cast<float>(uint32_t(std::clamp(n + 127, 1, 254)) << 23);
    return (1.0f + 0.68227011f * f + 0.31772992f * f * f) * power;
}

inline float ShapeAtanUnit(float q)
{
    const float q2 = q * q;
    return q *
        (0.99999946f +
            q2 * (-0.33326459f + q2 * (0.19881524f + q2 * (-0.13487266f + q2 * (0.083871357f + q2 * (-0.037013143f + q2 * 0.0078625083f))))));
}

// atan2 with the signs of zeros: a −0 second argument selects π − A.
inline float ShapeAtan2(float y, float x)
{
    const float q = y == 0.0f ? 0.0f : std::fabs(y / x);
    const float a = q <= 1.0f ? ShapeAtanUnit(q) : 1.5707964f - ShapeAtanUnit(1.0f / q);
    const float angle = std::signbit(x) ? 3.14159265f - a : a;
    return std::copysign(angle, y);
}

// The uniform value of one raw draw, in [0, 1).
inline float ShapeUniform(uint32_t w)
{
    return float(w & 0x7FFFFFu) * 1.1920930e-07f;
}

// One draw of the four lanes: the raw words and their uniform values.
struct ShapeDraws
{
    float u[4];
    uint32_t w[4];
};

inline ShapeDraws DrawShapeLanes(Rand4& random)
{
    ShapeDraws d;
    random.Get(d.w);
    for (int l = 0; l < 4; ++l)
        d.u[l] = ShapeUniform(d.w[l]);
    return d;
}

// a × u + b × (1 − u): u = 0 gives b.
inline float ShapeRange(float a, float b, float u)
{
    return a * u + b * (1.0f - u);
}

// The corner weights of the point c along a triangle's sides, c in [0, 3):
// 0 to 1 runs from corner 0 to corner 1, then on to corner 2 and back to 0.
inline void MeshEdgeWeights(float c, float (&w)[3])
{
    const auto clamp01 = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    w[0] = clamp01(c - 2.0f) + clamp01(1.0f - c);
    w[1] = clamp01(c) - clamp01(c - 1.0f);
    w[2] = clamp01(c - 1.0f) - clamp01(c - 2.0f);
}

inline Vector3f MultiplyPerAxis(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
