#include <cmath>
#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include "Runtime/Physics/Library/MeshInternal.h"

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

bool IsValidMeshScale(const Vector3f& scale)
{
    return IsFinite(scale) && scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

// A mesh's local bounds scaled along its axes.
void ScaledMeshBounds(const Geometry& geometry, btVector3& minimum, btVector3& maximum)
{
    const bool convex = geometry.type == kGeometryConvexMesh;
    const btVector3 scale = convex ? ToBullet(geometry.meshScale) : SurfaceScale(geometry);
    const btVector3 a = (convex ? Impl(*geometry.convexMesh).localMinimum : SurfaceMesh(geometry).localMinimum) * scale;
    const btVector3 b = (convex ? Impl(*geometry.convexMesh).localMaximum : SurfaceMesh(geometry).localMaximum) * scale;
    minimum = a;
    minimum.setMin(b);
    maximum = a;
    maximum.setMax(b);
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
            return IsPositiveFinite(geometry.radius) && std::isfinite(geometry.halfHeight) && geometry.halfHeight >= 0.0f;
        case kGeometryConvexMesh:
            return geometry.convexMesh != nullptr && IsValidMeshScale(geometry.meshScale);
        case kGeometryTriangleMesh:
            return geometry.triangleMesh != nullptr && IsValidMeshScale(geometry.meshScale);
        case kGeometryHeightField:
            return geometry.heightField != nullptr && IsValidMeshScale(Vector3f(geometry.rowScale, geometry.heightScale, geometry.columnScale));
    }
    return false;
}

btCollisionShape* CreateBulletShape(const Geometry& geometry)
{
    if (IsSurfaceGeometry(geometry))
        return new btScaledBvhTriangleMeshShape(SurfaceMesh(geometry).shape, SurfaceScale(geometry));
    return CreateConvexBulletShape(geometry);
}

btConvexShape* CreateConvexBulletShape(const Geometry& geometry)
{
    switch (geometry.type)
    {
        case kGeometryBox:
        {
            btBoxShape* box = new btBoxShape(ToBullet(geometry.halfExtents));
            const Vector3f& h = geometry.halfExtents;
            box->setMargin(btMin(kBoxMargin, btMin(h.x, btMin(h.y, h.z))));
            return box;
        }
        case kGeometrySphere:
            return new btSphereShape(geometry.radius);
        case kGeometryCapsule:
            // Bullet takes the cylinder's whole length.
            return new btCapsuleShapeX(geometry.radius, 2.0f * geometry.halfHeight);
        case kGeometryConvexMesh:
        {
            // The hull's points are shared; each shape scales them itself.
            ConvexMeshImpl& mesh = Impl(*geometry.convexMesh);
            btConvexPointCloudShape* hull = new btConvexPointCloudShape(&mesh.points[0], mesh.points.size(), ToBullet(geometry.meshScale), false);
            hull->setMargin(0.0f);
            hull->recalcLocalAabb();
            return hull;
        }
        case kGeometryTriangleMesh:
        case kGeometryHeightField:
            break;
    }
    return nullptr;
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
            for (int i = 0; i < 3; ++i)
                extent[i] = std::fabs(x[i]) + std::fabs(y[i]) + std::fabs(z[i]);
            break;
        }
        case kGeometrySphere:
            extent = Vector3f(geometry.radius, geometry.radius, geometry.radius);
            break;
        case kGeometryCapsule:
        {
            const Vector3f axis = RotateVector(pose.q, Vector3f(geometry.halfHeight, 0, 0));
            for (int i = 0; i < 3; ++i)
                extent[i] = std::fabs(axis[i]) + geometry.radius;
            break;
        }
        case kGeometryConvexMesh:
        case kGeometryTriangleMesh:
        case kGeometryHeightField:
        {
            btVector3 minimum, maximum;
            ScaledMeshBounds(geometry, minimum, maximum);
            const btVector3 halfExtent = (maximum - minimum) * 0.5f;
            const btMatrix3x3 rotation(ToBullet(pose.q));
            const Vector3f centre = pose.p + FromBullet(rotation * ((minimum + maximum) * 0.5f));
            extent = FromBullet(rotation.absolute() * halfExtent) * inflation;
            return Bounds{centre - extent, centre + extent};
        }
    }
    extent *= inflation;
    return Bounds{pose.p - extent, pose.p + extent};
}

}
