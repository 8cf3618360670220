/*
 * Owns the link between a collider component and its library shape, from creation to release.
 * FinalizeCreate puts the shape on the actor of the nearest active Rigidbody, or on a static actor
 * made for this collider alone. The actor's user data tells the two cases apart: it names the body
 * or is null, and release, pose updates and message reports branch on it. Layer, report bits,
 * collision flags and the collider's own address travel in the shape's filter data, and messages
 * about layers, transforms and recreation lead back here to keep all this current.
 */
#include "Runtime/Physics/Colliders/Collider.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// The low byte of filter word0 holds the layer; report bits share the same word, so writers of
// either part must preserve the other.
const uint32_t kColliderLayerByte = 0xFF;
const uint32_t kColliderMaskForcedMassUpdate = 0x80000000u;
const uint32_t kColliderMaskParentChanged = 0x80;
const uint32_t kColliderMaskScale = 0x8;
const uint32_t kColliderShapeKindFlags = PhysicsLib::kShapeSimulation | PhysicsLib::kShapeSceneQuery | PhysicsLib::kShapeTrigger;

// messageIndex must stay below 32, as a wider shift of a 32-bit value is undefined.
uint32_t MessageBit(const MessageIdentifier& message)
{
    return 1u << message.messageIndex;
}

// The library material of a collider's material reference; the default
// material when the reference names no PhysicMaterial (another class counts
// as none) or the material has no library material.
PhysicsLib::Material* ResolveLibraryMaterial(PPtr<PhysicMaterial> reference)
{
    const PhysicMaterial* material = reference;
    if (material != nullptr && material->GetLibraryMaterial() != nullptr)
        return material->GetLibraryMaterial();
    return GetDefaultPhysicsMaterial();
}

// Splits the pointer over word1 (low half) and word3 (high half), leaving word2 free for body kind
// and collision flags. FromFilterData joins the halves in the same order, so the two must change
// together.
void WriteColliderAddress(const Collider* collider, PhysicsLib::FilterData& data)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(collider);
    data.word1 = static_cast<uint32_t>(address);
    data.word3 = static_cast<uint32_t>(address >> 32);
}

// Returns null for a body that is on an inactive GameObject or is the one to ignore, which lets
// the caller's search carry on to the next ancestor.
Rigidbody* ActiveBodyOf(const GameObject& gameObject, const Rigidbody* ignore)
{
    Rigidbody* body = static_cast<Rigidbody*>(gameObject.FindComponentOfType(Rigidbody::GetStaticTypeRecord()));
    return body != nullptr && body != ignore && gameObject.IsActive() ? body : nullptr;
}
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
    , m_Shape(nullptr)
    , m_IsTrigger(false)
    , m_Enabled(true)
    , m_IgnoreList(label)
    , m_ContactOffset(0.0f)
    , m_AttachedNode(this)
{
    // The manager may not exist yet. The offset then stays 0, and CreateShapeOnActor treats that
    // as "not set".
    if (const PhysicsManager* manager = GetPhysicsManagerPtr())
        m_ContactOffset = manager->GetDefaultContactOffset();
}

Collider::~Collider() = default;

const TypeRecord* Collider::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Collider::GetStaticTypeRecord()
{
    return &TypeRecords::Collider;
}

void Collider::CleanupBeforeDestroy()
{
    // Each other collider drops this one from its own list.
    while (!m_IgnoreList.empty())
    {
        // The entry is popped before the call, so the loop ends even if the other collider does
        // not list this one.
        Collider* other = m_IgnoreList.back();
        m_IgnoreList.pop_back();
        other->IgnoreCollision(*this, false);
    }
    m_AttachedNode.RemoveFromList();
    Tarvo::Component::CleanupBeforeDestroy();
}

