#pragma once
// Culling of boxes and spheres against plane lists (frusta, shadow-caster
// volumes). Lists are tested one plane at a time, or, after being transposed
// once by PrepareOptimizedPlanes, four planes per step. Every test stops at the
// first plane that rejects.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector4.h"

enum { kFrustumPlaneCount = 6 };

// Four planes transposed for four-wide tests.
struct PlaneBlock
{
    float x[4];
    float y[4];
    float z[4];
    float distance[4];
};

// The number of blocks PrepareOptimizedPlanes writes for count planes.
constexpr int GetPlaneBlockCount(int count)
{
    return count > 0 ? (count + 3) / 4 : 0;
}

// Writes the planes transposed into GetPlaneBlockCount(count) blocks, the
// last one filled up by repeating the last plane; returns count rounded up to
// a multiple of 4 (0 for count ≤ 0).
int PrepareOptimizedPlanes(const Plane* planes, int count, PlaneBlock* out);

// False as soon as the whole box lies behind one plane; true for count ≤ 0.
// A box touching a plane from behind passes.
bool IntersectAABBPlaneBounds(const AABB& aabb, const Plane* planes, int count);
// The same test over the six frustum planes.
bool IntersectAABBFrustumFull(const AABB& aabb, const Plane planes[kFrustumPlaneCount]);
// The same test over the frustum planes whose bit is set (bit 0 = plane 0); a
// zero mask is true.
bool IntersectAABBFrustum(const AABB& aabb, const Plane planes[kFrustumPlaneCount], uint32_t planeMask);
// IntersectAABBPlaneBounds four planes at a time; paddedCount is what
// PrepareOptimizedPlanes returned.
bool IntersectAABBPlaneBoundsOptimized(const AABB& aabb, const PlaneBlock* blocks, int paddedCount);
// False when the sphere (centre, radius) lies wholly behind a plane.
bool IntersectSpherePlaneBoundsOptimized(const Vector4f& sphere, const PlaneBlock* blocks, int paddedCount);

// How far the point lies behind the nearest plane it is behind (the one with
// the largest negative signed distance e): -e; 0 when it is in front of every
// plane.
float DistanceBehindNearestPlane(const Vector3f& point, const Plane* planes, int count);
