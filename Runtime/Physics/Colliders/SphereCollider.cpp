/*
 * Turns a local radius and the transform's world scale into the library's sphere. GetGlobalRadius
 * is the one place for that rule, and both the geometry and the bounds go through it, so they
 * agree. A new radius is stored first and then pushed to the live shape by RefreshGeometry; the
 * resets write the fields alone.
 */
#include "Runtime/Physics/Colliders/SphereCollider.h"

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
const float kSphereMinimumRadius = 1e-5f;
}

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode)
    : PrimitiveCollider(label, mode)
    , m_Radius(0.5f)
{
}

const TypeRecord* SphereCollider::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* SphereCollider::GetStaticTypeRecord()
{
    return &TypeRecords::SphereCollider;
}

void SphereCollider::Reset()
{
    PrimitiveCollider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::ContextualReset()
{
    PrimitiveCollider::ContextualReset();
    GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject == nullptr || !GetRendererBoundsInAnchorSpace(*gameObject, bounds))
    {
        m_Radius = 0.5f;
        m_Center = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // The sphere reaches the farthest face of the bounds, though not their corners: extents (1, 2,
    // 0.5) give 2.
    m_Radius = std::max(bounds.m_Extent.x, std::max(bounds.m_Extent.y, bounds.m_Extent.z));
    m_Center = bounds.m_Center;
}

// A sphere can't be stretched, so the largest absolute axis decides and mirrored scales count as
// positive. Radius 0.5 on scale (1, -4, 2) gives 2. A zero radius or scale ends at the minimum,
// and so does a NaN radius, because fmax then returns its other argument.
float SphereCollider::GetGlobalRadius(const Vector3f& extraScale) const
{
    const Vector3f scale = GetWorldScale();
    float largest = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        largest = std::max(largest, std::fabs(scale[axis] * extraScale[axis]));
    return std::fmax(std::fabs(m_Radius * largest), kSphereMinimumRadius);
}

AABB SphereCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return PrimitiveCollider::GetBounds();
    const float radius = GetGlobalRadius(Vector3f(1.0f, 1.0f, 1.0f));
    return AABB(GetGlobalCenter(), Vector3f(radius, radius, radius));
}

PhysicsLib::Geometry SphereCollider::ComputeGeometry()
{
    return PhysicsLib::Geometry::Sphere(GetGlobalRadius(Vector3f(1.0f, 1.0f, 1.0f)));
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    RefreshGeometry();
}

void SphereCollider::ReapplySizes()
{
    SetRadius(m_Radius);
}

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    // The base's fields come first; the order of these calls is the stored order.
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

void RegisterSphereColliderClass()
{
    SetClassFactory(TypeRecords::SphereCollider, &ObjectFactoryOf<SphereCollider>, sizeof(SphereCollider));
}