// Brings the shape in line with the loaded fields. An inactive or disabled collider loses its
// shape; a live shape gets its material and trigger flag again, since loading can change the
// fields without the setters. CreateShapeIfActive does nothing when a shape is already there.
void Collider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
    {
        ReleaseShape();
        return;
    }
    if (m_Shape != nullptr)
    {
        SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateShapeIfActive();
    UpdateAttachedRigidbodyMass();
}

void Collider::Deactivate(DeactivateMode mode)
{
    Tarvo::Component::Deactivate(mode);
    // Trigger pairs are dropped while the shape still exists; SetEnabled keeps the same order.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RemoveTriggerPairsOfCollider(*this);
    ReleaseShape();
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!enabled && manager != nullptr)
        manager->RemoveTriggerPairsOfCollider(*this);
    ReleaseShape();
    CreateShapeIfActive();
}

// Reports the body the shape sits on now, read from the actor. FindNewAttachedRigidbody reports
// the one it should sit on; between a hierarchy change and the recreation the two can differ.
Rigidbody* Collider::GetRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor()->getUserData()) : nullptr;
}

// Without a shape the result is a box of zero size at the transform's position. Otherwise the
// corners become centre and half size: 1 and 3 on an axis give centre 2 and extent 1.
AABB Collider::GetBounds() const
{
    if (m_Shape == nullptr)
    {
        const Transform* transform = GetTransformOf(const_cast<Collider*>(this));
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(), Vector3f());
    }
    const PhysicsLib::Bounds bounds = PhysicsLib::GetShapeWorldBounds(*m_Shape, 1.0f);
    return AABB((bounds.minimum + bounds.maximum) * 0.5f, (bounds.maximum - bounds.minimum) * 0.5f);
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    PhysicsLib::RigidActor* actor = m_Shape->getActor();
    // A body's actor may carry other shapes and belongs to the Rigidbody, so this shape is merely
    // detached. A static actor was created for this one shape and goes with it.
    if (actor->getUserData() != nullptr)
        actor->detachShape(*m_Shape, true);
    else
        actor->release();
    m_Shape = nullptr;
    // Unlinks the collider from its body's list of attached colliders, where FinalizeCreate put
    // it.
    m_AttachedNode.RemoveFromList();
}

void Collider::RecreateShape()
{
    // A collider without a shape is left that way, so this cannot give a disabled or inactive
    // collider a shape.
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    Create(nullptr);
}

void Collider::CreateShapeIfActive()
{
    GameObject* gameObject = GetGameObject();
    if (m_Shape != nullptr || gameObject == nullptr || !gameObject->IsActive())
        return;
    if (m_Enabled)
        Create(nullptr);
}

PhysicsLib::Pose Collider::GetWorldPose(const Transform& transform) const
{
    PhysicsLib::Pose pose;
    transform.GetPositionAndRotation(pose.p, pose.q);
    return pose;
}

// Reacts to a changed parent, the case in which another ancestor may now supply the body. The
// shape is rebuilt only if the body really differs, so moving an object within one body's
// hierarchy keeps it.
void Collider::TransformChanged(uint32_t mask)
{
    if ((mask & kColliderMaskParentChanged) == 0 || m_Shape == nullptr)
        return;
    if (GetRigidbody() != FindNewAttachedRigidbody(nullptr))
        RecreateShape();
}

void Collider::ApplyTransformChange(uint32_t mask)
{
    if (m_Shape == nullptr)
        return;
    // The scale is handled before the pose, and the mass update below then sees the new geometry.
    if ((mask & kColliderMaskScale) != 0)
        ScaleChanged();
    Rigidbody* body = GetRigidbody();
    if (body == nullptr)
    {
        UpdateStaticActorPose();
        return;
    }
    PhysicsLib::Pose local;
    const Transform* bodyTransform = GetTransformOf(body);
    if (bodyTransform != nullptr && ComputeLocalPose(*bodyTransform, local))
        ApplyLocalPose(local);
    // Moving a collider on a child object shifts it relative to the body, which changes the centre
    // of mass and inertia. A collider on the body's own object moves along with it, so there a
    // scale change or the forced bit is needed.
    if ((mask & (kColliderMaskForcedMassUpdate | kColliderMaskScale)) != 0 || body->GetGameObject() != GetGameObject())
        UpdateAttachedRigidbodyMass();
}

