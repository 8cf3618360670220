/*
 * Derives a library capsule, given as a radius and half the cylinder length, from a radius, an
 * overall height and an axis. Every calculation reads the axis through GetAxis, so an invalid
 * m_Direction behaves as Y even before CheckConsistency corrects it. GetGlobalExtents applies the
 * scale and the minimum sizes, ComputeGeometry halves the length, and GetDirectionRotation
 * supplies the turn to the chosen axis.
 */
#include "Runtime/Physics/Colliders/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
const float kCapsuleMinimumSize = 1e-5f;
const float kCapsuleHalfSqrt2 = 0.70710677f;
const int32_t kCapsuleAxisY = 1;
const uint32_t kCapsuleForcedMassUpdate = 0x80000000u;
}

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : PrimitiveCollider(label, mode)
    , m_Radius(0.5f)
    , m_Height(1.0f)
    , m_Direction(kCapsuleAxisY)
{
}

const TypeRecord* CapsuleCollider::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* CapsuleCollider::GetStaticTypeRecord()
{
    return &TypeRecords::CapsuleCollider;
}

void CapsuleCollider::Reset()
{
    PrimitiveCollider::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = kCapsuleAxisY;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::ContextualReset()
{
    PrimitiveCollider::ContextualReset();
    GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject != nullptr && GetRendererBoundsInAnchorSpace(*gameObject, bounds))
    {
        // The wider horizontal half size becomes the radius, so extents of (0.5, 1, 0.25) give
        // radius 0.5 and height 2. The axis is set to Y below to match this reading.
        m_Radius = std::max(bounds.m_Extent.x, bounds.m_Extent.z);
        m_Height = 2.0f * bounds.m_Extent.y;
        m_Center = bounds.m_Center;
    }
    else
    {
        m_Radius = 0.5f;
        m_Height = 1.0f;
        m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    }
    m_Direction = kCapsuleAxisY;
    TransformChanged(kCapsuleForcedMassUpdate);
}

void CapsuleCollider::CheckConsistency()
{
    PrimitiveCollider::CheckConsistency();
    m_Direction = GetAxis();
}

int32_t CapsuleCollider::GetAxis() const
{
    return m_Direction >= 0 && m_Direction <= 2 ? m_Direction : kCapsuleAxisY;
}

// The unrotated capsule lies along X, so axis 0 needs no turn. The others are quarter turns about
// Y and Z that lay X along Z and Y; which end points forward does not matter, as a capsule is
// symmetric.
Quaternionf CapsuleCollider::GetDirectionRotation() const
{
    switch (GetAxis())
    {
        case 0:
            return Quaternionf();
        case 2:
            return Quaternionf(0.0f, kCapsuleHalfSqrt2, 0.0f, kCapsuleHalfSqrt2);
        default:
            return Quaternionf(0.0f, 0.0f, -kCapsuleHalfSqrt2, kCapsuleHalfSqrt2);
    }
}

// The radius grows with the larger scale of the two axes across the capsule, the height with the
// scale along it. Radius 0.5 and height 3 along Y under scale (2, 1, 1) give radius 1 and length 3
// - 2 = 1.
Vector2f CapsuleCollider::GetGlobalExtents(const Vector3f& extraScale) const
{
    const Vector3f worldScale = GetWorldScale();
    Vector3f scale;
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = std::fabs(worldScale[axis] * extraScale[axis]);
    const int32_t axis = GetAxis();
    // The modulo picks the two other axes: for Y (1) these are 2 and 0.
    const float radius = m_Radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float length = std::fmax(std::fabs(m_Height * scale[axis]), kCapsuleMinimumSize) - 2.0f * radius;
    // A capsule no taller than its two caps would get a length of zero or less: radius 0.5 with
    // height 1 leaves 0, which becomes 1e-5. The negated comparison also catches NaN, which a
    // plain "less than" would let through.
    if (!(length >= kCapsuleMinimumSize))
        length = kCapsuleMinimumSize;
    return Vector2f(std::fmax(radius, kCapsuleMinimumSize), length);
}

PhysicsLib::Geometry CapsuleCollider::ComputeGeometry()
{
    const Vector2f extents = GetGlobalExtents(Vector3f(1.0f, 1.0f, 1.0f));
    // The library takes half the cylinder length, without the caps, so a length of 1 is passed as
    // 0.5.
    return PhysicsLib::Geometry::Capsule(extents.x, extents.y * 0.5f);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    RefreshGeometry();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    RefreshGeometry();
}

void CapsuleCollider::ReapplySizes()
{
    SetRadius(m_Radius);
    SetHeight(m_Height);
}

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

void RegisterCapsuleColliderClass()
{
    SetClassFactory(TypeRecords::CapsuleCollider, &ObjectFactoryOf<CapsuleCollider>, sizeof(CapsuleCollider));
}
