// Polygon clipping, projected bounds of clipped polygons and the extruded
// frustum point set.
#include <gtest/gtest.h>
#include "Runtime/Core/Geometry/GeometryTestHelpers.h"
#include "Runtime/Core/Geometry/PolygonClipping.h"

namespace
{
const Vector3f kSquare[4] = { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 }, { 0, 2, 0 } };

TEST(PolygonClipping, OnePassKeepsTheFrontAndCollectsTheCut)
{
    struct Case
    {
        const char* name;
        Plane plane;
        int count;
        bool kept;
        int cuts;
    };
    const Case cases[] = {
        { "x ≤ 1", Plane(Vector3f(-1, 0, 0), 1), 4, true, 2 },
        { "corner cut off", Plane(Vector3f(-1, -1, 0), 3), 5, true, 2 },
        { "all in front", Plane(Vector3f(0, 0, 1), 0), 4, true, 0 },
        { "all behind", Plane(Vector3f(0, 0, 1), -1), 0, false, 0 },
    };
    for (const Case& c : cases)
    {
        Vector3f out[8];
        Vector3f cut[4 + 1];
        cut[0] = Vector3f(7, 7, 7);  // the cut list is appended to
        int outCount = -1, cutCount = 1;
        EXPECT_EQ(c.kept, ClipPolygonByPlane(kSquare, 4, c.plane, out, outCount, cut, cutCount)) << c.name;
        ASSERT_EQ(c.count, outCount) << c.name;
        EXPECT_EQ(1 + c.cuts, cutCount) << c.name;
        EXPECT_EQ(Vector3f(7, 7, 7), cut[0]);
        for (int i = 0; i < outCount; ++i)
            EXPECT_GE(c.plane.GetDistanceToPoint(out[i]), 0.0f) << c.name << ", point " << i;
        for (int i = 1; i < cutCount; ++i)
            EXPECT_NEAR(0.0f, c.plane.GetDistanceToPoint(cut[i]), 1e-6f) << c.name << ", cut " << i;
    }

    // Fewer than three points are no polygon.
    Vector3f out[4], cut[2];
    int outCount = -1, cutCount = 0;
    EXPECT_FALSE(ClipPolygonByPlane(kSquare, 2, Plane(Vector3f(0, 0, 1), 0), out, outCount, cut, cutCount));
    EXPECT_EQ(0, outCount);
}

TEST(PolygonClipping, ProjectedBoundsClampXAndYButNotZ)
{
    const Vector3f points[] = {
        // Kept: a triangle reaching beyond ±1 in x, y and z.
        { -3.0f, 0.5f, 5.0f }, { 0.2f, -0.5f, -7.0f }, { 0.5f, 4.0f, 2.0f },
        // Clipped away by x ≤ 1.
        { 8, 8, 8 }, { 9, 8, 8 }, { 9, 9, 8 },
    };
    const uint8_t counts[] = { 3, 3 };
    const Plane keep(Vector3f(-1, 0, 0), 1);
    MinMaxAABB bounds;
    CalculateProjectedBoundsOfClippedPolygons(points, counts, 2, keep, Matrix4x4f::identity, bounds);
    EXPECT_EQ(Vector3f(-1.0f, -0.5f, -7.0f), bounds.m_Min);
    EXPECT_EQ(Vector3f(0.5f, 1.0f, 5.0f), bounds.m_Max);

    // The homogeneous divide: w = 2 halves every point.
    Matrix4x4f halving = Matrix4x4f::identity;
    halving.Get(3, 3) = 2.0f;
    MinMaxAABB halved;
    CalculateProjectedBoundsOfClippedPolygons(points, counts, 1, keep, halving, halved);
    EXPECT_EQ(Vector3f(-1.0f, -0.25f, -3.5f), halved.m_Min);
    EXPECT_EQ(Vector3f(0.25f, 1.0f, 2.5f), halved.m_Max);
}

class ExtrudeFrustumTest : public ::testing::Test
{
protected:
    void SetUp() override { GetUnitCubeFrustumCorners(corners); }

    Vector3f corners[8];
    dynamic_array<Vector3f> out{ kMemTempAlloc };
};

TEST_F(ExtrudeFrustumTest, BoundsMissingTheFrustumGiveNoPoints)
{
    out.push_back(Vector3f(1, 2, 3));
    ExtrudeFrustumInsideBounds(corners, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), out);
    EXPECT_EQ(0u, out.size());
}

TEST_F(ExtrudeFrustumTest, EnclosedFrustumGivesEveryFaceCornerAndItsExit)
{
    ExtrudeFrustumInsideBounds(corners, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(-5, -5, -5), Vector3f(5, 5, 5)), out);
    ASSERT_EQ(48u, out.size());  // six quads, each point with its exit
    for (size_t i = 0; i < out.size(); i += 2)
    {
        // The ray runs against the direction and leaves at z = -5.
        EXPECT_EQ(Vector3f(out[i].x, out[i].y, -5.0f), out[i + 1]) << i;
        EXPECT_EQ(1.0f, std::fabs(out[i].x)) << i;
    }
}

TEST_F(ExtrudeFrustumTest, CutFrustumAddsTheCapOfTheCut)
{
    // z ≥ 0 (the fifth bounds plane) halves the cube: the far quad, four
    // halved side quads and the cap of their eight cut points remain.
    ExtrudeFrustumInsideBounds(corners, Vector3f(0, 0, -1), MinMaxAABB(Vector3f(-5, -5, 0), Vector3f(5, 5, 5)), out);
    ASSERT_EQ(2u * (4 + 4 * 4 + 8), out.size());
    int onCut = 0;
    for (size_t i = 0; i < out.size(); i += 2)
    {
        EXPECT_GE(out[i].z, 0.0f) << i;
        EXPECT_EQ(Vector3f(out[i].x, out[i].y, 5.0f), out[i + 1]) << i;
        onCut += out[i].z == 0.0f;
    }
    EXPECT_EQ(16, onCut);
}
}