void Collider::UpdateStaticActorPose()
{
    const Transform* transform = GetTransformOf(this);
    if (m_Shape == nullptr || transform == nullptr)
        return;
    PhysicsLib::Pose pose;
    transform->GetPositionAndRotation(pose.p, pose.q);
    m_Shape->getActor()->setGlobalPose(pose, true);
}

// Looks on the collider's own GameObject first, then upwards from parent to parent, and returns
// the first active body. Passing a body as ignore finds where the collider would attach without
// it; null means it would become static.
Rigidbody* Collider::FindNewAttachedRigidbody(const Rigidbody* ignore) const
{
    const GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    if (Rigidbody* own = ActiveBodyOf(*gameObject, ignore))
        return own;
    const Transform* transform = gameObject->FindTransform();
    for (const Transform* ancestor = transform != nullptr ? transform->GetParent() : nullptr; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (const GameObject* above = ancestor->GetGameObject())
            if (Rigidbody* body = ActiveBodyOf(*above, ignore))
                return body;
    }
    return nullptr;
}

void Collider::LogNoActor()
{
    ErrorString("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?", GetInstanceID());
}

// Needs both the SDK and a scene, and quietly creates nothing without them. A failure after that
// leaves m_Shape null, and a new static actor is released rather than leaked.
void Collider::FinalizeCreate(const PhysicsLib::Geometry& geometry, const Rigidbody* ignore)
{
    PhysicsLib::Physics* sdk = GetPhysicsSDK();
    PhysicsLib::Scene* scene = GetPhysicsScene();
    if (sdk == nullptr || scene == nullptr)
        return;
    if (Rigidbody* body = FindNewAttachedRigidbody(ignore))
    {
        // The body may not have its actor yet, so creation is requested before the actor is read.
        body->CreateActor(true);
        PhysicsLib::RigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            LogNoActor();
            return;
        }
        CreateShapeOnActor(geometry, *actor, body->GetCollisionDetectionMode(), !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        // Linked after the shape is known to exist, so that the body's list does not gain a
        // collider without one.
        body->AddAttachedCollider(m_AttachedNode);
        PhysicsLib::Pose local;
        const Transform* bodyTransform = GetTransformOf(body);
        if (bodyTransform != nullptr && ComputeLocalPose(*bodyTransform, local))
            m_Shape->setLocalPose(local);
        // Comes after the local pose is set, because the shape's offset from the body affects mass
        // centre and inertia.
        body->UpdateMassProperties();
        return;
    }
    PhysicsLib::RigidStatic* actor = sdk->createRigidStatic(PhysicsLib::Pose());
    if (actor == nullptr)
    {
        LogNoActor();
        return;
    }
    // A static actor's user data never names a body.
    actor->setUserData(nullptr);
    CreateShapeOnActor(geometry, *actor, 0, false);
    if (m_Shape == nullptr)
    {
        actor->release();
        return;
    }
    // The actor was created at the default pose. It is moved before it enters the scene, so it
    // does not first appear at the origin.
    UpdateStaticActorPose();
    scene->addActor(*actor);
    // Writes the report bits for the GameObject's current messages and refreshes trigger stay
    // where needed. This path needs the null user data set above, as OnMessageMaskChanged returns
    // early for shapes on a body.
    if (const GameObject* gameObject = GetGameObject())
        OnMessageMaskChanged(gameObject->GetSupportedMessages());
}

