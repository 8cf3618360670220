// A collider's raycast against its own shape only.
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"

bool Collider::Raycast(const Ray& ray, RaycastHit& out, float maxDistance) const
{
    if (m_Shape == nullptr)
        return false;
    // The actor's world pose times the shape's local pose places the geometry in the world.
    const PhysicsLib::Pose pose = m_Shape->getActor()->getGlobalPose() * m_Shape->getLocalPose();
    PhysicsLib::RaycastHit hit;
    const uint32_t count = PhysicsLib::GeometryQuery::raycast(ray.origin, ray.direction, m_Shape->getGeometry(), pose, LibraryQueryDistance(maxDistance),
        RaycastHitFlags(), 1, &hit);
    // A ray starting inside the shape is dropped, as in CastFilter::postFilter; NaN fails the test
    // too.
    if (count == 0 || !(hit.distance > 0.0f))
        return false;
    // The query got only geometry and pose; ConvertRaycastHit needs the shape.
    hit.shape = m_Shape;
    ConvertRaycastHit(hit, out);
    return true;
}
