#include "Runtime/Physics/Library/ConvexQueries.h"
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace PhysicsLib
{
namespace
{
// The sphere of the point test is tiny, not empty: GJK needs a support.
const float kPointRadius = 1e-6f;

bool Contains(const btConvexShape& shape, const btTransform& pose, const btVector3& point)
{
    btVector3 minimum, maximum;
    shape.getAabb(pose, minimum, maximum);
    if (point.x() < minimum.x() || point.y() < minimum.y() || point.z() < minimum.z() || point.x() > maximum.x() || point.y() > maximum.y()
        || point.z() > maximum.z())
        return false;
    btGjkEpaSolver2::sResults results;
    return btGjkEpaSolver2::SignedDistance(point, 0.0f, &shape, pose, results) < 0.0f;
}
}

bool ClipRayToBox(const btVector3& from, const btVector3& direction, const btVector3& minimum, const btVector3& maximum, float& near, float& far)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (direction[axis] == 0.0f)
        {
            if (from[axis] < minimum[axis] || from[axis] > maximum[axis])
                return false;
            continue;
        }
        float t0 = (minimum[axis] - from[axis]) / direction[axis];
        float t1 = (maximum[axis] - from[axis]) / direction[axis];
        if (t0 > t1)
            btSwap(t0, t1);
        near = btMax(near, t0);
        far = btMin(far, t1);
        if (near > far)
            return false;
    }
    return true;
}

bool RaycastShape(const btConvexShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& direction,
    float maxDistance, RaycastHit& hit)
{
    if (Contains(shape, pose, origin))
    {
        hit.position = FromBullet(origin);
        hit.normal = FromBullet(-direction);
        hit.distance = 0.0f;
        return true;
    }
    // Only the stretch of the ray inside the shape's bounds can hit. The
    // cast covers that stretch, started a bounds' diagonal ahead of it, with
    // the shape moved to the origin: an unbounded ray (infinity, or the
    // largest float) and a shape far out then cast as short and as precisely
    // as a ray that ends behind a shape near the origin.
    btVector3 minimum, maximum;
    shape.getAabb(pose, minimum, maximum);
    float near = 0.0f, far = maxDistance;
    if (!ClipRayToBox(origin, direction, minimum, maximum, near, far))
        return false;
    const float start = btMax(0.0f, near - (maximum - minimum).length());
    const btVector3 offset = pose.getOrigin();
    const btTransform centred(pose.getBasis(), btVector3(0, 0, 0));
    btSphereShape point(kPointRadius);
    SweepHit sweep;
    if (!SweepShape(point, btTransform(btQuaternion::getIdentity(), (origin - offset) + direction * start), direction, far - start, shape,
            centred, 0, sweep))
        return false;
    hit.position = sweep.position + FromBullet(offset);
    hit.normal = sweep.normal;
    hit.distance = start + sweep.distance;
    return true;
}

bool BoundsKeepApart(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB)
{
    btVector3 minimumA, maximumA, minimumB, maximumB;
    a.getAabb(poseA, minimumA, maximumA);
    b.getAabb(poseB, minimumB, maximumB);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (minimumA[axis] > maximumB[axis] + kApartGap || minimumB[axis] > maximumA[axis] + kApartGap)
            return true;
    }
    return false;
}

bool StartsClear(const btConvexShape& swept, const btTransform& start, const btConvexShape& target, const btTransform& targetPose,
    const btVector3& direction, CoreDistance& cores)
{
    // Most candidates of a sweep lie ahead of its start, not on it: their
    // bounds settle it. Of the rest, GJK between the cores (a capsule's
    // segment, a box less its margin) converges in a few steps where GJK
    // between the rounded shapes takes many; GJK's distance may exceed the
    // true one by its relative accuracy, so that much is taken off first.
    if (BoundsKeepApart(swept, start, target, targetPose))
        return true;
    cores.apart = btGjkEpaSolver2::Distance(&swept, start, &target, targetPose, direction, cores.results);
    return cores.apart && cores.results.distance * (1.0f - kGjkAccuracy) - swept.getMargin() - target.getMargin() > kApartGap;
}

bool SweepShape(const btConvexShape& swept, const btTransform& start, const btVector3& direction, float distance,
    const btConvexShape& target, const btTransform& targetPose, uint32_t hitFlags, SweepHit& hit)
{
    CoreDistance cores;
    btGjkEpaSolver2::sResults penetration;
    if (!StartsClear(swept, start, target, targetPose, direction, cores)
        && btGjkEpaSolver2::Penetration(&swept, start, &target, targetPose, direction, penetration))
    {
        hit.distance = 0.0f;
        hit.normal = FromBullet(-direction);
        hit.position = FromBullet(penetration.witnesses[1]);
        if ((hitFlags & kHitMinimumTranslation) == 0)
            return true;
        // The translation that separates the swept shape: its depth along
        // the normal pointing away from the target. Shapes that overlap by
        // their margins only take it from their cores' distance, which GJK
        // finds reliably whatever the shapes' sizes.
        if (cores.apart)
        {
            const btVector3 apart = cores.results.witnesses[0] - cores.results.witnesses[1];
            if (apart.length2() > 0.0f)
            {
                hit.distance = btMin(0.0f, cores.results.distance - swept.getMargin() - target.getMargin());
                hit.normal = FromBullet(apart.normalized());
            }
        }
        else if (penetration.distance < 0.0f)
        {
            hit.distance = penetration.distance;
            hit.normal = FromBullet(penetration.normal);
        }
        return true;
    }
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast caster(&swept, &target, &simplex);
    btConvexCast::CastResult result;
    result.m_fraction = 1.0f;
    const btTransform end(start.getBasis(), start.getOrigin() + direction * distance);
    if (!caster.calcTimeOfImpact(start, end, targetPose, targetPose, result) || result.m_fraction > 1.0f)
        return false;
    btVector3 normal = result.m_normal;
    if (normal.length2() > 0.0f)
        normal.normalize();
    if (normal.dot(direction) > 0.0f)
        normal = -normal;
    hit.distance = result.m_fraction * distance;
    hit.normal = FromBullet(normal);
    hit.position = FromBullet(result.m_hitPoint);
    return true;
}

bool OverlapShapes(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB)
{
    // GJK's distance is between the shapes' cores: their margins
    // (a sphere's whole radius) lie around them.
    btGjkEpaSolver2::sResults results;
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, btVector3(1, 0, 0), results))
        return true;
    return results.distance <= a.getMargin() + b.getMargin();
}

}
