#pragma once
// float4: the animator runtime's four-lane float vector, a GCC vector over
// SSE2 registers (16-byte aligned). The built-in operators work lane by lane
// and a scalar operand stands for all four lanes; lanes are read with [0] to
// [3] (x, y, z, w). Comparisons give an int4 of all-ones or zero lanes.
//
// Quaternions are float4 (x, y, z, w), w the scalar part. Products are
// Hamilton products; rotating v is v + 2 (q.w (q.xyz × v) + q.xyz × (q.xyz ×
// v)); normalizing multiplies all four lanes by the reciprocal square root of
// the four-lane dot product. Rotation blending is normalized linear
// interpolation with hemisphere correction: a rotation added to or blended
// with another is negated first when the sign bit of their four-lane dot
// product is set.
#include <cstdint>
#include <xmmintrin.h>

namespace motus
{
typedef float float4 __attribute__((vector_size(16)));
typedef int32_t int4 __attribute__((vector_size(16)));

// The lanes of v in the order given (0 x to 3 w).
template<int X, int Y, int Z, int W>
inline float4 Swizzle(float4 v)
{
    return __builtin_shufflevector(v, v, X, Y, Z, W);
}

// Lanes of b where the mask lane is set, else lanes of a.
inline float4 Select(float4 a, float4 b, int4 mask)
{
    return mask ? b : a;
}

// The four-lane dot product in every lane, summed as (x + z) + (y + w).
inline float4 Dot4(float4 a, float4 b)
{
    float4 p = a * b;
    p = p + Swizzle<2, 3, 0, 1>(p);
    return p + Swizzle<1, 0, 3, 2>(p);
}

inline float Dot(float4 a, float4 b)
{
    return Dot4(a, b)[0];
}

// The hardware estimate refined by two Newton-Raphson steps; a zero lane
// keeps the unrefined estimate (infinity), which a step would turn to NaN.
inline float4 Rsqrt(float4 x)
{
    const float4 estimate = _mm_rsqrt_ps(x);
    float4 y = estimate;
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return Select(y, estimate, x == 0.0f);
}

// x, y, z of a × b; the w lane is 0.
inline float4 Cross(float4 a, float4 b)
{
    return Swizzle<1, 2, 0, 3>(a) * Swizzle<2, 0, 1, 3>(b) - Swizzle<2, 0, 1, 3>(a) * Swizzle<1, 2, 0, 3>(b);
}

inline float4 QuatIdentity()
{
    return float4{ 0.0f, 0.0f, 0.0f, 1.0f };
}

inline float4 QuatConjugate(float4 q)
{
    return q * float4{ -1.0f, -1.0f, -1.0f, 1.0f };
}

// Hamilton product a × b (b applied first).
inline float4 QuatMul(float4 a, float4 b)
{
    const float4 negateW = { 1.0f, 1.0f, 1.0f, -1.0f };
    const float4 aw = Swizzle<3, 3, 3, 3>(a);
    return aw * b
        + Swizzle<0, 1, 2, 0>(a) * Swizzle<3, 3, 3, 0>(b) * negateW
        + Swizzle<1, 2, 0, 1>(a) * Swizzle<2, 0, 1, 1>(b) * negateW
        - Swizzle<2, 0, 1, 2>(a) * Swizzle<1, 2, 0, 2>(b);
}

// A zero quaternion (four-lane dot 0), which has no direction, gives the
// identity rather than NaN lanes.
inline float4 QuatNormalize(float4 q)
{
    const float4 lengthSquared = Dot4(q, q);
    return Select(q * Rsqrt(lengthSquared), QuatIdentity(), lengthSquared == 0.0f);
}

// q negated when the sign bit of its dot product with reference is set, so
// that a sum or blend of the two stays in one hemisphere.
inline float4 QuatAlign(float4 reference, float4 q)
{
    const int4 sign = reinterpret_cast<int4>(Dot4(reference, q)) & int32_t(0x80000000u);
    return reinterpret_cast<float4>(reinterpret_cast<int4>(q) ^ sign);
}

// The rotation scaled by a weight: its vector part times w, renormalized.
inline float4 QuatWeight(float4 q, float w)
{
    return QuatNormalize(q * float4{ w, w, w, 1.0f });
}

// v rotated by the unit quaternion q; the w lane of v passes through.
inline float4 QuatRotate(float4 q, float4 v)
{
    const float4 c = Cross(q, v);
    return v + 2.0f * (Swizzle<3, 3, 3, 3>(q) * c + Cross(q, c));
}
}
