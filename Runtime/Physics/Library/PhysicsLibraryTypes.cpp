/*
 * Rotates, composes, inverts and checks rigid poses, and builds geometry descriptions.
 * Composition, inversion and point transforms rest on RotateVector, which expects a unit
 * quaternion; the pose overload of IsFinite tests for one. The geometry builders set the fields
 * their kind uses, leave the rest at their defaults and do not check the values.
 */
#include <cmath>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"

namespace PhysicsLib
{

Vector3f RotateVector(const Quaternionf& q, const Vector3f& v)
{
    const Vector3f axis(q.x, q.y, q.z);
    // A quarter turn about Z has q.z = q.w = 0.7071. For v = (1, 0, 0), t is (0, 1.4142, 0), t * w
    // is (0, 1, 0) and the last cross product is (-1, 0, 0), which sum to (0, 1, 0).
    const Vector3f t = Cross(axis, v) * 2.0f;
    return v + t * q.w + Cross(axis, t);
}

Pose operator*(const Pose& a, const Pose& b)
{
    // Applies b first, then a, so b's offset is turned by a's rotation before a's own offset is
    // added.
    return Pose{a.q * b.q, a.p + RotateVector(a.q, b.p)};
}

Pose Inverse(const Pose& pose)
{
    // The conjugate equals the inverse for unit quaternions only.
    const Quaternionf inverse = Conjugate(pose.q);
    return Pose{inverse, -RotateVector(inverse, pose.p)};
}

Vector3f TransformPoint(const Pose& pose, const Vector3f& point)
{
    return pose.p + RotateVector(pose.q, point);
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Pose& pose)
{
    // The squared length must lie within 0.001 of 1, so an all-zero quaternion is refused although
    // its parts are finite.
    return IsFinite(pose.p) && std::isfinite(pose.q.x) && std::isfinite(pose.q.y) && std::isfinite(pose.q.z) && std::isfinite(pose.q.w)
        && std::fabs(Dot(pose.q, pose.q) - 1.0f) < 1e-3f;
}

Geometry Geometry::Box(const Vector3f& halfExtents)
{
    Geometry geometry;
    geometry.type = kGeometryBox;
    geometry.halfExtents = halfExtents;
    return geometry;
}

Geometry Geometry::Sphere(float radius)
{
    Geometry geometry;
    geometry.type = kGeometrySphere;
    geometry.radius = radius;
    return geometry;
}

Geometry Geometry::Capsule(float radius, float halfHeight)
{
    Geometry geometry;
    geometry.type = kGeometryCapsule;
    geometry.radius = radius;
    geometry.halfHeight = halfHeight;
    return geometry;
}

Geometry Geometry::Convex(ConvexMesh* mesh, const Vector3f& scale)
{
    Geometry geometry;
    geometry.type = kGeometryConvexMesh;
    // Just the pointer is kept, so the mesh must outlive the geometry.
    geometry.convexMesh = mesh;
    geometry.meshScale = scale;
    return geometry;
}

Geometry Geometry::Triangles(TriangleMesh* mesh, const Vector3f& scale)
{
    Geometry geometry;
    geometry.type = kGeometryTriangleMesh;
    geometry.triangleMesh = mesh;
    geometry.meshScale = scale;
    return geometry;
}

Geometry Geometry::Heights(HeightField* field, float heightScale, float rowScale, float columnScale)
{
    Geometry geometry;
    geometry.type = kGeometryHeightField;
    geometry.heightField = field;
    geometry.heightScale = heightScale;
    geometry.rowScale = rowScale;
    geometry.columnScale = columnScale;
    return geometry;
}

}
