// Queries against one shape of any geometry. Convex targets go to the GJK
// queries; a triangle mesh (or a height field's surface) is tested triangle by triangle, visiting only the
// triangles its BVH finds in the query's bounds, and names a hit's triangle
// by its index among the cooked source's triangles. Back faces (seen from
// the ray or the sweep's direction) count only with kHitMeshBothSides.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAabbUtil2.h>
#include "Runtime/Physics/Library/ConvexQueries.h"
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
template<class Visit>
struct MeshTriangleVisitor final : btTriangleCallback
{
    MeshTriangleVisitor(Visit& inVisit, const TriangleMeshImpl& inMesh) : visit(inVisit), mesh(inMesh) {}
    // Bullet reports a triangle's position in the cooked order; the remap turns it into the source
    // index that hits carry. The part number is ignored because FinishTriangleMesh adds a single
    // part.
    void processTriangle(btVector3* triangle, int, int triangleIndex) override
    {
        if (triangleIndex >= 0 && triangleIndex < mesh.remap.size())
            visit(triangle, mesh.remap[triangleIndex]);
    }
    Visit& visit;
    const TriangleMeshImpl& mesh;
};

// The mesh's triangles within local bounds, scaled, in the shape's space.
template<class Visit>
void VisitMeshTriangles(const btCollisionShape& target, const Geometry& geometry, const btVector3& minimum, const btVector3& maximum, Visit visit)
{
    // The cast below holds for surface geometry alone, which the public functions check before
    // they come here. SurfaceMesh supplies the remap that belongs to the triangles being visited.
    MeshTriangleVisitor<Visit> visitor(visit, SurfaceMesh(geometry));
    static_cast<const btConcaveShape&>(target).processAllTriangles(&visitor, minimum, maximum);
}

// World bounds brought into the target's space.
void BoundsInTarget(const btTransform& targetPose, const btVector3& minimum, const btVector3& maximum, btVector3& localMinimum,
    btVector3& localMaximum)
{
    // The result encloses the rotated box and can be larger than it, which adds candidate
    // triangles but loses none.
    btTransformAabb(minimum, maximum, 0.0f, targetPose.inverse(), localMinimum, localMaximum);
}

// The ray is moved into the target's space so the triangles need no transform. The pose is rigid,
// so distances measured there also hold in the world.
bool RaycastMesh(const btCollisionShape& target, const Geometry& geometry, const btTransform& pose, const btVector3& origin,
    const btVector3& direction, float maxDistance, uint32_t hitFlags, RaycastHit& hit)
{
    const btTransform inverse = pose.inverse();
    const btVector3 from = inverse * origin;
    const btVector3 localDirection = inverse.getBasis() * direction;
    btVector3 minimum, maximum;
    target.getAabb(btTransform::getIdentity(), minimum, maximum);
    float near = 0.0f, far = maxDistance;
    // Clipping to the mesh's bounds keeps the BVH query small: a ray of length 100 that starts 4
    // above a flat floor asks for triangles near t = 4, not along its whole length.
    if (!ClipRayToBox(from, localDirection, minimum, maximum, near, far))
        return false;
    btVector3 boxMinimum = from + localDirection * near, boxMaximum = boxMinimum;
    boxMinimum.setMin(from + localDirection * far);
    boxMaximum.setMax(from + localDirection * far);

    const bool bothSides = (hitFlags & kHitMeshBothSides) != 0;
    bool found = false;
    float best = maxDistance;
    btVector3 bestNormal;
    VisitMeshTriangles(target, geometry, boxMinimum, boxMaximum, [&](const btVector3* v, uint32_t sourceIndex) {
        // Solves from + t * direction = v0 + u * edge1 + w * edge2. For corners (-2, 0, -2), (2,
        // 0, 2), (2, 0, -2) and a downward ray from (1.5, 4, -1.5), the determinant is 16, u is
        // 0.125, w is 0.75 and t is 4.
        const btVector3 edge1 = v[1] - v[0], edge2 = v[2] - v[0];
        const btVector3 p = localDirection.cross(edge2);
        const float determinant = edge1.dot(p);
        // A positive determinant: the ray meets the front (counter-clockwise) side.
        if (determinant == 0.0f || (!bothSides && determinant < 0.0f))
            return;
        const float inverseDeterminant = 1.0f / determinant;
        const btVector3 s = from - v[0];
        const float u = s.dot(p) * inverseDeterminant;
        if (u < 0.0f || u > 1.0f)
            return;
        const btVector3 q = s.cross(edge1);
        const float w = localDirection.dot(q) * inverseDeterminant;
        if (w < 0.0f || u + w > 1.0f)
            return;
        const float t = edge2.dot(q) * inverseDeterminant;
        // Before the first hit, t equal to best is accepted so that a triangle exactly at
        // maxDistance counts. After it, a tie keeps the triangle visited first.
        if (t < 0.0f || t > best || (found && t == best))
            return;
        found = true;
        best = t;
        hit.u = u;
        hit.v = w;
        hit.faceIndex = sourceIndex;
        bestNormal = edge1.cross(edge2).normalized();
        // A back face, reached here with bothSides set, gets its normal turned to face the ray.
        if (determinant < 0.0f)
            bestNormal = -bestNormal;
    });
    if (!found)
        return false;
    hit.distance = best;
    hit.position = FromBullet(origin + direction * best);
    hit.normal = FromBullet(pose.getBasis() * bestNormal);
    return true;
}