// Replaces the simulation, query and trigger bits and keeps the shape's others. Trigger and
// simulation exclude each other, while scene queries stay on in both cases.
uint32_t Collider::ComputeShapeFlags() const
{
    const uint32_t kept = m_Shape != nullptr ? m_Shape->getFlags() & ~kColliderShapeKindFlags : PhysicsLib::kShapeVisualization;
    if (m_IsTrigger)
        return kept | PhysicsLib::kShapeTrigger | PhysicsLib::kShapeSceneQuery;
    return kept | PhysicsLib::kShapeSimulation | PhysicsLib::kShapeSceneQuery;
}

// Stay takes precedence: a mask with both OnCollisionEnter and OnCollisionStay yields
// kColliderReportStay alone.
uint32_t Collider::ReportFlagsForMask(uint32_t mask)
{
    if ((mask & MessageBit(EngineMessages::OnCollisionStay)) != 0)
        return kColliderReportStay;
    if ((mask & (MessageBit(EngineMessages::OnCollisionEnter) | MessageBit(EngineMessages::OnCollisionExit))) != 0)
        return kColliderReportEnterExit;
    return 0;
}

// Joins the messages of the collider's object with those of the body's object, so a script on
// either one is enough to request reports.
uint32_t Collider::ComputeReportFlags(const PhysicsLib::RigidActor& actor) const
{
    uint32_t mask = 0;
    if (const GameObject* gameObject = GetGameObject())
        mask |= gameObject->GetSupportedMessages();
    if (const Rigidbody* body = static_cast<const Rigidbody*>(actor.getUserData()))
        if (const GameObject* bodyObject = body->GetGameObject())
            mask |= bodyObject->GetSupportedMessages();
    return ReportFlagsForMask(mask);
}

Collider* Collider::FromFilterData(const PhysicsLib::FilterData& data)
{
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>((static_cast<uint64_t>(data.word3) << 32) | data.word1));
}

// Leaves m_Shape null if there is no material or the library refuses the shape; callers test that
// field, as nothing is returned. The mode and disabled arguments end up as bits in word2.
void Collider::CreateShapeOnActor(const PhysicsLib::Geometry& geometry, PhysicsLib::RigidActor& actor, int32_t mode, bool disabled)
{
    PhysicsLib::Material* material = ResolveLibraryMaterial(m_Material);
    if (material == nullptr)
        return;
    m_Shape = actor.createShape(geometry, *material);
    if (m_Shape == nullptr)
        return;
    m_Shape->setUserData(this);
    const GameObject* gameObject = GetGameObject();
    const uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() & kColliderLayerByte : 0;
    PhysicsLib::FilterData simulation;
    simulation.word0 = layer | ComputeReportFlags(actor);
    WriteColliderAddress(this, simulation);
    // Copied before word2 is filled in, so the body kind and collision flags go to the simulation
    // data alone.
    PhysicsLib::FilterData query = simulation;
    simulation.word2 = actor.isDynamic() ? kShapeOfDynamicBody : kShapeOfStaticBody;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    m_Shape->setFlags(ComputeShapeFlags());
    m_Shape->setRestOffset(0.0f);
    // Without settings the offset is 0, which the library refuses: the
    // shape keeps the library's own.
    if (m_ContactOffset > 0.0f)
        m_Shape->setContactOffset(m_ContactOffset);
    // Both calls read the filter data back and change bits of word2, so they must follow the write
    // that sets the body kind.
    SetCollisionsDisabled(disabled);
    SetCollisionDetectionMode(mode);
}

// Expresses the collider's world pose in the body's frame: with no rotation, a body at x = 10 and
// a collider at x = 12 give a local x of 2. On failure out is left untouched and false returned,
// so callers skip setting a pose.
bool Collider::ComputeLocalPose(const Transform& bodyTransform, PhysicsLib::Pose& out) const
{
    const Transform* transform = GetTransformOf(const_cast<Collider*>(this));
    if (transform == nullptr)
        return false;
    PhysicsLib::Pose body;
    bodyTransform.GetPositionAndRotation(body.p, body.q);
    const PhysicsLib::Pose local = PhysicsLib::Inverse(body) * GetWorldPose(*transform);
    if (!PhysicsLib::IsFinite(local))
    {
        const core::string text = core::string("Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider. ")
            + GetHierarchyPathText(const_cast<Collider*>(this));
        ErrorString(text.c_str(), GetInstanceID());
        return false;
    }
    out = local;
    return true;
}

