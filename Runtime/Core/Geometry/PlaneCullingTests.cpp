// Box and sphere culling against plane lists, scalar and four at a time.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Geometry/GeometryTestHelpers.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"

namespace
{
// The box -1..1 on every axis as six inward-facing planes.
const Plane kCubePlanes[kFrustumPlaneCount] = {
    Plane(Vector3f(1, 0, 0), 1), Plane(Vector3f(-1, 0, 0), 1), Plane(Vector3f(0, 1, 0), 1),
    Plane(Vector3f(0, -1, 0), 1), Plane(Vector3f(0, 0, 1), 1), Plane(Vector3f(0, 0, -1), 1),
};

// The furthest corner is at -1 + 1 = 0 in the first case, which passes, and at -0.001 in the
// second, which doesn't. With a count of 0 no plane is looked at, so even the box at -9 passes.
TEST(PlaneCulling, BoxTouchingAPlaneFromBehindPasses)
{
    const Plane keepPositiveX(Vector3f(1, 0, 0), 0);
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(-1, 5, 5), Vector3f(1, 1, 1)), &keepPositiveX, 1));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(-1.001f, 5, 5), Vector3f(1, 1, 1)), &keepPositiveX, 1));
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(-9, 0, 0), Vector3f(1, 1, 1)), &keepPositiveX, 0));
}

// Slots 6 and 7 must repeat plane 5, as no real plane is left for them.
TEST(PlaneCulling, PreparedPlanesAreTransposedAndPaddedWithTheLastPlane)
{
    PlaneBlock blocks[2];
    EXPECT_EQ(8, PrepareOptimizedPlanes(kCubePlanes, 6, blocks));
    for (int i = 0; i < 8; ++i)
    {
        const Plane& expected = kCubePlanes[i < 6 ? i : 5];
        const PlaneBlock& block = blocks[i / 4];
        EXPECT_EQ(expected.normal, Vector3f(block.x[i % 4], block.y[i % 4], block.z[i % 4])) << "slot " << i;
        EXPECT_EQ(expected.distance, block.distance[i % 4]) << "slot " << i;
    }
    // A count that is already a multiple of four must not gain a padding block.
    EXPECT_EQ(4, PrepareOptimizedPlanes(kCubePlanes, 4, blocks));
    EXPECT_EQ(0, PrepareOptimizedPlanes(kCubePlanes, 0, blocks));
}

// The results must be equal for every box, not merely close, because both versions do the same
// operations in the same order. There are 13 x values, 9 y values and 3 extents, so 351 boxes for
// each plane count; extent 0 makes the box a single point.
TEST(PlaneCulling, FourPlaneTestAgreesWithTheScalarTest)
{
    // Tilted planes as well as the cube's; boxes inside, touching, straddling
    // and outside, for every plane count.
    std::vector<Plane> planes(kCubePlanes, kCubePlanes + kFrustumPlaneCount);
    planes.push_back(Plane(Normalize(Vector3f(1, 1, 0)), 0.5f));
    planes.push_back(Plane(Normalize(Vector3f(-1, 2, -3)), 0.25f));
    std::vector<AABB> boxes;
    for (float x = -3.0f; x <= 3.0f; x += 0.5f)
        for (float y = -3.0f; y <= 3.0f; y += 0.75f)
            for (float extent : { 0.0f, 0.5f, 1.0f })
                boxes.push_back(AABB(Vector3f(x, y, 0.5f * x - y), Vector3f(extent, 0.5f * extent, extent)));

    PlaneBlock blocks[GetPlaneBlockCount(8)];
    int accepted = 0, rejected = 0;
    for (int count = 1; count <= static_cast<int>(planes.size()); ++count)
    {
        const int padded = PrepareOptimizedPlanes(planes.data(), count, blocks);
        for (const AABB& box : boxes)
        {
            const bool scalar = IntersectAABBPlaneBounds(box, planes.data(), count);
            ASSERT_EQ(scalar, IntersectAABBPlaneBoundsOptimized(box, blocks, padded)) << count << " planes, " << ::testing::PrintToString(box);
            // Only counts of five to eight fill both blocks. For fewer planes the second block
            // hasn't been written, and the unrolled test would read it regardless.
            if (padded == 8)
            {
                ASSERT_EQ(scalar, IntersectAABBTwoPlaneBlocks(box, blocks)) << count << " planes, " << ::testing::PrintToString(box);
            }
            (scalar ? accepted : rejected) += 1;
        }
    }
    // The table exercises both answers.
    EXPECT_GT(accepted, 100);
    // Without both minimums the comparison could pass on boxes that all get the same answer.
    EXPECT_GT(rejected, 100);
}

TEST(PlaneCulling, FrustumMaskSelectsThePlanes)
{
    const AABB farRight(Vector3f(5, 0, 0), Vector3f(1, 1, 1));  // behind plane 1 (x ≤ 1) only
    EXPECT_FALSE(IntersectAABBFrustumFull(farRight, kCubePlanes));
    EXPECT_TRUE(IntersectAABBFrustum(farRight, kCubePlanes, 0));
    EXPECT_TRUE(IntersectAABBFrustum(farRight, kCubePlanes, 0x3D));
    EXPECT_FALSE(IntersectAABBFrustum(farRight, kCubePlanes, 0x02));
    EXPECT_TRUE(IntersectAABBFrustumFull(AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), kCubePlanes));
}

TEST(PlaneCulling, SphereIsCulledOnlyWhollyBehindAPlane)
{
    PlaneBlock blocks[2];
    const int padded = PrepareOptimizedPlanes(kCubePlanes, kFrustumPlaneCount, blocks);
    EXPECT_TRUE(IntersectSpherePlaneBoundsOptimized(Vector4f(0, 0, 0, 0.1f), blocks, padded));
    // Signed distance -1 to plane 2 (y ≥ -1): touching at radius 1.
    EXPECT_TRUE(IntersectSpherePlaneBoundsOptimized(Vector4f(0, -2, 0, 1.0f), blocks, padded));
    // The distance of -1 is now below -0.99, so a slightly smaller radius turns touching into
    // culled.
    EXPECT_FALSE(IntersectSpherePlaneBoundsOptimized(Vector4f(0, -2, 0, 0.99f), blocks, padded));
    // Plane 5 gives -3.5 + 1 = -2.5, below -2. It sits in the second block, so this also shows
    // that the loop goes past the first.
    EXPECT_FALSE(IntersectSpherePlaneBoundsOptimized(Vector4f(0, 0, 3.5f, 2.0f), blocks, padded));  // behind the padded plane 5
}

// Points on a plane have distance 0 and don't count as behind it. An empty list has no plane to be
// behind, so the result there is 0 however far out the point is.
TEST(PlaneCulling, DistanceBehindNearestPlane)
{
    struct Case
    {
        Vector3f point;
        float expected;
    };
    const Case cases[] = {
        { { 0.0f, 0.5f, -0.5f }, 0.0f },  // in front of every plane
        { { 1.0f, 1.0f, 1.0f }, 0.0f },   // on three planes
        { { 3.0f, 0.0f, 0.0f }, 2.0f },   // behind x ≤ 1 by 2
        { { 3.0f, -1.5f, 0.0f }, 0.5f },  // behind by 2 and 0.5: the nearer counts
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, DistanceBehindNearestPlane(c.point, kCubePlanes, kFrustumPlaneCount)) << ::testing::PrintToString(c.point);
    EXPECT_EQ(0.0f, DistanceBehindNearestPlane(Vector3f(9, 9, 9), kCubePlanes, 0));
}
}
