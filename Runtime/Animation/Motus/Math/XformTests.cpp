#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Animation/Motus/Math/Float4TestSupport.h"
#include "Runtime/Animation/Motus/Math/Xform.h"

namespace
{
using motus::float4;
using motus::xform;
using Float4TestSupport::ExpectNear4;

// The point t + rotate(q, s ⊙ p), spelled out without the composition.
float4 ApplyXform(const xform& x, float4 p)
{
    return x.t + motus::QuatRotate(x.q, x.s * p);
}

float4 AxisAngle(float x, float y, float z, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return float4{ x * s, y * s, z * s, std::cos(radians * 0.5f) };
}
}

// Two refinement steps bring the hardware estimate (about 12 bits) to full
// single precision; a zero lane is infinity, not NaN.
TEST(MotusFloat4, ReciprocalSquareRootIsRefinedAndZeroStaysInfinite)
{
    const float4 x = { 1e-6f, 0.3f, 2.0f, 7e5f };
    const float4 r = motus::Rsqrt(x);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(1.0f, r[lane] * std::sqrt(x[lane]), 1e-6f) << "lane " << lane;
    const float4 zero = motus::Rsqrt(float4{ 0.0f, 4.0f, 0.0f, 1.0f });
    EXPECT_TRUE(std::isinf(zero[0]));
    EXPECT_FLOAT_EQ(0.5f, zero[1]);
}

TEST(MotusFloat4, QuaternionProductsFollowTheHamiltonRules)
{
    const float4 i = { 1, 0, 0, 0 };
    const float4 j = { 0, 1, 0, 0 };
    const float4 k = { 0, 0, 1, 0 };
    ExpectNear4(k, motus::QuatMul(i, j), 0.0f);
    ExpectNear4(-k, motus::QuatMul(j, i), 0.0f);
    ExpectNear4(float4{ 0, 0, 0, -1 }, motus::QuatMul(k, k), 0.0f);
    // b is applied first: a quarter turn about X, then about Z.
    const float4 aboutZ = AxisAngle(0, 0, 1, 1.5707963f);
    const float4 aboutX = AxisAngle(1, 0, 0, 1.5707963f);
    const float4 v = { 0, 1, 0, 5 };
    ExpectNear4(motus::QuatRotate(aboutZ, motus::QuatRotate(aboutX, v)), motus::QuatRotate(motus::QuatMul(aboutZ, aboutX), v), 1e-6f);
    // (0, 1, 0) about X by a quarter turn is (0, 0, 1); w passes through.
    ExpectNear4(float4{ 0, 0, 1, 5 }, motus::QuatRotate(aboutX, v), 1e-6f);
}

TEST(MotusFloat4, NormalizeAndHemisphereAlignment)
{
    struct Case { float4 q; float4 normalized; };
    const Case cases[] = {
        { { 0, 0, 0, 2 }, { 0, 0, 0, 1 } },
        { { 3, 0, 4, 0 }, { 0.6f, 0, 0.8f, 0 } },
        // No direction: the identity, never NaN.
        { { 0, 0, 0, 0 }, { 0, 0, 0, 1 } },
    };
    for (const Case& c : cases)
        ExpectNear4(c.normalized, motus::QuatNormalize(c.q), 1e-6f);

    const float4 q = AxisAngle(0, 1, 0, 0.5f);
    ExpectNear4(q, motus::QuatAlign(q, -q), 0.0f);
    ExpectNear4(q, motus::QuatAlign(q, q), 0.0f);
    // A dot product of -0 has its sign bit set: the rotation is negated.
    const float4 negativeLanes = { -1, -1, -1, -1 };
    ExpectNear4(-negativeLanes, motus::QuatAlign(float4{ 0, 0, 0, 0 }, negativeLanes), 0.0f);
    // Weighting scales the vector part only, then renormalizes.
    ExpectNear4(motus::QuatNormalize(float4{ q[0] * 0.5f, q[1] * 0.5f, q[2] * 0.5f, q[3] }), motus::QuatWeight(q, 0.5f), 0.0f);
}

TEST(MotusXform, CompositionAppliesTheRightOperandFirst)
{
    xform a;
    a.t = float4{ 1, 2, 3, 0 };
    a.q = AxisAngle(0, 0, 1, 0.7f);
    a.s = float4{ 2, 2, 2, 1 };
    xform b;
    b.t = float4{ -4, 0.5f, 1, 0 };
    b.q = AxisAngle(1, 0, 0, -1.1f);
    b.s = float4{ 0.5f, 3, 1, 1 };
    const float4 p = { 0.25f, -1, 2, 0 };
    ExpectNear4(ApplyXform(a, ApplyXform(b, p)), ApplyXform(motus::XformMul(a, b), p), 1e-5f);
}

TEST(MotusXform, InverseUndoesTheTransformAndSkipsCollapsedScale)
{
    xform x;
    x.t = float4{ 5, -2, 0.5f, 0 };
    x.q = AxisAngle(0.6f, 0.8f, 0, 2.0f);
    x.s = float4{ 1.5f, 1.5f, 1.5f, 1 };
    const xform inverse = motus::XformInverse(x);
    const float4 p = { 1, 2, 3, 0 };
    ExpectNear4(p, ApplyXform(inverse, ApplyXform(x, p)), 1e-5f);
    const xform identity = motus::XformMul(x, inverse);
    ExpectNear4(float4{ 0, 0, 0, 0 }, identity.t, 1e-5f);
    ExpectNear4(float4{ 0, 0, 0, 1 }, motus::QuatAlign(float4{ 0, 0, 0, 1 }, identity.q), 1e-6f);

    // Components below 1e-9 (either sign) count as 1; the others invert.
    x.s = float4{ 1e-10f, -2e-10f, 4, -0.5f };
    ExpectNear4(float4{ 1, 1, 0.25f, -2 }, motus::XformInverse(x).s, 0.0f);
}