void Collider::ApplyLocalPose(const PhysicsLib::Pose& pose)
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setLocalPose(pose);
    PhysicsLib::RigidActor* actor = m_Shape->getActor();
    // Static actors and actors outside a scene cannot be woken, and kinematic bodies are excluded
    // below. Other bodies are woken so that a sleeping one responds to its changed shape.
    if (!actor->isDynamic() || actor->getScene() == nullptr)
        return;
    PhysicsLib::RigidDynamic* dynamic = static_cast<PhysicsLib::RigidDynamic*>(actor);
    if ((dynamic->getRigidBodyFlags() & PhysicsLib::kRigidBodyKinematic) == 0)
        dynamic->wakeUp();
}

void Collider::UpdateAttachedRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassProperties();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape != nullptr)
        m_Shape->setFlags(ComputeShapeFlags());
    // Triggers have no share of the body's mass.
    UpdateAttachedRigidbodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    PhysicsLib::Material* libraryMaterial = ResolveLibraryMaterial(m_Material);
    if (libraryMaterial != nullptr)
        m_Shape->setMaterials(&libraryMaterial, 1);
}

void Collider::OnMessageMaskChanged(uint32_t mask)
{
    Tarvo::Component::OnMessageMaskChanged(mask);
    // A body writes the report bits of the shapes on its actor.
    if (m_Shape == nullptr || m_Shape->getActor()->getUserData() != nullptr)
        return;
    PhysicsLib::FilterData data = m_Shape->getSimulationFilterData();
    data.word0 = ReportFlagsForMask(mask) | (data.word0 & kColliderLayerByte);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if ((mask & MessageBit(EngineMessages::OnTriggerStay)) != 0 && manager != nullptr)
        manager->RefreshTriggerStayForCollider(*this);
    m_Shape->setSimulationFilterData(data);
}

