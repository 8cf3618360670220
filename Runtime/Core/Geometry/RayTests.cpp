// Rays, segments and triangles.
#include <gtest/gtest.h>
#include "Runtime/Core/Geometry/GeometryTestHelpers.h"
#include "Runtime/Core/Geometry/Ray.h"

namespace
{
// The triangle lies in z = 0 with its right angle at a, so u and v of a hit are simply its x and
// y.
TEST(Ray, TriangleIsHitFromEitherSideButNotEdgeOn)
{
    const Vector3f a(0, 0, 0), b(1, 0, 0), apex(0, 1, 0);
    struct Case
    {
        const char* name;
        Ray ray;
        bool hit;
        float t;
    };
    // t counts lengths of direction, not distance: the slanted ray climbs 0.5 in z per unit and
    // needs t = 2 to get from z = -1 to 0, at (0.2, 0.2). The ray beside the triangle passes u and
    // v singly but fails on their sum, 1.5.
    const Case cases[] = {
        { "front", { { 0.25f, 0.25f, -2.0f }, { 0, 0, 1 } }, true, 2.0f },
        { "behind", { { 0.25f, 0.25f, 1.0f }, { 0, 0, -1 } }, true, 1.0f },
        { "slanted, half-length direction", { { 0.0f, 0.0f, -1.0f }, { 0.1f, 0.1f, 0.5f } }, true, 2.0f },
        { "in the triangle's plane", { { -1.0f, 0.25f, 0.0f }, { 1, 0, 0 } }, false, 0.0f },
        { "beside the triangle", { { 0.75f, 0.75f, -1.0f }, { 0, 0, 1 } }, false, 0.0f },
        { "pointing away", { { 0.25f, 0.25f, 1.0f }, { 0, 0, 1 } }, false, 0.0f },
    };
    for (const Case& c : cases)
    {
        float t = -1.0f;
        EXPECT_EQ(c.hit, IntersectRayTriangle(c.ray, a, b, apex, t)) << c.name;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(c.t, t) << c.name;
        }
    }
}

TEST(Ray, SegmentParameterHasATolerance)
{
    // The segment has length 1 along x, so t equals the x of the crossing.
    const Vector2f p0(0, 0), p1(1, 0);
    struct Case
    {
        const char* name;
        Vector2f q0, q1;
        bool hit;
        Vector2f point;
    };
    const Case cases[] = {
        // Accepted and not clamped: the point lies just before p0.
        { "t = -0.000009", { -0.000009f, -1 }, { -0.000009f, 1 }, true, { -0.000009f, 0 } },
        { "t = -0.00002", { -0.00002f, -1 }, { -0.00002f, 1 }, false, {} },
        { "t = 1.000009", { 1.000009f, -1 }, { 1.000009f, 1 }, true, { 1.000009f, 0 } },
        // q0-q1 is taken as an infinite line.
        { "line beyond q1", { 0.5f, 1 }, { 0.5f, 2 }, true, { 0.5f, 0 } },
        { "parallel", { 0, 1 }, { 1, 1 }, false, {} },
    };
    for (const Case& c : cases)
    {
        Vector2f point(9, 9);
        EXPECT_EQ(c.hit, IntersectLineSegment2D(p0, p1, c.q0, c.q1, point)) << c.name;
        if (c.hit)
        {
            EXPECT_EQ(c.point, point) << c.name;
        }
    }
}

TEST(Ray, PlaneCrossingsAheadAndWithinTheSegment)
{
    // A point is on the plane when normal · point + distance is 0, hence the -2.
    const Plane z2(Vector3f(0, 0, 1), -2);  // z = 2
    float t = 0.0f;
    // Here d is 0.5, so t = 2 / 0.5 = 4.
    EXPECT_TRUE(IntersectRayPlane(Ray{ { 1, 1, 0 }, { 0, 0, 0.5f } }, z2, t));
    EXPECT_FLOAT_EQ(4.0f, t);
    EXPECT_FALSE(IntersectRayPlane(Ray{ { 1, 1, 3 }, { 0, 0, 1 } }, z2, t));  // behind the origin
    EXPECT_FALSE(IntersectRayPlane(Ray{ { 1, 1, 0 }, { 1, 0, 0 } }, z2, t));  // parallel

    Vector3f point;
    // The z difference is 4, so t = 2 / 4 = 0.5, the middle of the segment.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(2, 0, 4), z2, point));
    EXPECT_EQ(Vector3f(1, 0, 2), point);
    // t would be 2 / 1.5, about 1.33, past the end.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 0, 1.5f), z2, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(5, 0, 0), z2, point));
}

TEST(Ray, TriangleArea)
{
    EXPECT_FLOAT_EQ(3.0f, TriangleArea(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 3, 0)));
    // The points are collinear, so the cross product vanishes.
    EXPECT_FLOAT_EQ(0.0f, TriangleArea(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)));
}
}
