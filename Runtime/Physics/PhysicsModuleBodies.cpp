// The module interface's questions about rigid bodies and colliders, for
// subsystems that do not depend on the physics classes.
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

namespace
{
const float kModuleHalfSqrt2 = 0.70710677f;

// Null for a component of another class. The body methods below rely on this to turn such a call
// into a no-op or a neutral answer.
Rigidbody* AsRigidbody(Tarvo::Component& component)
{
    return component.IsDerivedFrom(&TypeRecords::Rigidbody) ? static_cast<Rigidbody*>(&component) : nullptr;
}

// Turns the Y axis onto the capsule's axis.
Quaternionf CapsuleAxisFromY(int32_t direction)
{
    // The constant is the sine and cosine of 45 degrees, half of a quarter turn. Direction 0 turns
    // -90 degrees about Z, which takes +Y to +X; direction 2 turns +90 degrees about X, which
    // takes +Y to +Z. Other values leave the capsule along Y.
    switch (direction)
    {
        case 0:
            return Quaternionf(0.0f, 0.0f, -kModuleHalfSqrt2, kModuleHalfSqrt2);
        case 2:
            return Quaternionf(kModuleHalfSqrt2, 0.0f, 0.0f, kModuleHalfSqrt2);
        default:
            return Quaternionf();
    }
}
}

int32_t PhysicsModule::GetMeshColliderMesh(Tarvo::Component& collider)
{
    return collider.IsDerivedFrom(&TypeRecords::MeshCollider) ? static_cast<MeshCollider&>(collider).GetSharedMeshID() : 0;
}

bool PhysicsModule::GetColliderShape(Tarvo::Component& collider, ColliderShapeRecord& out)
{
    const Transform* transform = GetTransformOf(&collider);
    if (transform == nullptr)
        return false;
    const Vector3f unit(1.0f, 1.0f, 1.0f);
    // These fields are written before the class is known, so a false result further down can leave
    // the record partly filled. Callers must go by the return value.
    out.collider = &collider;
    out.rotation = transform->GetRotation();
    out.mesh = 0;
    if (collider.IsDerivedFrom(&TypeRecords::MeshCollider))
    {
        const int32_t mesh = static_cast<MeshCollider&>(collider).GetSharedMeshID();
        if (mesh == 0)
            return false;
        const Matrix3x3f scale = transform->GetWorldScale();
        out.kind = 0;
        out.center = transform->GetPosition();
        // For a mesh the size is a scale factor per axis, not a length. Only the diagonal of the
        // scale matrix is kept, so any skew in it is dropped.
        out.size = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
        out.mesh = mesh;
        return true;
    }
    if (collider.IsDerivedFrom(&TypeRecords::BoxCollider))
    {
        BoxCollider& box = static_cast<BoxCollider&>(collider);
        out.kind = 1;
        out.center = box.GetGlobalCenter();
        // The extents are half sizes, hence the doubling.
        out.size = box.GetGlobalExtents(unit) * 2.0f;
        return true;
    }
    if (collider.IsDerivedFrom(&TypeRecords::SphereCollider))
    {
        SphereCollider& sphere = static_cast<SphereCollider&>(collider);
        const Vector3f scale = transform->GetWorldScaleLossy();
        // A sphere stays a sphere under uneven scale by taking the largest factor, with the sign
        // ignored. Radius 0.5 under scale (2, 3, 4) gives a diameter of 2 * 0.5 * 4 = 4.
        const float largest = std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
        const float diameter = 2.0f * sphere.m_Radius * largest;
        out.kind = 2;
        out.center = sphere.GetGlobalCenter();
        out.size = Vector3f(diameter, diameter, diameter);
        return true;
    }
    if (collider.IsDerivedFrom(&TypeRecords::CapsuleCollider))
    {
        CapsuleCollider& capsule = static_cast<CapsuleCollider&>(collider);
        const Vector2f extents = capsule.GetGlobalExtents(unit);
        out.kind = 3;
        out.center = capsule.GetGlobalCenter();
        // The axis turn stands on the right, so it acts in the collider's local space before the
        // world rotation.
        out.rotation = out.rotation * CapsuleAxisFromY(capsule.m_Direction);
        // The shape is described along Y: x is the radius and y the straight part between the
        // caps. Extents (2, 6) give a width of 4 and a full height of 6 + 2 * 2 = 10.
        out.size = Vector3f(2.0f * extents.x, extents.y + 2.0f * extents.x, 2.0f * extents.x);
        return true;
    }
    return false;
}

void PhysicsModule::GetColliders(GameObject& gameObject, bool includeInactive, dynamic_array<Tarvo::Component*>& out)
{
    out.clear();
    GetComponentsInChildren(gameObject, includeInactive, &TypeRecords::Collider, out);
    if (includeInactive)
        return;
    for (size_t i = 0; i < out.size();)
    {
        // The cast holds because the search above asked for Collider components only.
        if (static_cast<Collider*>(out[i])->GetEnabled())
        {
            ++i;
            continue;
        }
        // The last entry fills the gap and the index stays put, so the moved entry is tested next.
        // Removal is cheap, but the order of the remaining colliders can change.
        out[i] = out[out.size() - 1];
        out.pop_back();
    }
}

void PhysicsModule::SetRigidbodyState(Tarvo::Component& rigidbody, const RigidbodyStateRecord& state)
{
    if (Rigidbody* body = AsRigidbody(rigidbody))
    {
        body->SetPosition(state.position);
        body->SetRotation(state.rotation);
        body->SetVelocity(state.velocity);
        body->SetAngularVelocity(state.angularVelocity);
    }
}

void PhysicsModule::GetRigidbodyState(Tarvo::Component& rigidbody, RigidbodyStateRecord& out)
{
    // Resetting first gives a default record for another class or for a body without an actor,
    // instead of the caller's old values.
    out = RigidbodyStateRecord();
    const Rigidbody* body = AsRigidbody(rigidbody);
    if (body == nullptr || body->GetActor() == nullptr)
        return;
    // The pose comes from the actor, not the transform, so it is the simulated one even where the
    // two differ.
    const PhysicsLib::Pose pose = body->GetActor()->getGlobalPose();
    out.position = pose.p;
    out.rotation = pose.q;
    out.velocity = body->GetVelocity();
    out.angularVelocity = body->GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Tarvo::Component& rigidbody)
{
    const Rigidbody* body = AsRigidbody(rigidbody);
    return body != nullptr ? body->GetVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

bool PhysicsModule::IsRigidbodyKinematic(Tarvo::Component& rigidbody)
{
    const Rigidbody* body = AsRigidbody(rigidbody);
    return body != nullptr && body->GetIsKinematic();
}

int32_t PhysicsModule::GetColliderMaterial(Tarvo::Component& collider)
{
    // A component that is not a collider answers 0.
    return collider.IsDerivedFrom(&TypeRecords::Collider) ? static_cast<Collider&>(collider).GetMaterial().GetInstanceID() : 0;
}

void PhysicsModule::OverlapBox(const Vector3f& centre, const Vector3f& halfExtents, const Quaternionf& rotation, int32_t layerMask, int32_t triggerInteraction,
    void (*collector)(Tarvo::Component& collider, void* context), void* context)
{
    OverlapBoxWithCollector(centre, halfExtents, rotation, layerMask, triggerInteraction, collector, context);
}
