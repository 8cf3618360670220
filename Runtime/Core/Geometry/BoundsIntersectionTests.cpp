// Box-box and box-sphere overlap, plain and transformed.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Geometry/BoundsIntersection.h"
#include "Runtime/Core/Geometry/GeometryTestHelpers.h"

namespace
{
// Places a second unit cube at fixed offsets and judges each pair three ways; the corner form has
// to follow the inclusive rule.
TEST(BoundsIntersection, TouchingBoxesIntersectOnlyInclusively)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    struct Case
    {
        Vector3f otherCenter;
        bool strict;
        bool inclusive;
    };
    // The half sizes add up to 1, so an offset of exactly 1 on an axis is a touch and 1.001 is a
    // gap.
    const Case cases[] = {
        { { 1.0f, 0.0f, 0.0f }, false, true },  // faces touch
        { { 1.0f, 1.0f, 1.0f }, false, true },  // corners touch
        { { 0.5f, 0.2f, -0.9f }, true, true },
        { { 0.0f, 1.001f, 0.0f }, false, false },
    };
    for (const Case& c : cases)
    {
        const AABB other(c.otherCenter, Vector3f(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(c.strict, IntersectAABBAABB(unit, other)) << ::testing::PrintToString(c.otherCenter);
        EXPECT_EQ(c.inclusive, IntersectAABBAABBInclusive(unit, other)) << ::testing::PrintToString(c.otherCenter);
        EXPECT_EQ(c.inclusive, IntersectMinMaxAABB(MinMaxAABB(unit.GetMin(), unit.GetMax()), MinMaxAABB(other.GetMin(), other.GetMax())));
    }
}

TEST(BoundsIntersection, OverlapBoxOfMinMaxBoxes)
{
    const MinMaxAABB a(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // No overlap with a can produce this value, so finding it afterwards proves that a failed call
    // left out alone.
    const MinMaxAABB sentinel(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    MinMaxAABB out = sentinel;
    EXPECT_TRUE(IntersectionMinMaxAABB(a, MinMaxAABB(Vector3f(1, -1, 0.5f), Vector3f(3, 1, 1.5f)), out));
    // The overlap takes the larger min and the smaller max: on y, max(0, -1) = 0 and min(2, 1) =
    // 1.
    EXPECT_EQ(Vector3f(1, 0, 0.5f), out.m_Min);
    EXPECT_EQ(Vector3f(2, 1, 1.5f), out.m_Max);
    out = sentinel;
    EXPECT_FALSE(IntersectionMinMaxAABB(a, MinMaxAABB(Vector3f(3, 0, 0), Vector3f(4, 1, 1)), out));
    EXPECT_EQ(sentinel.m_Min, out.m_Min);
}

TEST(BoundsIntersection, SphereMustReachIntoTheBox)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The face at x = 1 is 1.5 from the sphere centre, and radius 1.6 passes as 2.25 < 2.56.
    // Radius 1.5 below compares 2.25 with itself and fails.
    EXPECT_TRUE(IntersectAABBSphere(box, Vector4f(2.5f, 0, 0, 1.6f)));
    // Exactly touching is no overlap.
    EXPECT_FALSE(IntersectAABBSphere(box, Vector4f(2.5f, 0, 0, 1.5f)));
}

// Hand-checked: the unit box (extent 1) under matrices of each scale kind.
TEST(BoundsIntersection, SphereAgainstTransformedBox)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Matrix4x4f uniform;
    uniform.SetTRS(Vector3f(10, 0, 0), Quaternionf(), Vector3f(2, 2, 2));  // x in [8, 12]
    Matrix4x4f stretched;
    stretched.SetScale(Vector3f(1, 3, 1));  // y in [-3, 3]
    // Sheared: x = a + b, y = b, z = c for a, b, c in [-1, 1]; its top face
    // y = 1 spans x in [0, 2].
    const Matrix4x4f sheared(Vector4f(1, 0, 0, 0), Vector4f(1, 1, 0, 0), Vector4f(0, 0, 1, 0), Vector4f(0, 0, 0, 1));
    struct Case
    {
        const char* name;
        const Matrix4x4f& matrix;
        Vector4f sphere;
        bool expected;
    };
    // Radii just above and just below a known distance pin it from both sides. For the sheared box
    // and a sphere at y = 3, the top face normal is (0, 1, 0) and the half size along it is 1, so
    // the separation is 2, larger than the 1.414 along the slanted sides.
    const Case cases[] = {
        { "identity, 2 away, r 2.5", Matrix4x4f::identity, Vector4f(3, 0, 0, 2.5f), true },
        { "identity, 2 away, r 1.5", Matrix4x4f::identity, Vector4f(3, 0, 0, 1.5f), false },
        { "uniform, 2 away, r 2.5", uniform, Vector4f(14, 0, 0, 2.5f), true },
        { "uniform, 2 away, r 1.5", uniform, Vector4f(14, 0, 0, 1.5f), false },
        { "non-uniform, face 2 away, r 2.5", stretched, Vector4f(0, 5, 0, 2.5f), true },
        { "non-uniform, face 2 away, r 1.5", stretched, Vector4f(0, 5, 0, 1.5f), false },
        // The corner (1, 3) lies sqrt(2) from (2, 4): both axes count.
        { "non-uniform, corner 1.414 away, r 1.5", stretched, Vector4f(2, 4, 0, 1.5f), true },
        { "non-uniform, corner 1.414 away, r 1.4", stretched, Vector4f(2, 4, 0, 1.4f), false },
        { "skewed, top face 2 away, r 2.1", sheared, Vector4f(0, 3, 0, 2.1f), true },
        { "skewed, top face 2 away, r 1.9", sheared, Vector4f(0, 3, 0, 1.9f), false },
        { "skewed, small sphere inside", sheared, Vector4f(1.5f, 0.8f, 0.5f, 0.1f), true },
    };
    // The scale class is computed from each matrix, so the table also covers the choice between
    // the two paths.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IntersectAABBSphereTransformed(box, c.matrix, ClassifyScale(c.matrix, 1e-5f), c.sphere)) << c.name;
}

TEST(BoundsIntersection, CollapsedAxisOfANonUniformMatrixStillFindsTheOverlap)
{
    // Scale 0 along z flattens the box into the square |x|, |y| ≤ 1, z = 0.
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Matrix4x4f flat;
    flat.SetScale(Vector3f(1, 2, 0));
    // Confirms the class first, because the calls below pass it by hand.
    ASSERT_EQ(kMatrixNonUniformScale, ClassifyScale(flat, 1e-5f));
    // The collapsed z axis becomes a zero vector and adds no separation, so x decides: 1.5 - 1 =
    // 0.5 gives 0.25 < 0.36. In the next check 3 - 1 = 2 gives 4, which is too far.
    EXPECT_TRUE(IntersectAABBSphereTransformed(box, flat, kMatrixNonUniformScale, Vector4f(1.5f, 0, 0.1f, 0.6f)));
    EXPECT_FALSE(IntersectAABBSphereTransformed(box, flat, kMatrixNonUniformScale, Vector4f(3, 0, 0, 0.6f)));
}
}
