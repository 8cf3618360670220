/*
 * Checks the rounded polygon shape, the capsule helpers, the polygon contact and the validity test
 * against stock box2d results or values worked out by hand. The test fixture sets the contact
 * offset and switches on the project's contact for polygon pairs, so the expected numbers do not
 * hang on outside tuning. Box builds the shapes, and CollideInWorld takes two of them through a
 * real world step to get their manifold.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include "Runtime/Physics2D/Library/CapsuleGeometry.h"
#include "Runtime/Physics2D/Library/PolygonValidity.h"
#include "Runtime/Physics2D/Library/TarvoPolygonContact.h"
#include "Runtime/Physics2D/Library/TarvoPolygonShape.h"
#include "Runtime/Physics2D/Physics2DTuning.h"

namespace
{
// Part of the radius Box sets, but left out of the expected outlines: Box(1, 1, 0.5) has a radius
// of 0.51, yet its rim is expected 0.5 beyond the core.
const float kContactOffset = 0.01f;

class Physics2DLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedTuning = GetPhysics2DTuning();
        GetPhysics2DTuning().contactOffset = kContactOffset;
        // The module installs it at start; these tests run without it.
        TarvoPolygonContact::UseForPolygonPairs(true);
    }
    void TearDown() override
    {
        GetPhysics2DTuning() = m_SavedTuning;
        // One test turns the contact off; this puts it back for the next test even if that one
        // stops at a failed assertion.
        TarvoPolygonContact::UseForPolygonPairs(true);
    }

    // A box of the half extents with the edge radius beyond the offset.
    static TarvoPolygonShape Box(float halfWidth, float halfHeight, float edgeRadius)
    {
        TarvoPolygonShape box;
        box.SetAsBox(halfWidth, halfHeight);
        box.m_radius = kContactOffset + edgeRadius;
        return box;
    }

private:
    Physics2DTuning m_SavedTuning;
};

b2RayCastInput SegmentInput(float x1, float y1, float x2, float y2, float maxFraction = 1.0f)
{
    b2RayCastInput input;
    input.p1.Set(x1, y1);
    input.p2.Set(x2, y2);
    input.maxFraction = maxFraction;
    return input;
}

b2Transform Pose(float x, float y, float angle)
{
    return b2Transform(b2Vec2(x, y), b2Rot(angle));
}

// With no edge radius beyond the offset the answers must equal the stock shape's exactly, so the
// fractions are compared without a tolerance.
TEST_F(Physics2DLibrary, AnUnroundedPolygonAnswersAsTheLibrary)
{
    const TarvoPolygonShape ours = Box(1.0f, 0.5f, 0.0f);
    b2PolygonShape stock;
    stock.SetAsBox(1.0f, 0.5f);
    const b2Transform xf = Pose(0.5f, -0.25f, 0.3f);
    for (const b2Vec2& point : { b2Vec2(0.0f, 0.0f), b2Vec2(1.45f, 0.0f), b2Vec2(1.6f, 0.2f), b2Vec2(0.5f, 0.74f), b2Vec2(-0.3f, -0.7f) })
        EXPECT_EQ(stock.TestPoint(xf, point), ours.TestPoint(xf, point)) << point.x << ", " << point.y;
    // The last ray stops at y = 2, well above the box, so a miss is compared as well.
    for (const b2RayCastInput& ray : { SegmentInput(-3.0f, 0.0f, 3.0f, 0.1f), SegmentInput(3.0f, 3.0f, 0.0f, 0.0f), SegmentInput(0.0f, 3.0f, 0.0f, 2.0f) })
    {
        // Zeroed because the stock cast writes nothing on a miss, and the fractions are compared
        // after misses too.
        b2RayCastOutput stockHit = {};
        b2RayCastOutput ourHit = {};
        ASSERT_EQ(stock.RayCast(&stockHit, ray, xf, 0), ours.RayCast(&ourHit, ray, xf, 0));
        EXPECT_EQ(stockHit.fraction, ourHit.fraction);
    }
}

TEST_F(Physics2DLibrary, ARoundedPolygonHasRoundEdgesAndCorners)
{
    const TarvoPolygonShape box = Box(1.0f, 1.0f, 0.5f);
    const b2Transform xf = Pose(2.0f, 1.0f, 0.0f);
    const float diagonal = 1.0f / std::sqrt(2.0f);
    struct Case
    {
        b2Vec2 local;
        bool inside;
    };
    // The rim lies 0.5 beyond the core, so 1.4 is inside the right edge and 1.6 is not. The point
    // (1.45, 1.45) is about 0.64 from the corner at (1, 1), so it is outside although both
    // coordinates are below 1.5.
    const Case cases[] = {
        { b2Vec2(1.4f, 0.0f), true },
        { b2Vec2(1.6f, 0.0f), false },
        { b2Vec2(1.0f + 0.4f * diagonal, 1.0f + 0.4f * diagonal), true },
        { b2Vec2(1.0f + 0.6f * diagonal, 1.0f + 0.6f * diagonal), false },
        // Inside the square corner's reach but beyond the round one.
        { b2Vec2(1.45f, 1.45f), false },
        { b2Vec2(0.0f, 0.0f), true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, box.TestPoint(xf, b2Mul(xf, c.local))) << c.local.x << ", " << c.local.y;

    // Centre (2, 1), half extent 1 and edge radius 0.5 give x from 0.5 to 3.5 and y from -0.5 to
    // 2.5. The contact offset of 0.01 must not show in these bounds.
    b2AABB bounds;
    box.ComputeAABB(&bounds, xf, 0);
    EXPECT_FLOAT_EQ(0.5f, bounds.lowerBound.x);
    EXPECT_FLOAT_EQ(-0.5f, bounds.lowerBound.y);
    EXPECT_FLOAT_EQ(3.5f, bounds.upperBound.x);
    EXPECT_FLOAT_EQ(2.5f, bounds.upperBound.y);
}

// Near a corner wider than a right angle a point can be in front of both
// edges while only the second edge's segment is within reach. Around a
// rounded hexagon (corners of 120 degrees), points 0.48 out from each edge
// and 0.25 along it from either end are inside the rim (0.541 from the
// corner itself); 0.52 out they are not.
TEST_F(Physics2DLibrary, ARoundedPolygonReachesAlongEveryEdgeNearWideCorners)
{
    b2Vec2 corners[6];
    for (int i = 0; i < 6; ++i)
        corners[i].Set(std::cos(1.0471976f * static_cast<float>(i)), std::sin(1.0471976f * static_cast<float>(i)));
    TarvoPolygonShape hexagon;
    hexagon.Set(corners, 6);
    hexagon.m_radius = kContactOffset + 0.5f;
    const b2Transform xf = Pose(-1.0f, 2.0f, 0.4f);
    for (int i = 0; i < 6; ++i)
    {
        const b2Vec2 from = corners[i];
        const b2Vec2 to = corners[(i + 1) % 6];
        b2Vec2 along = to - from;
        along.Normalize();
        // The corners run counter-clockwise, so the right-hand side of an edge is the outside.
        const b2Vec2 out(along.y, -along.x);
        // One foot lies near each end, so a corner is tried from both edges that meet there.
        for (const b2Vec2& foot : { from + 0.25f * along, to - 0.25f * along })
        {
            EXPECT_TRUE(hexagon.TestPoint(xf, b2Mul(xf, foot + 0.48f * out))) << "edge " << i;
            EXPECT_FALSE(hexagon.TestPoint(xf, b2Mul(xf, foot + 0.52f * out))) << "edge " << i;
        }
    }
}

TEST_F(Physics2DLibrary, RoundedPolygonRayCasts)
{
    const TarvoPolygonShape box = Box(1.0f, 1.0f, 0.5f);
    const b2Transform xf = Pose(0.0f, 0.0f, 0.0f);
    b2RayCastOutput hit = {};
    // Starting within the right edge's round and leaving: no hit.
    EXPECT_FALSE(box.RayCast(&hit, SegmentInput(1.2f, 0.0f, 3.0f, 0.0f), xf, 0));

    ASSERT_TRUE(box.RayCast(&hit, SegmentInput(3.0f, 3.0f, 0.0f, 0.0f), xf, 0));
    // The ray runs down the diagonal and meets the corner's arc at about 1.354 on both axes, which
    // gives a fraction near 0.549.
    const float corner = 1.0f + 0.5f / std::sqrt(2.0f);
    EXPECT_NEAR((3.0f - corner) / 3.0f, hit.fraction, 1e-5f);
    EXPECT_NEAR(1.0f / std::sqrt(2.0f), hit.normal.x, 1e-5f);
    EXPECT_NEAR(1.0f / std::sqrt(2.0f), hit.normal.y, 1e-5f);

    // Of several edges hit, the nearest.
    ASSERT_TRUE(box.RayCast(&hit, SegmentInput(-4.0f, 0.0f, 4.0f, 0.0f), xf, 0));
    // The left rim is at x = -1.5, 2.5 along a ray of length 8, so the fraction is 0.3125. The
    // right edge's capsule is entered too, at 0.5625, and must lose.
    EXPECT_NEAR(2.5f / 8.0f, hit.fraction, 1e-5f);
    EXPECT_NEAR(-1.0f, hit.normal.x, 1e-5f);
}

// The cast works in the polygon's frame and passes over edges the ray's line
// cannot reach or that face away from a start outside it; it must still
// answer as the nearest of its edge capsules cast one by one in the world,
// grazing and short rays and starts within the core included.
TEST_F(Physics2DLibrary, RoundedPolygonRayCastIsTheNearestEdgeCapsuleHit)
{
    const TarvoPolygonShape box = Box(1.0f, 0.5f, 0.25f);
    const float edgeRadius = GetPolygonRoundingRadius2D(box);
    const b2Transform xf = Pose(0.5f, -0.25f, 0.7f);
    int hits = 0;
    for (int from = 0; from < 24; ++from)
        for (int to = 0; to < 24; ++to)
            for (float maxFraction : { 1.0f, 0.3f })
            {
                const float a = 0.2618f * static_cast<float>(from);
                // The added angle keeps the end directions off the start directions and their
                // opposites, so no ray runs exactly through the centre.
                const float b = 0.2618f * static_cast<float>(to) + 0.05f;
                const float reach = 1.2f + 0.1f * static_cast<float>(to % 5);
                // Every fourth start lies 0.3 from the centre, within the core, whose smaller half
                // extent is 0.5; the others lie 2.5 away, outside the rim.
                const float start = from % 4 == 0 ? 0.3f : 2.5f;
                const b2RayCastInput ray = SegmentInput(0.5f + start * std::cos(a), -0.25f + start * std::sin(a),
                    0.5f + reach * std::cos(b), -0.25f + reach * std::sin(b), maxFraction);
                bool expectHit = false;
                b2RayCastOutput expected = {};
                for (int32 i = 0; i < box.m_count; ++i)
                {
                    const Capsule2D capsule = { box.m_vertices[i], box.m_vertices[(i + 1) % box.m_count], edgeRadius };
                    b2RayCastOutput edgeHit = {};
                    if (CapsuleRayCast2D(&edgeHit, ray, capsule, xf) && (!expectHit || edgeHit.fraction < expected.fraction))
                    {
                        expected = edgeHit;
                        expectHit = true;
                    }
                }
                b2RayCastOutput output = {};
                ASSERT_EQ(expectHit, box.RayCast(&output, ray, xf, 0)) << from << " -> " << to << " max " << maxFraction;
                if (!expectHit)
                    continue;
                ++hits;
                EXPECT_NEAR(expected.fraction, output.fraction, 1e-5f) << from << " -> " << to;
                EXPECT_NEAR(expected.normal.x, output.normal.x, 1e-4f) << from << " -> " << to;
                EXPECT_NEAR(expected.normal.y, output.normal.y, 1e-4f) << from << " -> " << to;
            }
    // The fan both hits and misses.
    EXPECT_GT(hits, 100);
    // The loops cast 24 * 24 * 2 = 1152 rays, so fewer hits than that means at least one miss.
    // Together the two bounds keep the test from passing with hardly anything compared.
    EXPECT_LT(hits, 24 * 24 * 2);
}

TEST_F(Physics2DLibrary, CapsuleRayCasts)
{
    const Capsule2D capsule = { b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 0.0f), 0.5f };
    const b2Transform xf = Pose(0.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* name;
        b2RayCastInput ray;
        bool hit;
        float fraction;
        b2Vec2 normal;
    };
    // A ray from y = 2 to -2 meets the top at 0.5 after 1.5 of 4, a fraction of 0.375, and the
    // limits 0.3 and 0.4 fall on either side of it. From x = 3 to -3 the end at 1.5 is met after
    // 1.5 of 6, which is 0.25. The short ray has a squared length near 1e-8, under the limit in
    // CapsuleRayCastInFrame2D.
    const Case cases[] = {
        { "side", SegmentInput(0.0f, 2.0f, 0.0f, -2.0f), true, 0.375f, b2Vec2(0.0f, 1.0f) },
        { "side from below", SegmentInput(0.5f, -2.0f, 0.5f, 2.0f), true, 0.375f, b2Vec2(0.0f, -1.0f) },
        { "nearer end circle first", SegmentInput(3.0f, 0.0f, -3.0f, 0.0f), true, 0.25f, b2Vec2(1.0f, 0.0f) },
        { "nearer end circle first, other side", SegmentInput(-3.0f, 0.0f, 3.0f, 0.0f), true, 0.25f, b2Vec2(-1.0f, 0.0f) },
        { "start inside", SegmentInput(0.0f, 0.2f, 0.0f, 3.0f), false, 0.0f, b2Vec2() },
        { "too short", SegmentInput(3.0f, 0.0f, 3.0001f, 0.0f), false, 0.0f, b2Vec2() },
        { "beyond max fraction", SegmentInput(0.0f, 2.0f, 0.0f, -2.0f, 0.3f), false, 0.0f, b2Vec2() },
        { "within max fraction", SegmentInput(0.0f, 2.0f, 0.0f, -2.0f, 0.4f), true, 0.375f, b2Vec2(0.0f, 1.0f) },
        { "pointing away", SegmentInput(0.0f, 2.0f, 0.0f, 4.0f), false, 0.0f, b2Vec2() },
    };
    for (const Case& c : cases)
    {
        b2RayCastOutput output = {};
        ASSERT_EQ(c.hit, CapsuleRayCast2D(&output, c.ray, capsule, xf)) << c.name;
        if (!c.hit)
            continue;
        EXPECT_NEAR(c.fraction, output.fraction, 1e-5f) << c.name;
        EXPECT_NEAR(c.normal.x, output.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(c.normal.y, output.normal.y, 1e-5f) << c.name;
    }
    // The capsule follows its transform.
    EXPECT_TRUE(CapsuleTestPoint2D(capsule, Pose(5.0f, 0.0f, 0.5f * b2_pi), b2Vec2(5.0f, 1.4f)));
    // After a quarter turn the capsule stands upright around (5, 0), reaching 1.5 up but just 0.5
    // sideways. Unturned it would reach x = 6.5 and hold this point.
    EXPECT_FALSE(CapsuleTestPoint2D(capsule, Pose(5.0f, 0.0f, 0.5f * b2_pi), b2Vec2(6.4f, 0.0f)));
}

TEST_F(Physics2DLibrary, ClosestPointOnSegmentClampsAndHandlesDegenerateSegments)
{
    const b2Vec2 a(0.0f, 0.0f);
    const b2Vec2 b(2.0f, 0.0f);
    EXPECT_EQ(b2Vec2(1.0f, 0.0f), ClosestPointOnSegment2D(a, b, b2Vec2(1.0f, 5.0f)));
    // The unclamped t is 3.5 here and -3.5 in the next check, so they land on opposite ends.
    EXPECT_EQ(b, ClosestPointOnSegment2D(a, b, b2Vec2(7.0f, 1.0f)));
    EXPECT_EQ(a, ClosestPointOnSegment2D(a, b, b2Vec2(-7.0f, 1.0f)));
    EXPECT_EQ(a, ClosestPointOnSegment2D(a, a, b2Vec2(3.0f, 3.0f)));

    b2PolygonShape segment;
    SegmentAsPolygon2D(segment, a, b, 0.25f);
    EXPECT_EQ(2, segment.m_count);
    EXPECT_EQ(b2Vec2(1.0f, 0.0f), segment.m_centroid);
    EXPECT_EQ(b2Vec2(0.0f, -1.0f), segment.m_normals[0]);
    EXPECT_EQ(b2Vec2(0.0f, 1.0f), segment.m_normals[1]);
}

// The manifold of the one contact between two boxes after a step of no
// time (contacts are found and evaluated, nothing moves).
b2Manifold CollideInWorld(const TarvoPolygonShape& shapeA, const b2Transform& xfA, const TarvoPolygonShape& shapeB, const b2Transform& xfB)
{
    // The world is destroyed on return, so the manifold is copied out rather than pointed to.
    b2World world(b2Vec2(0.0f, 0.0f));
    for (const auto& [shape, xf] : { std::make_pair(&shapeA, &xfA), std::make_pair(&shapeB, &xfB) })
    {
        b2BodyDef definition;
        // Both bodies are dynamic because the library makes no contact for a pair without a
        // dynamic body.
        definition.type = b2_dynamicBody;
        definition.position = xf->p;
        definition.angle = xf->q.GetAngle();
        world.CreateBody(&definition)->CreateFixture(shape, 1.0f);
    }
    world.Step(0.0f, 8, 3);
    // Stays zero when there is no contact, so callers read a point count of 0 for boxes too far
    // apart.
    b2Manifold manifold = {};
    if (b2Contact* contact = world.GetContactList())
        manifold = *contact->GetManifold();
    return manifold;
}

TEST_F(Physics2DLibrary, RoundedBoxesMeetAtCornersAndFaces)
{
    const TarvoPolygonShape box = Box(0.5f, 0.5f, 0.5f);
    const b2Transform origin = Pose(0.0f, 0.0f, 0.0f);

    // The core corners (0.5, 0.5) and (1, 1) are about 0.71 apart, under the radii's sum of 1.02,
    // so they meet as two circles. With the second box at (1.8, 1.8) the gap is about 1.13 and
    // nothing touches.
    const b2Manifold corners = CollideInWorld(box, origin, box, Pose(1.5f, 1.5f, 0.0f));
    EXPECT_EQ(b2Manifold::e_circles, corners.type);
    ASSERT_EQ(1, corners.pointCount);
    EXPECT_EQ(b2Vec2(0.5f, 0.5f), corners.localPoint);
    EXPECT_EQ(b2Vec2(-0.5f, -0.5f), corners.points[0].localPoint);

    // Here the cores face each other across a gap of 0.5 along their full sides, which gives a
    // face contact with two points.
    const b2Manifold faces = CollideInWorld(box, origin, box, Pose(1.5f, 0.0f, 0.0f));
    EXPECT_NE(b2Manifold::e_circles, faces.type);
    EXPECT_EQ(2, faces.pointCount);

    // Too far apart for the corners' reach.
    EXPECT_EQ(0, CollideInWorld(box, origin, box, Pose(1.8f, 1.8f, 0.0f)).pointCount);

    // The library's own entry meets the corners as faces.
    TarvoPolygonContact::UseForPolygonPairs(false);
    EXPECT_NE(b2Manifold::e_circles, CollideInWorld(box, origin, box, Pose(1.5f, 1.5f, 0.0f)).type);
}

TEST_F(Physics2DLibrary, UnroundedBoxesCollideAsTheLibrary)
{
    const TarvoPolygonShape boxA = Box(1.0f, 0.5f, 0.0f);
    const TarvoPolygonShape boxB = Box(0.5f, 0.5f, 0.0f);
    const b2Transform xfA = Pose(0.0f, 0.0f, 0.0f);
    for (const b2Transform& xfB : { Pose(1.4f, 0.2f, 0.0f), Pose(1.2f, 0.9f, 0.7f), Pose(0.0f, 0.95f, 0.1f) })
    {
        b2Manifold expected = {};
        // The stock function runs directly on the same shapes, while CollideInWorld goes through
        // the contact installed for polygon pairs. Equal manifolds show that this contact changes
        // nothing when there is no rounding.
        b2CollidePolygons(&expected, &boxA, xfA, &boxB, xfB);
        // Without this a pose that misses would compare two empty manifolds and pass.
        ASSERT_GT(expected.pointCount, 0);
        const b2Manifold actual = CollideInWorld(boxA, xfA, boxB, xfB);
        ASSERT_EQ(expected.pointCount, actual.pointCount);
        EXPECT_EQ(expected.type, actual.type);
        EXPECT_EQ(expected.localNormal, actual.localNormal);
        for (int32 i = 0; i < expected.pointCount; ++i)
            EXPECT_EQ(expected.points[i].localPoint, actual.points[i].localPoint);
    }
}

TEST_F(Physics2DLibrary, PolygonValidity)
{
    const float weld = 6.25e-6f;
    struct Case
    {
        const char* name;
        std::vector<b2Vec2> points;
        bool valid;
    };
    // With "two welded", 1.001 merges into 1 and three corners remain, enough for a polygon. With
    // "all but two welded", three points lie within about 0.0014 of each other and collapse into
    // one, leaving two. The gap of 0.001 squared is 1e-6, below weld. Nine points exceed the
    // library's limit of eight.
    const Case cases[] = {
        { "square", { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1) }, true },
        { "two points", { b2Vec2(0, 0), b2Vec2(1, 0) }, false },
        { "nine points", std::vector<b2Vec2>(9, b2Vec2(0, 0)), false },
        { "two welded", { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1.001f, 0.0f), b2Vec2(0, 1) }, true },
        { "all but two welded", { b2Vec2(0, 0), b2Vec2(0.001f, 0.0f), b2Vec2(0.0f, 0.001f), b2Vec2(1, 1) }, false },
        { "collinear", { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(2, 0), b2Vec2(3, 0) }, false },
        { "tiny area", { b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(0.5f, 1e-7f) }, false },
        { "not finite", { b2Vec2(0, 0), b2Vec2(NAN, 0.0f), b2Vec2(1, 1) }, false },
    };
    for (const Case& c : cases)
    {
        const bool valid = IsValidPolygon(c.points.data(), static_cast<int32>(c.points.size()), weld);
        EXPECT_EQ(c.valid, valid) << c.name;
        if (!valid)
            continue;
        // What passes must not trip the library's own checks (they abort).
        b2PolygonShape polygon;
        polygon.Set(c.points.data(), static_cast<int32>(c.points.size()));
        // The square keeps its four corners; the other valid case ends with three because Set
        // welds close points itself.
        EXPECT_EQ(c.name == std::string("square") ? 4 : 3, polygon.m_count) << c.name;
    }
}
}
