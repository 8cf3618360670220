/*
 * Answers raycasts by handing them to the shared physics query functions, and owns the instance
 * published as the IRaycast interface. CreatePhysicsRaycast has to run before callers can reach
 * that instance, and ReleasePhysicsRaycast withdraws it. The hit lookup needs no world access,
 * only the collider stored in the hit.
 */
#include "Runtime/Physics/Queries/PhysicsRaycast.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
PhysicsRaycast* s_PhysicsRaycast = nullptr;
}

bool PhysicsRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction, RaycastHit& out,
    float maxDistance)
{
    return RaycastClosest(origin, direction, out, layerMask, triggerInteraction, maxDistance);
}

void PhysicsRaycast::RaycastAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction,
    dynamic_array<RaycastHit>& out, float maxDistance)
{
    const dynamic_array<RaycastHit>& hits = RaycastAllInto(origin, direction, layerMask, triggerInteraction, maxDistance);
    // Hits are appended: an array holding 1 element that receives 2 hits ends with 3.
    out.reserve(out.size() + hits.size());
    for (const RaycastHit& hit : hits)
        out.push_back(hit);
}

GameObject* PhysicsRaycast::GetHitGameObject(const RaycastHit& hit)
{
    const Collider* collider = hit.m_Collider;
    if (collider == nullptr)
        return nullptr;
    // A body wins over the collider's own object, so a child collider yields its body's
    // GameObject.
    const Rigidbody* body = collider->GetRigidbody();
    return body != nullptr ? body->GetGameObject() : collider->GetGameObject();
}

void CreatePhysicsRaycast()
{
    // A repeated call keeps the existing instance and publishes it again.
    if (s_PhysicsRaycast == nullptr)
        s_PhysicsRaycast = NewWithLabel<PhysicsRaycast>(kMemPhysics);
    SetIRaycast(s_PhysicsRaycast);
}

void ReleasePhysicsRaycast()
{
    // Withdrawn before deletion, so the published pointer does not outlive the object.
    SetIRaycast(nullptr);
    DeleteWithLabel(s_PhysicsRaycast, kMemPhysics);
    s_PhysicsRaycast = nullptr;
}
