/*
 * Turns a Geometry, a tagged box, sphere or capsule, into a validity verdict, a Bullet shape and a
 * world-space bounding box. PlaceBulletShape builds in storage its caller provides, and
 * CreateBulletShape wraps it with a heap block of its own. Neither builder calls IsValidGeometry,
 * so the values must have been checked before they get here.
 */
#include <cmath>
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{
namespace
{
// Bullet rounds a box's corners by its margin. The margin stays small beside
// the 0.1 to 1 unit objects of a game and never exceeds the smallest half
// extent, so the inner box never turns inside out.
const float kBoxMargin = 0.01f;

bool IsPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}
}

bool IsValidGeometry(const Geometry& geometry)
{
    switch (geometry.type)
    {
        case kGeometryBox:
            return IsPositiveFinite(geometry.halfExtents.x) && IsPositiveFinite(geometry.halfExtents.y) && IsPositiveFinite(geometry.halfExtents.z);
        case kGeometrySphere:
            return IsPositiveFinite(geometry.radius);
        case kGeometryCapsule:
            // A half height of zero passes, as the capsule then shrinks to a sphere, while a zero
            // radius does not.
            return IsPositiveFinite(geometry.radius) && std::isfinite(geometry.halfHeight) && geometry.halfHeight >= 0.0f;
    }
    return false;
}

btConvexShape* PlaceBulletShape(const Geometry& geometry, void* storage)
{
    switch (geometry.type)
    {
        case kGeometryBox:
        {
            btBoxShape* box = new (storage) btBoxShape(ToBullet(geometry.halfExtents));
            const Vector3f& h = geometry.halfExtents;
            // Half extents of (0.5, 0.004, 0.5) give a margin of 0.004, and a unit box gets the
            // full 0.01.
            box->setMargin(btMin(kBoxMargin, btMin(h.x, btMin(h.y, h.z))));
            return box;
        }
        case kGeometrySphere:
            return new (storage) btSphereShape(geometry.radius);
        case kGeometryCapsule:
            // Bullet takes the cylinder's whole length.
            return new (storage) btCapsuleShapeX(geometry.radius, 2.0f * geometry.halfHeight);
    }
    return nullptr;
}

btConvexShape* CreateBulletShape(const Geometry& geometry)
{
    // Bullet's shapes free themselves with btAlignedFree on delete.
    void* storage = btAlignedAlloc(kBulletShapeStorage, 16);
    btConvexShape* shape = storage != nullptr ? PlaceBulletShape(geometry, storage) : nullptr;
    // An unknown geometry type places nothing, so the block goes back here instead of leaking.
    if (shape == nullptr)
        btAlignedFree(storage);
    return shape;
}

Bounds ComputeWorldBounds(const Geometry& geometry, const Pose& pose, float inflation)
{
    Vector3f extent;
    switch (geometry.type)
    {
        case kGeometryBox:
        {
            const Vector3f x = RotateVector(pose.q, Vector3f(geometry.halfExtents.x, 0, 0));
            const Vector3f y = RotateVector(pose.q, Vector3f(0, geometry.halfExtents.y, 0));
            const Vector3f z = RotateVector(pose.q, Vector3f(0, 0, geometry.halfExtents.z));
            // Summing the absolute parts of the three turned half axes gives the tightest
            // axis-aligned box. A unit box turned 45 degrees about Z reaches 0.354 + 0.354 = 0.707
            // along X and Y and 0.5 along Z.
            for (int i = 0; i < 3; ++i)
                extent[i] = std::fabs(x[i]) + std::fabs(y[i]) + std::fabs(z[i]);
            break;
        }
        case kGeometrySphere:
            extent = Vector3f(geometry.radius, geometry.radius, geometry.radius);
            break;
        case kGeometryCapsule:
        {
            // The capsule lies along its local X axis, as btCapsuleShapeX builds it, and the
            // radius is added after the turn because the round caps look alike from every side.
            const Vector3f axis = RotateVector(pose.q, Vector3f(geometry.halfHeight, 0, 0));
            for (int i = 0; i < 3; ++i)
                extent[i] = std::fabs(axis[i]) + geometry.radius;
            break;
        }
    }
    extent *= inflation;
    return Bounds{pose.p - extent, pose.p + extent};
}

}
