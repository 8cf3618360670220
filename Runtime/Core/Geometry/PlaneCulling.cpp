/*
 * Rejects boxes and spheres that lie wholly behind some plane of a list, and measures how far a
 * point is behind a list. The scalar box tests all go through one corner-distance helper, whose
 * arithmetic the four-wide test in the header mirrors. Plane lists for the four-wide tests must
 * first go through PrepareOptimizedPlanes, and its return value is the count those tests expect.
 */
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include <cmath>
#include <cstdint>

// The signed distance of the box corner that lies furthest in front of the
// plane. The four-wide test repeats these operations in this order, so the
// two agree exactly.
static inline float FurthestCornerDistance(float nx, float ny, float nz, float distance, const AABB& aabb)
{
    const Vector3f& c = aabb.m_Center;
    const Vector3f& e = aabb.m_Extent;
    // The absolute normal picks the corner furthest along the normal without a branch on signs.
    // For the plane x ≥ 0, a box with centre x = -1 and extent 1 gives -1 + 1 = 0.
    return (nx * c.x + ny * c.y + nz * c.z + distance) + (std::fabs(nx) * e.x + std::fabs(ny) * e.y + std::fabs(nz) * e.z);
}

int PrepareOptimizedPlanes(const Plane* planes, int count, PlaneBlock* out)
{
    const int blockCount = GetPlaneBlockCount(count);
    for (int block = 0; block < blockCount; ++block)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const int index = block * 4 + lane;
            // Six planes fill two blocks, and lanes 2 and 3 of the second repeat plane 5. A
            // repeated plane gives the same answer again, so padding cannot change a result. With
            // a count of 0 there are no blocks and count - 1 is never used as an index.
            const Plane& plane = planes[index < count ? index : count - 1];
            out[block].x[lane] = plane.normal.x;
            out[block].y[lane] = plane.normal.y;
            out[block].z[lane] = plane.normal.z;
            out[block].distance[lane] = plane.distance;
            out[block].absX[lane] = std::fabs(plane.normal.x);
            out[block].absY[lane] = std::fabs(plane.normal.y);
            out[block].absZ[lane] = std::fabs(plane.normal.z);
        }
    }
    return blockCount * 4;
}

bool IntersectAABBPlaneBounds(const AABB& aabb, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Plane& p = planes[i];
        if (FurthestCornerDistance(p.normal.x, p.normal.y, p.normal.z, p.distance, aabb) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustumFull(const AABB& aabb, const Plane planes[kFrustumPlaneCount])
{
    return IntersectAABBPlaneBounds(aabb, planes, kFrustumPlaneCount);
}

bool IntersectAABBFrustum(const AABB& aabb, const Plane planes[kFrustumPlaneCount], uint32_t planeMask)
{
    for (int i = 0; i < kFrustumPlaneCount; ++i)
    {
        if ((planeMask & (1u << i)) != 0 && !IntersectAABBPlaneBounds(aabb, &planes[i], 1))
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBoundsOptimized(const Vector4f& sphere, const PlaneBlock* blocks, int paddedCount)
{
    for (int block = 0; block < paddedCount / 4; ++block)
    {
        const PlaneCullingLanes::Float4 distance = PlaneCullingLanes::Load(blocks[block].x) * sphere.x + PlaneCullingLanes::Load(blocks[block].y) * sphere.y + PlaneCullingLanes::Load(blocks[block].z) * sphere.z
            + PlaneCullingLanes::Load(blocks[block].distance);
        // The centre may be behind a plane by up to the radius, so a sphere that just touches from
        // behind is kept.
        if (PlaneCullingLanes::AnyLaneSet(distance < -sphere.w))
            return false;
    }
    return true;
}

float DistanceBehindNearestPlane(const Vector3f& point, const Plane* planes, int count)
{
    bool found = false;
    float nearest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float e = planes[i].GetDistanceToPoint(point);
        // Among negative distances the largest is the closest to zero: of -2 and -0.5 the second
        // wins, and the result is 0.5.
        if (e < 0.0f && (!found || e > nearest))
        {
            nearest = e;
            found = true;
        }
    }
    return found ? -nearest : 0.0f;
}