bool SweepMesh(const btConvexShape& swept, const btTransform& start, const btVector3& direction, float distance, const btCollisionShape& target,
    const Geometry& geometry, const btTransform& targetPose, uint32_t hitFlags, SweepHit& hit)
{
    btVector3 minimum, maximum, endMinimum, endMaximum;
    swept.getAabb(start, minimum, maximum);
    // The query box joins the bounds at both ends of the path. A sphere of radius 0.5 swept down
    // 10 from y = 3 covers y from -7.5 to 3.5.
    endMinimum = minimum + direction * distance;
    endMaximum = maximum + direction * distance;
    minimum.setMin(endMinimum);
    maximum.setMax(endMaximum);
    btVector3 localMinimum, localMaximum;
    BoundsInTarget(targetPose, minimum, maximum, localMinimum, localMaximum);

    const bool bothSides = (hitFlags & kHitMeshBothSides) != 0;
    bool found = false;
    float best = distance;
    VisitMeshTriangles(target, geometry, localMinimum, localMaximum, [&](const btVector3* v, uint32_t sourceIndex) {
        const btVector3 a = targetPose * v[0], b = targetPose * v[1], c = targetPose * v[2];
        // A normal pointing along the sweep marks a back face. A triangle parallel to the sweep
        // gives zero and is still tested.
        if (!bothSides && (b - a).cross(c - a).dot(direction) > 0.0f)
            return;
        btTriangleShape triangle(a, b, c);
        // The corners are already in world space, hence the identity pose below. A zero margin
        // keeps Bullet's default margin from thickening the triangle and shortening the distance.
        triangle.setMargin(0.0f);
        SweepHit candidate;
        // Passing best as the sweep length means later triangles are searched no farther than the
        // nearest hit so far.
        if (!SweepShape(swept, start, direction, best, triangle, btTransform::getIdentity(), hitFlags, candidate))
            return;
        if (found && candidate.distance >= hit.distance)
            return;
        found = true;
        hit = candidate;
        hit.faceIndex = sourceIndex;
        // The clamp keeps the next sweep length from going negative, while hit.distance keeps the
        // value as reported for the comparison above.
        best = btMax(0.0f, candidate.distance);
    });
    return found;
}

bool OverlapMesh(const btConvexShape& query, const btTransform& queryPose, const btCollisionShape& target, const Geometry& geometry,
    const btTransform& targetPose)
{
    btVector3 minimum, maximum, localMinimum, localMaximum;
    query.getAabb(queryPose, minimum, maximum);
    BoundsInTarget(targetPose, minimum, maximum, localMinimum, localMaximum);
    bool overlaps = false;
    VisitMeshTriangles(target, geometry, localMinimum, localMaximum, [&](const btVector3* v, uint32_t) {
        // Bullet's triangle callback has no way to stop the traversal, so once an overlap is found
        // the remaining triangles are skipped here.
        if (overlaps)
            return;
        btTriangleShape triangle(targetPose * v[0], targetPose * v[1], targetPose * v[2]);
        triangle.setMargin(0.0f);
        overlaps = OverlapShapes(query, queryPose, triangle, btTransform::getIdentity());
    });
    return overlaps;
}
}

// The geometry decides which cast is valid, so target must be the Bullet shape built for it. The
// convex path takes no hit flags, so kHitMeshBothSides has no effect there.
bool RaycastTarget(const btCollisionShape& target, const Geometry& geometry, const btTransform& pose, const btVector3& origin,
    const btVector3& direction, float maxDistance, uint32_t hitFlags, RaycastHit& hit)
{
    if (IsSurfaceGeometry(geometry))
        return RaycastMesh(target, geometry, pose, origin, direction, maxDistance, hitFlags, hit);
    return RaycastShape(static_cast<const btConvexShape&>(target), pose, origin, direction, maxDistance, hit);
}

bool SweepTarget(const btConvexShape& swept, const btTransform& start, const btVector3& direction, float distance,
    const btCollisionShape& target, const Geometry& geometry, const btTransform& targetPose, uint32_t hitFlags, SweepHit& hit)
{
    if (IsSurfaceGeometry(geometry))
        return SweepMesh(swept, start, direction, distance, target, geometry, targetPose, hitFlags, hit);
    return SweepShape(swept, start, direction, distance, static_cast<const btConvexShape&>(target), targetPose, hitFlags, hit);
}

bool OverlapTarget(const btConvexShape& query, const btTransform& queryPose, const btCollisionShape& target, const Geometry& geometry,
    const btTransform& targetPose)
{
    if (IsSurfaceGeometry(geometry))
        return OverlapMesh(query, queryPose, target, geometry, targetPose);
    return OverlapShapes(query, queryPose, static_cast<const btConvexShape&>(target), targetPose);
}

}
