/*
 * Turns a stored size, the world scale and an extra scale into positive half extents for the
 * physics library, and keeps the collider's fields and warnings in step with its shape. SetSize
 * stores the value and asks for a refresh; ComputeGeometry then builds the box through
 * GetGlobalExtents. The two warning members are list nodes inside the collider, so they are
 * unlinked when the shape or the object goes away.
 */
#include "Runtime/Physics/Colliders/BoxCollider.h"

#include <cmath>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetScanFunctions.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
// 2^-23: the smallest half extent a box keeps.
const float kBoxMinimumHalfExtent = 1.1920929e-07f;

const char* const kBoxNegativeScaleText =
    "BoxColliders does not support negative scale or size.\n"
    "The effective box size has been forced positive and is likely to give unexpected collision geometry.\n"
    "If you absolutely need to use negative scaling you can use the convex MeshCollider.";
const char* const kBoxStaticBatchText =
    "BoxColliders created at Runtime does not work well with Statically Combined meshes.\n"
    "Statically Combined meshes cannot be expected to have the same size as the original Mesh.\n"
    "Please either add the BoxColliders in the Editor or avoid setting the GameObject to Static.";

// A loaded box keeps its GameObject; every box keeps its material.
void MarkBoxColliderReferencesForScan(Object& object, GenericSlowGarbageCollector& collector)
{
    const BoxCollider& box = static_cast<BoxCollider&>(object);
    if (box.IsPersistent())
        box.MarkGameObjectForScan(collector);
    MarkInstanceIDForScan(box.GetMaterial().GetInstanceID(), collector);
}
}

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : PrimitiveCollider(label, mode)
    , m_Size(1.0f, 1.0f, 1.0f)
{
}

BoxCollider::~BoxCollider()
{
    UnlinkWarnings();
}

const TypeRecord* BoxCollider::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* BoxCollider::GetStaticTypeRecord()
{
    return &TypeRecords::BoxCollider;
}

// Runs from the destructor, CleanupBeforeDestroy and ReleaseShape, so one object may pass here
// several times. The nodes are members, and a list still holding one after destruction would point
// into freed memory.
void BoxCollider::UnlinkWarnings()
{
    m_NegativeScaleWarning.RemoveFromList();
    m_StaticBatchWarning.RemoveFromList();
}

void BoxCollider::Reset()
{
    PrimitiveCollider::Reset();
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void BoxCollider::ContextualReset()
{
    PrimitiveCollider::ContextualReset();
    GameObject* gameObject = GetGameObject();
    AABB bounds;
    // The null test has to come first, because the second operand dereferences gameObject. Either
    // failure gives the unit box that Reset gives.
    if (gameObject == nullptr || !GetRendererBoundsInAnchorSpace(*gameObject, bounds))
    {
        m_Size = Vector3f(1.0f, 1.0f, 1.0f);
        m_Center = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // m_Extent is a half size: a renderer with extent 0.5 on an axis yields a size of 1.
    m_Size = bounds.m_Extent * 2.0f;
    m_Center = bounds.m_Center;
    if (m_Shape != nullptr && IsRendererPartOfStaticBatch(*gameObject))
        PostDeferredPhysicsWarning(m_StaticBatchWarning, kBoxStaticBatchText, this, true);
}

void BoxCollider::CleanupBeforeDestroy()
{
    UnlinkWarnings();
    PrimitiveCollider::CleanupBeforeDestroy();
}

void BoxCollider::ReleaseShape()
{
    UnlinkWarnings();
    PrimitiveCollider::ReleaseShape();
}

// Retracts a pending negative-scale warning first, so that one from an earlier size or scale does
// not outlive its cause. Size 2 with scale -3 gives half = -3, hence an extent of 3 and a warning.
// Size -1 with scale -1 gives 0.5 and no warning, since the signs cancel within an axis.
Vector3f BoxCollider::GetGlobalExtents(const Vector3f& extraScale)
{
    m_NegativeScaleWarning.RemoveFromList();
    const Vector3f scale = GetWorldScale();
    Vector3f extents;
    bool negative = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = m_Size[axis] * scale[axis] * extraScale[axis] * 0.5f;
        negative = negative || half < 0.0f;
        // A zero size ends at the minimum rather than a flat box. fmax also returns its other
        // operand for NaN, so a NaN half becomes the minimum too.
        extents[axis] = std::fmax(std::fabs(half), kBoxMinimumHalfExtent);
    }
    if (negative && m_Shape != nullptr)
        PostDeferredPhysicsWarning(m_NegativeScaleWarning, kBoxNegativeScaleText, this, true);
    return extents;
}

PhysicsLib::Geometry BoxCollider::ComputeGeometry()
{
    return PhysicsLib::Geometry::Box(GetGlobalExtents(Vector3f(1.0f, 1.0f, 1.0f)));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    RefreshGeometry();
}

// Passes the stored size through SetSize for the sake of RefreshGeometry; the value itself does
// not change.
void BoxCollider::ReapplySizes()
{
    SetSize(m_Size);
}

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    PrimitiveCollider::Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    if (transfer.IsCurrentVersion())
    {
        transfer.Transfer(m_Size, "m_Size");
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        // Version 1 data holds half sizes, so stored extents of 0.5 become a size of 1. The
        // constexpr test keeps this branch out of transfers that do not read.
        Vector3f extents = m_Size * 0.5f;
        transfer.Transfer(extents, "m_Extents");
        m_Size = extents * 2.0f;
    }
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

void RegisterBoxColliderClass()
{
    SetClassFactory(TypeRecords::BoxCollider, &ObjectFactoryOf<BoxCollider>, sizeof(BoxCollider));
    SetUnusedAssetScanFunction(TypeRecords::BoxCollider, &MarkBoxColliderReferencesForScan);
}
