/*
 * Turns a mesh reference into a physics shape and keeps the two in step. Create asks
 * GetPhysicsMesh for a cooked mesh, and CreateShapeFromMesh then applies the concave rules before
 * FinalizeCreate makes the shape; ScaleChanged takes the same mesh path but only swaps the
 * geometry of a live shape. The m_Built fields and m_MeshModified record what the last build used,
 * so that setters can tell whether a rebuild is due. GetPhysicsMesh returns an untyped pointer
 * whose real type follows m_Convex, so the flag must not change between fetching a mesh and
 * wrapping or releasing it.
 */
#include "Runtime/Physics/Colliders/MeshCollider.h"

#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Meshes.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetScanFunctions.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

namespace
{
const float kMeshColliderSmallestSkin = 1e-20f;
const float kMeshColliderLargestSkin = 3.4028233e38f;
const float kMeshColliderSkew = 0.01f;

const char* const kConcaveTriggerText = "Triggers on concave MeshColliders are not supported";
const char* const kConcaveTriggerWarning =
    "Non-convex MeshCollider cannot be used as a trigger in Tarvo 5.\n"
    "If you want to use this mesh as a trigger you have to make the MeshCollider convex.";
const char* const kConcaveBodyWarning =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Tarvo 5.\n"
    "If you want to use a non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";

float ClampMeshColliderSkin(float width)
{
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also
    // takes this branch; `width < smallest` would let it through.
    if (!(width >= kMeshColliderSmallestSkin))
        return kMeshColliderSmallestSkin;
    return width > kMeshColliderLargestSkin ? kMeshColliderLargestSkin : width;
}

// A loaded collider keeps its GameObject; every collider keeps its
// material and mesh.
void MarkMeshColliderReferencesForScan(Object& object, GenericSlowGarbageCollector& collector)
{
    const MeshCollider& collider = static_cast<MeshCollider&>(object);
    if (collider.IsPersistent())
        collider.MarkGameObjectForScan(collector);
    MarkInstanceIDForScan(collider.GetMaterial().GetInstanceID(), collector);
    MarkInstanceIDForScan(collider.GetSharedMeshID(), collector);
}

// The cast relies on InitializeClass registering this handler for the MeshCollider type. The shape
// goes at once, since its source mesh is being deleted.
void HandleMeshColliderMeshDeleted(Object* receiver, int32_t, const MessageData&)
{
    static_cast<MeshCollider*>(receiver)->ReleaseShape();
}
}

// m_BuiltMesh starts at 0, the ID that Reset treats as no mesh, so SetSharedMesh(0) on a new
// collider returns without building.
MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode)
    , m_Convex(false)
    , m_InflateMesh(false)
    , m_SkinWidth(0.01f)
    , m_UsesSharedMesh(false)
    , m_BuiltMesh(0)
    , m_MeshUserNode(this)
    , m_MeshModified(false)
    , m_BuiltInflate(false)
    , m_BuiltSkinWidth(0.0f)
{
}

MeshCollider::~MeshCollider()
{
    UnlinkMeshCollider();
}

const TypeRecord* MeshCollider::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* MeshCollider::GetStaticTypeRecord()
{
    return &TypeRecords::MeshCollider;
}

// Takes the collider off the mesh's users, the rigidbody's colliders and the pending warnings.
// ReleaseShape, CleanupBeforeDestroy and the destructor all come through here, so the nodes are
// often removed when they are on no list.
void MeshCollider::UnlinkMeshCollider()
{
    m_MeshUserNode.RemoveFromList();
    GetAttachedNode().RemoveFromList();
    m_UnsupportedWarning.RemoveFromList();
}

void MeshCollider::CleanupBeforeDestroy()
{
    UnlinkMeshCollider();
    Collider::CleanupBeforeDestroy();
}

Mesh* MeshCollider::GetSharedMesh() const
{
    return m_Mesh;
}

void MeshCollider::Reset()
{
    Collider::Reset();
    GameObject* gameObject = GetGameObject();
    Tarvo::Component* filter = gameObject != nullptr ? gameObject->FindComponentOfType(&TypeRecords::MeshFilter) : nullptr;
    IMeshModule* meshes = GetMeshModule();
    // A mesh that is already assigned is kept; the filter is only asked when the reference is
    // empty.
    if (filter != nullptr && meshes != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        m_Mesh = PPtr<Mesh>(meshes->GetMeshInstanceID(*filter));
        if (gameObject->IsActive())
            Create(nullptr);
    }
    m_Convex = false;
    m_SkinWidth = 0.01f;
    // Create above ran with the flags from before the reset. Marking the mesh modified makes the
    // next SetSharedMesh rebuild even for the same ID, which brings the reset values into the
    // shape.
    m_MeshModified = true;
    m_InflateMesh = false;
}

void MeshCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // The live geometry's type shows which convex flag the shape was built with, so a loaded
        // flag that differs is found without storing the old one.
        if (m_Convex != (GetShapeGeometry().type == PhysicsLib::kGeometryConvexMesh))
            SetConvex(m_Convex);
        // Checked again because SetConvex may have rebuilt and ended without a shape, for example
        // when the collider became concave under a non-kinematic body. After a rebuild m_BuiltMesh
        // already holds the current ID, so SetSharedMesh does not build twice.
        if (m_Shape != nullptr)
        {
            SetSharedMesh(m_Mesh.GetInstanceID());
            SetSkinWidth(m_SkinWidth);
        }
    }
    Collider::AwakeAfterLoad(mode);
}

void MeshCollider::CheckConsistency()
{
    Collider::CheckConsistency();
    m_SkinWidth = ClampMeshColliderSkin(m_SkinWidth);
}

// Works as a pair with the check in SetConvex: whichever of the two flags is set second is
// refused. Values written straight to the fields or loaded pass by both, which is why
// CreateShapeFromMesh tests the combination again.
void MeshCollider::SetIsTrigger(bool trigger)
{
    if (trigger && !m_Convex)
    {
        ErrorString(kConcaveTriggerText, GetInstanceID());
        return;
    }
    Collider::SetIsTrigger(trigger);
}

void MeshCollider::SetConvex(bool convex)
{
    if (!convex && m_IsTrigger)
    {
        ErrorString(kConcaveTriggerText, GetInstanceID());
        return;
    }
    // Create runs even when the flag keeps its value, so this call also picks up fields that were
    // changed directly, such as m_InflateMesh.
    m_Convex = convex;
    const GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
}

void MeshCollider::SetSharedMesh(int32_t meshInstanceID)
{
    if (meshInstanceID == m_BuiltMesh && !m_MeshModified)
        return;
    m_Mesh = PPtr<Mesh>(meshInstanceID);
    AttachToRigidbodyIfActive(nullptr);
}

void MeshCollider::SetSkinWidth(float width)
{
    m_SkinWidth = ClampMeshColliderSkin(width);
    const GameObject* gameObject = GetGameObject();
    // The width only affects an inflated hull, so any other collider just stores it. The
    // comparison uses the width last cooked, not the last one set.
    if (m_Convex && m_InflateMesh && m_SkinWidth != m_BuiltSkinWidth && gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
}

bool MeshCollider::NeedsBakedScale() const
{
    const Transform* transform = GetTransformOf(const_cast<MeshCollider*>(this));
    // Without non-uniform scale the matrix need not be built and searched.
    if (transform == nullptr || (transform->GetTransformType() & kScaleNonUniform) == 0)
        return false;
    const Matrix3x3f scale = transform->GetWorldScale();
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const float value = scale.Get(row, column);
            // On the diagonal a negative entry means mirroring. Off the diagonal anything outside
            // -0.01 to 0.01 counts as skew, and the negated range also catches NaN. A diagonal of
            // (1, 2, 3) with zeros elsewhere passes and stays shared; (-1, 2, 1) is baked. A zero
            // on the diagonal is not caught here.
            if (row == column ? value < 0.0f : !(value >= -kMeshColliderSkew && value <= kMeshColliderSkew))
                return true;
        }
    }
    return false;
}

