/*
 * Gives colliders with a centre and computed sizes their common behaviour. Create, ScaleChanged
 * and RefreshGeometry all take the shape's geometry from ComputeGeometry, while the centre goes
 * through the pose: SetCenter reports a transform change instead of rebuilding the shape.
 */
#include "Runtime/Physics/Colliders/PrimitiveCollider.h"

#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Library/Actors.h"

namespace
{
// Position, rotation and a forced mass update.
const uint32_t kPrimitiveCenterChangeMask = 0x80000003u;
}

PrimitiveCollider::PrimitiveCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode)
    , m_Center(0.0f, 0.0f, 0.0f)
{
}

void PrimitiveCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        ReapplySizes();
        // Setting the centre to its own value pushes the loaded one through TransformChanged to
        // the live shape.
        SetCenter(m_Center);
    }
    Collider::AwakeAfterLoad(mode);
}

void PrimitiveCollider::Create(const Rigidbody* ignore)
{
    ReleaseShape();
    FinalizeCreate(ComputeGeometry(), ignore);
}

void PrimitiveCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        SetShapeGeometry(ComputeGeometry());
}

void PrimitiveCollider::RefreshGeometry()
{
    if (m_Shape == nullptr)
        return;
    SetShapeGeometry(ComputeGeometry());
    // This sets it apart from ScaleChanged: a new size also alters the body's mass properties.
    UpdateAttachedRigidbodyMass();
}

Vector3f PrimitiveCollider::GetWorldScale() const
{
    const Transform* transform = GetTransformOf(const_cast<PrimitiveCollider*>(this));
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
}

Vector3f PrimitiveCollider::GetGlobalCenter() const
{
    const Transform* transform = GetTransformOf(const_cast<PrimitiveCollider*>(this));
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

PhysicsLib::Pose PrimitiveCollider::GetWorldPose(const Transform& transform) const
{
    // The direction rotation is applied first, in the object's own space, then the transform's.
    return PhysicsLib::Pose{ transform.GetRotation() * GetDirectionRotation(), transform.TransformPoint(m_Center) };
}

void PrimitiveCollider::UpdateStaticActorPose()
{
    const Transform* transform = GetTransformOf(this);
    // The qualified name calls this class's pose even if a derived class overrides it.
    if (m_Shape != nullptr && transform != nullptr)
        m_Shape->getActor()->setGlobalPose(PrimitiveCollider::GetWorldPose(*transform), true);
}

void PrimitiveCollider::TransformChanged(uint32_t mask)
{
    Collider::TransformChanged(mask);
    ApplyTransformChange(mask);
}

void PrimitiveCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    TransformChanged(kPrimitiveCenterChangeMask);
}
