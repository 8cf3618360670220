// Frustum corners, splits and bounding spheres.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Geometry/Frustum.h"
#include "Runtime/Core/Geometry/GeometryTestHelpers.h"

namespace
{
// The expected corners are compared exactly, since scaling by 1, 0.5 or 0 rounds nothing here. A
// last element of 2 makes every w equal 2, so cube corner (1, -1, -1) must come out as (0.5, -0.5,
// -0.5).
TEST(Frustum, CornersFollowTheCornerOrderAndDivideByW)
{
    Vector3f cube[8];
    GetUnitCubeFrustumCorners(cube);
    Matrix4x4f halving = Matrix4x4f::identity;
    halving.Get(3, 3) = 2.0f;
    // A zero fourth row under a non-zero upper part: every w is 0.
    Matrix4x4f noW = Matrix4x4f::identity;
    noW.Get(3, 3) = 0.0f;
    struct Case
    {
        const char* name;
        const Matrix4x4f& matrix;
        float scale;
    };
    const Case cases[] = { { "identity", Matrix4x4f::identity, 1.0f }, { "w = 2", halving, 0.5f }, { "zero fourth row", noW, 0.0f } };
    for (const Case& c : cases)
    {
        Vector3f corners[8];
        GetFrustumCorners(c.matrix, corners);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(cube[i] * c.scale, corners[i]) << c.name << ", corner " << i;
    }
}

// The inverse projection takes the clip cube back to view space, so corners 0 to 3 must lie at
// depth 1 and corners 4 to 7 at depth 10. Taking absolute values leaves the signs, and so the
// viewing direction along z, unchecked.
TEST(Frustum, CornersOfAPerspectiveFrustumLieOnItsPlanes)
{
    Matrix4x4f projection, clipToView;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    ASSERT_TRUE(InvertMatrix4x4(projection, clipToView));
    Vector3f corners[8];
    GetFrustumCorners(clipToView, corners);
    for (int i = 0; i < 8; ++i)
    {
        const float depth = i < 4 ? 1.0f : 10.0f;
        // A 90° frustum: |x| = |y| = depth at either plane.
        EXPECT_NEAR(depth, std::fabs(corners[i].z), 1e-4f) << i;
        EXPECT_NEAR(depth, std::fabs(corners[i].x), 1e-4f) << i;
        EXPECT_NEAR(depth, std::fabs(corners[i].y), 1e-4f) << i;
    }
}

// Both fractions count from the original near corner. Edge 2 to 6 runs from (1, 1, -1) to (3, 3,
// 1), so a quarter of the way is (1.5, 1.5, -0.5) and half is (2, 2, 0). The in-place call fails
// if an edge's near end is overwritten before its far end has been worked out.
TEST(Frustum, SplitTakesFractionsAlongEachEdge)
{
    Vector3f corners[8];
    GetUnitCubeFrustumCorners(corners);
    corners[6] = Vector3f(3, 3, 1);  // one slanted edge
    Vector3f split[8];
    SplitFrustumCorners(corners, split, 0.25f, 0.5f);
    EXPECT_EQ(Vector3f(-1, -1, -0.5f), split[0]);
    EXPECT_EQ(Vector3f(-1, -1, 0), split[4]);
    EXPECT_EQ(Vector3f(1.5f, 1.5f, -0.5f), split[2]);
    EXPECT_EQ(Vector3f(2, 2, 0), split[6]);
    // In place.
    SplitFrustumCorners(corners, corners, 0.25f, 0.5f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(split[i], corners[i]) << i;
}

// The points lie a few units apart, but with the second offset squared coordinates reach nine
// million, where a float holds no fractions. The shift must not change the shape: the radius is
// about 1.86 both times, with the centre about (-0.19, 0.65, 1.27) from the offset.
TEST(Frustum, CircumsphereCentreIsEquidistantEvenFarFromTheOrigin)
{
    for (const Vector3f& offset : { Vector3f(0, 0, 0), Vector3f(3000.0f, -1500.0f, 700.0f) })
    {
        const Vector3f points[4] = { offset + Vector3f(1, 0, 0), offset + Vector3f(0, 2, 0), offset + Vector3f(0, 0, 3),
            offset + Vector3f(-1, -1, 1) };
        Vector3f center;
        float radius = 0.0f;
        CalculateCircumsphere(points, center, radius);
        for (const Vector3f& p : points)
            EXPECT_NEAR(radius, Magnitude(p - center), 1e-3f) << ::testing::PrintToString(offset);
        EXPECT_GT(radius, 1.0f);
    }
}

TEST(Frustum, BoundingSphereTriesBothDiagonalsBeforeTheCircumsphere)
{
    struct Case
    {
        const char* name;
        float nearHalfX, nearHalfY, nearZ, farHalfX, farHalfY, farZ;
        Vector3f center;
        float radius;
    };
    const Case cases[] = {
        // The far diagonal's sphere holds the small near face.
        { "wide far face", 0.1f, 0.1f, 1.0f, 10.0f, 10.0f, 10.0f, Vector3f(0, 0, 10), std::sqrt(200.0f) },
        // Near corners 0 and 3 span a long edge whose sphere holds the far diagonal.
        { "tall near face", 1.0f, 10.0f, 0.0f, 0.1f, 0.1f, 1.0f, Vector3f(-1, 0, 0), 10.0f },
        // Neither: the circumsphere of the cube corners 0, 3, 5, 7.
        { "cube", 1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, Vector3f(0, 0, 0), std::sqrt(3.0f) },
    };
    for (const Case& c : cases)
    {
        Vector3f corners[8];
        GetUnitCubeFrustumCorners(corners);
        // Scales x and y per face and replaces z. For the plain cube the far diagonal gives radius
        // 1.41 around (0, 0, 1), but the near corners are 2.45 away. Corners 0 and 3 give radius 1
        // around (-1, 0, -1), with corner 5 at distance 3, so both are turned down.
        for (int i = 0; i < 8; ++i)
        {
            const bool isNear = i < 4;
            corners[i] = Vector3f(corners[i].x * (isNear ? c.nearHalfX : c.farHalfX), corners[i].y * (isNear ? c.nearHalfY : c.farHalfY),
                isNear ? c.nearZ : c.farZ);
        }
        Vector3f center;
        float radius = 0.0f;
        CalculateBoundingSphere(corners, center, radius);
        EXPECT_TRUE(VectorsNear(c.center, center, 1e-4f)) << c.name;
        EXPECT_NEAR(c.radius, radius, 1e-4f) << c.name;
    }
}

// A pure translation leaves the axes at unit length, so the far corners sit at z = 3 + 4 = 7 and
// spread by 4 / 2 = 2 around the apex: x is 1 ± 2 and y is 2 ± 2.
TEST(Frustum, PyramidPointsSpreadByRangeOverCotangent)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    Vector3f points[5];
    CalculatePyramidPoints(m, 4.0f, 2.0f, points);
    const Vector3f expected[5] = { { 1, 2, 3 }, { -1, 0, 7 }, { 3, 0, 7 }, { 3, 4, 7 }, { -1, 4, 7 } };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], points[i]) << i;
}
}