// On a null return, scale and shared keep what the caller put in them, so callers test the pointer
// first. The choice between cached and own mesh is made afresh on each call, and a collider can
// move from one to the other when its scale changes.
void* MeshCollider::GetPhysicsMesh(Vector3f& scale, bool& shared)
{
    Mesh* mesh = m_Mesh;
    const Transform* transform = GetTransformOf(this);
    IPhysics* physics = GetIPhysics();
    if (mesh == nullptr || transform == nullptr || physics == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return nullptr;
    const uint32_t transformType = transform->GetTransformType();
    const Matrix3x3f worldScale = transform->GetWorldScale();
    // Kept for the comparison in SetSkinWidth, and only when inflating, as no other mesh depends
    // on the width.
    if (m_InflateMesh)
        m_BuiltSkinWidth = m_SkinWidth;
    if (m_InflateMesh || NeedsBakedScale() || mesh->GetCollisionData().IsDirty())
    {
        if (!mesh->IsReadable())
        {
            ErrorString("This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.", GetInstanceID());
            return nullptr;
        }
        // The world scale is already in the cooked vertices, so a geometry scale other than one
        // would apply it twice.
        scale = Vector3f(1.0f, 1.0f, 1.0f);
        shared = false;
        return physics->CreatePhysicsMeshFromSource(*mesh, m_Convex, m_InflateMesh, Matrix4x4f(worldScale), transformType, m_SkinWidth);
    }
    // With no skew or mirroring left, the three diagonal entries describe the scale fully. The
    // cached mesh belongs to the Mesh, and shared tells the caller not to release it.
    scale = Vector3f(worldScale.Get(0, 0), worldScale.Get(1, 1), worldScale.Get(2, 2));
    shared = true;
    if (m_Convex)
        return mesh->GetCollisionData().GetSharedConvexMesh(*mesh);
    return mesh->GetCollisionData().GetSharedTriangleMesh(*mesh);
}

PhysicsLib::Geometry MeshCollider::MeshGeometry(void* mesh, const Vector3f& scale) const
{
    if (m_Convex)
        return PhysicsLib::Geometry::Convex(static_cast<PhysicsLib::ConvexMesh*>(mesh), scale);
    return PhysicsLib::Geometry::Triangles(static_cast<PhysicsLib::TriangleMesh*>(mesh), scale);
}

// The shape holds its own reference on a mesh cooked for the collider.
void MeshCollider::ReleaseOwnMesh(void* mesh, bool convex)
{
    if (convex)
        static_cast<PhysicsLib::ConvexMesh*>(mesh)->release();
    else
        static_cast<PhysicsLib::TriangleMesh*>(mesh)->release();
}

void MeshCollider::Create(const Rigidbody* ignore)
{
    // Must come first: it clears the old links and warning along with the shape, so that an early
    // return below leaves nothing from the previous build.
    ReleaseShape();
    m_BuiltMesh = m_Mesh.GetInstanceID();
    m_BuiltInflate = m_InflateMesh;
    Vector3f scale;
    bool shared = false;
    void* mesh = GetPhysicsMesh(scale, shared);
    if (mesh == nullptr)
        return;
    m_UsesSharedMesh = shared;
    m_MeshUserNode.RemoveFromList();
    if (Mesh* source = m_Mesh)
        source->AddObjectUser(m_MeshUserNode);
    CreateShapeFromMesh(mesh, ignore, scale);
    m_MeshModified = false;
    // Gives up the caller's reference whether or not a shape was made. If the concave rules
    // refused one, no shape took a reference of its own.
    if (!shared)
        ReleaseOwnMesh(mesh, m_Convex);
}

void MeshCollider::CreateShapeFromMesh(void* mesh, const Rigidbody* ignore, const Vector3f& scale)
{
    m_UnsupportedWarning.RemoveFromList();
    if (m_Convex)
    {
        FinalizeCreate(MeshGeometry(mesh, scale), ignore);
        return;
    }
    // Reached by concave colliders only; a hull may move with a body or act as a trigger. The body
    // is tested before the trigger flag, so a concave trigger under a non-kinematic body posts
    // only the body warning.
    Rigidbody* body = FindNewAttachedRigidbody(ignore);
    // Linked even without a shape: the body rebuilds it once kinematic.
    if (body != nullptr)
        body->AddAttachedCollider(GetAttachedNode());
    if (body != nullptr && !body->GetIsKinematic())
    {
        PostDeferredPhysicsWarning(m_UnsupportedWarning, kConcaveBodyWarning, this, false);
        return;
    }
    if (m_IsTrigger)
    {
        PostDeferredPhysicsWarning(m_UnsupportedWarning, kConcaveTriggerWarning, this, false);
        return;
    }
    FinalizeCreate(MeshGeometry(mesh, scale), ignore);
}

void MeshCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    Vector3f scale;
    bool shared = false;
    void* mesh = GetPhysicsMesh(scale, shared);
    if (mesh == nullptr)
    {
        WarningString("Setting scale failed, ignoring request. Please check all scaling axes are non-zero.", GetInstanceID());
        return;
    }
    // Updated only once a mesh is in hand, so after a failure the flag still describes the
    // geometry that stays in use.
    m_UsesSharedMesh = shared;
    SetShapeGeometry(MeshGeometry(mesh, scale));
    if (!shared)
        ReleaseOwnMesh(mesh, m_Convex);
}

void MeshCollider::ReleaseShape()
{
    UnlinkMeshCollider();
    Collider::ReleaseShape();
    m_MeshModified = false;
}

void MeshCollider::TransformChanged(uint32_t mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
    {
        // A shape made here is built from the current transform, so there is no change left to
        // apply and the method returns.
        AttachToRigidbodyIfActive(nullptr);
        return;
    }
    ApplyTransformChange(mask);
}

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Transfer(m_InflateMesh, "m_InflateMesh");
    // Pads after the two flags so that the float starts on an aligned position. The order of these
    // calls is the stored layout and must stay as it is.
    transfer.Align();
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

void MeshCollider::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(TypeRecords::MeshCollider, EngineMessages::OnDidModifyMeshDelete, &HandleMeshColliderMeshDeleted, &TypeRecords::Mesh);
    handler.RegisterMessageCallback(
        TypeRecords::MeshCollider, EngineMessages::OnDidModifyMesh, [](Object* receiver, int32_t, const MessageData&) {
            // Only marks the collider; the rebuild waits until SetSharedMesh is called, even with
            // the same ID.
            static_cast<MeshCollider*>(receiver)->m_MeshModified = true;
        },
        nullptr);
}

void RegisterMeshColliderClass()
{
    SetClassFactory(TypeRecords::MeshCollider, &ObjectFactoryOf<MeshCollider>, sizeof(MeshCollider));
    SetClassHooks(TypeRecords::MeshCollider, nullptr, &MeshCollider::InitializeClass, nullptr);
    SetUnusedAssetScanFunction(TypeRecords::MeshCollider, &MarkMeshColliderReferencesForScan);
}