// Swaps the layer byte and keeps the report bits of the simulation data. The query data receives
// the same word0, and both get the collider's address again.
void Collider::UpdateLayerFilterData()
{
    const GameObject* gameObject = GetGameObject();
    if (m_Shape == nullptr || gameObject == nullptr)
        return;
    PhysicsLib::FilterData simulation = m_Shape->getSimulationFilterData();
    PhysicsLib::FilterData query = m_Shape->getQueryFilterData();
    const uint32_t word0 = (simulation.word0 & ~kColliderLayerByte) | (gameObject->GetLayer() & kColliderLayerByte);
    simulation.word0 = word0;
    query.word0 = word0;
    WriteColliderAddress(this, simulation);
    WriteColliderAddress(this, query);
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

void Collider::SetCollisionsDisabled(bool disabled)
{
    if (m_Shape == nullptr)
        return;
    PhysicsLib::FilterData data = m_Shape->getSimulationFilterData();
    data.word2 = disabled ? data.word2 | kShapeCollisionsDisabled : data.word2 & ~static_cast<uint32_t>(kShapeCollisionsDisabled);
    m_Shape->setSimulationFilterData(data);
}

// Both bits are cleared first, so going from mode 2 to 1 drops the dynamic one. Mode 2 sets both,
// mode 1 the static one, and any other value neither.
void Collider::SetCollisionDetectionMode(int32_t mode)
{
    if (m_Shape == nullptr)
        return;
    PhysicsLib::FilterData data = m_Shape->getSimulationFilterData();
    data.word2 &= ~static_cast<uint32_t>(kShapeContinuousAgainstStatic | kShapeContinuousAgainstDynamic);
    if (mode == 2)
        data.word2 |= kShapeContinuousAgainstStatic | kShapeContinuousAgainstDynamic;
    else if (mode == 1)
        data.word2 |= kShapeContinuousAgainstStatic;
    m_Shape->setSimulationFilterData(data);
}

void Collider::IgnoreCollision(Collider& other, bool ignore)
{
    if (&other == this)
        return;
    // Writing the data back unchanged makes the scene filter the shape's
    // pairs again.
    if (m_Shape != nullptr)
        m_Shape->setSimulationFilterData(m_Shape->getSimulationFilterData());
    // The list is kept sorted by address without duplicates, which the binary search in IsIgnoring
    // relies on. To add B to [A, C], index is 1: B is appended, giving [A, C, B], and the rotation
    // makes it [A, B, C]. Removal rotates the entry to the end and pops it. Just this collider's
    // list changes, so the other side needs its own call.
    const size_t index = std::lower_bound(m_IgnoreList.begin(), m_IgnoreList.end(), &other) - m_IgnoreList.begin();
    const bool present = index < m_IgnoreList.size() && m_IgnoreList[index] == &other;
    if (ignore && !present)
    {
        m_IgnoreList.push_back(&other);
        std::rotate(m_IgnoreList.begin() + index, m_IgnoreList.end() - 1, m_IgnoreList.end());
    }
    else if (!ignore && present)
    {
        std::rotate(m_IgnoreList.begin() + index, m_IgnoreList.begin() + index + 1, m_IgnoreList.end());
        m_IgnoreList.pop_back();
    }
}

bool Collider::IsIgnoring(const Collider& other) const
{
    return std::binary_search(m_IgnoreList.begin(), m_IgnoreList.end(), const_cast<Collider*>(&other));
}

void Collider::AttachToRigidbodyIfActive(const Rigidbody* ignore)
{
    const GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive() && m_Enabled)
        Create(ignore);
}

void Collider::ForceRecreate()
{
    AttachToRigidbodyIfActive(nullptr);
}

// Needs a live shape, as does SetShapeGeometry: m_Shape is dereferenced without a test.
PhysicsLib::Geometry Collider::GetShapeGeometry() const
{
    return m_Shape->getGeometry();
}

void Collider::SetShapeGeometry(const PhysicsLib::Geometry& geometry)
{
    m_Shape->setGeometry(geometry);
}

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    // The two Supports calls decide which fields are in the data, so a class must answer alike
    // when writing and reading, or binary data would be read out of step.
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material");
    if (SupportsIsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaInternalField | kMetaToggle);
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)

namespace
{
void HandleColliderLayersChanged(Object* receiver, int32_t, const MessageData&)
{
    static_cast<Collider*>(receiver)->UpdateLayerFilterData();
}

void HandleColliderForceRecreate(Object* receiver, int32_t, const MessageData&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

void HandleColliderTransformChanged(Object* receiver, int32_t, const MessageData& data)
{
    // The mask arrives as a signed int; the cast to unsigned keeps the bit pattern, including the
    // top bit used for forced mass updates.
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<uint32_t>(data.value.intValue));
}
}

void Collider::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(TypeRecords::Collider, EngineMessages::OnLayersChanged, &HandleColliderLayersChanged, nullptr);
    handler.RegisterMessageCallback(TypeRecords::Collider, EngineMessages::ForceRecreateCollider, &HandleColliderForceRecreate, nullptr);
    handler.RegisterMessageCallback(TypeRecords::Collider, EngineMessages::OnTransformChanged, &HandleColliderTransformChanged, &TypeRecords::Int);
}

void RegisterColliderClass()
{
    // Collider gets the abstract factory because concrete colliders register their own. The hook
    // below has InitializeClass connect the message callbacks.
    SetClassFactory(TypeRecords::Collider, &AbstractObjectFactory, sizeof(Collider));
    SetClassHooks(TypeRecords::Collider, nullptr, &Collider::InitializeClass, nullptr);
}
