#pragma once
// Exact tests of one convex Bullet shape against another, shared by the
// scene queries and the single-shape queries. Each is safe to run from
// several threads at once.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{

// Clips the ray's [near, far] to a box; false when it misses.
bool ClipRayToBox(const btVector3& from, const btVector3& direction, const btVector3& minimum, const btVector3& maximum, float& near, float& far);
// A ray against one shape at a world pose, of any length up to infinity. A
// ray starting inside hits at distance 0 with the normal against the ray.
bool RaycastShape(const btConvexShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& direction,
    float maxDistance, RaycastHit& hit);
// Shapes closer than GJK's touching distance (1e-4) count as overlapping;
// shapes further apart than this gap leave no doubt that they do not.
const float kApartGap = 1e-3f;
// GJK stops when its distance is within this fraction of the true one.
const float kGjkAccuracy = 1e-4f;
// True when the shapes' bounds at their poses are more than the gap apart
// on some axis: then the shapes cannot overlap.
bool BoundsKeepApart(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB);
// GJK's distance between two shapes' cores; apart is false when the cores
// touch or GJK was not asked.
struct CoreDistance
{
    bool apart = false;
    btGjkEpaSolver2::sResults results;
};
// True when a swept shape certainly starts clear of the target, by more than
// the gap; the penetration test would find no overlap there. Fills cores
// when the bounds alone do not settle it.
bool StartsClear(const btConvexShape& swept, const btTransform& start, const btConvexShape& target, const btTransform& targetPose,
    const btVector3& direction, CoreDistance& cores);
// A shape swept along a unit direction against another. One that starts
// inside hits at distance 0 (normal against the sweep), or with the minimum
// translation asked for, at minus the depth with the normal that separates.
bool SweepShape(const btConvexShape& swept, const btTransform& start, const btVector3& direction, float distance,
    const btConvexShape& target, const btTransform& targetPose, uint32_t hitFlags, SweepHit& hit);
bool OverlapShapes(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB);

}
