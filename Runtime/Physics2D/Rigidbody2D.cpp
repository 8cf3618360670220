/*
 * Holds the settings of a 2D rigid body and passes them on to the library body in m_Body, which
 * may be null. Loaded data takes one path: Transfer reads and converts it, then AwakeAfterLoad
 * repairs it, creates the body if the component is active and applies the fields. Colliders are
 * found through the body's fixtures, whose user data points back to them. MoveRotation borrows the
 * body's angular velocity and damping, and ApplyPendingAngularRestore must follow to give them
 * back. Transform, layer and animator messages come in through callbacks set up in
 * InitializeClass.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// Above zero, so that a clamped mass can be divided by.
const float kRigidbody2DMassMin = 0.0001f;
const float kRigidbody2DLimit = 1000000.0f;
const float kDefaultMass2D = 1.0f;
const float kDefaultLinearDrag2D = 0.0f;
const float kDefaultAngularDrag2D = 0.05f;
const float kDefaultGravityScale2D = 1.0f;
const float kGravityScaleTolerance2D = 0.000001f;
// Serialized versions whose data carry the older fields.
// The type-tree flag the stored body type carries.
const uint32_t kMetaBodyType2D = 0x800000;
const int32_t kLastVersionWithFixedAngle = 1;
const int32_t kLastVersionWithIsKinematic = 3;

// An enum read from data: unsigned values at or past the count take the fallback.
int32_t RepairEnum2D(int32_t value, uint32_t count, int32_t fallback)
{
    // The cast sends negative values to the fallback as well: -1 turns into 4294967295, which is
    // past any small count.
    return static_cast<uint32_t>(value) >= count ? fallback : value;
}

float ClampMass2D(float mass)
{
    return ClampFinite2D(mass, kRigidbody2DMassMin, kRigidbody2DLimit, kDefaultMass2D);
}

float ClampGravityScale2D(float scale)
{
    return ClampFinite2D(scale, -kRigidbody2DLimit, kRigidbody2DLimit, kDefaultGravityScale2D);
}
}

// The zeros are placeholders, not the defaults, which Reset sets. No library body exists yet;
// AwakeAfterLoad asks for one once the component is active.
Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_BodyType(0)
    , m_Simulated(false)
    , m_UseFullKinematicContacts(false)
    , m_UseAutoMass(false)
    , m_Mass(0.0f)
    , m_LinearDrag(0.0f)
    , m_AngularDrag(0.0f)
    , m_GravityScale(0.0f)
    , m_Interpolate(0)
    , m_SleepingMode(0)
    , m_CollisionDetection(0)
    , m_Constraints(0)
    , m_Body(nullptr)
    , m_FreezeJointX(nullptr)
    , m_FreezeJointY(nullptr)
    , m_DepthNode(this)
    , m_DepthListIndex(-1)
    , m_InterpolationNode(this)
    , m_SavedAngularVelocity(0.0f)
    , m_WritingTransform(false)
    , m_HasPreviousPose(false)
    , m_PendingAngularRestore(false)
    , m_AwakeAtStepStart(false)
{
}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::CleanupBeforeDestroy()
{
    // The destructor does not release the library body, so it has to go here, while the
    // component's base part is still intact.
    DestroyBody();
    Component::CleanupBeforeDestroy();
}

const TypeRecord* Rigidbody2D::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Rigidbody2D::GetStaticTypeRecord()
{
    return &TypeRecords::Rigidbody2D;
}

void Rigidbody2D::Reset()
{
    Component::Reset();
    m_BodyType = kRigidbodyDynamic2D;
    m_Simulated = true;
    m_UseFullKinematicContacts = false;
    m_UseAutoMass = false;
    m_Mass = kDefaultMass2D;
    m_LinearDrag = kDefaultLinearDrag2D;
    m_AngularDrag = kDefaultAngularDrag2D;
    m_GravityScale = kDefaultGravityScale2D;
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Interpolate = kInterpolateNone2D;
    m_SleepingMode = kStartAwake2D;
    m_CollisionDetection = 0;
    m_Constraints = 0;
}

// Brings each number and enum into a range the library and the switches on it can take. It can be
// repeated without harm, as a value already in range is kept.
void Rigidbody2D::RepairFields()
{
    // A type past static would reach the library as static while the
    // component's own rules test for 2.
    m_BodyType = RepairEnum2D(m_BodyType, 3, kRigidbodyDynamic2D);
    m_Mass = ClampMass2D(m_Mass);
    m_LinearDrag = ClampFinite2D(m_LinearDrag, 0.0f, kRigidbody2DLimit, kDefaultLinearDrag2D);
    m_AngularDrag = ClampFinite2D(m_AngularDrag, 0.0f, kRigidbody2DLimit, kDefaultAngularDrag2D);
    m_GravityScale = ClampGravityScale2D(m_GravityScale);
    m_Interpolate = RepairEnum2D(m_Interpolate, 3, kInterpolateNone2D);
    m_SleepingMode = RepairEnum2D(m_SleepingMode, 3, kStartAwake2D);
    m_CollisionDetection = RepairEnum2D(m_CollisionDetection, 2, 0);
}

void Rigidbody2D::CheckConsistency()
{
    Component::CheckConsistency();
    RepairFields();
}

void Rigidbody2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    // Loading runs no consistency pass, and the library aborts on a
    // non-finite damping in a body definition.
    RepairFields();
    // An inactive component gets no body. The steps below therefore either test m_Body or call
    // setters that do.
    if (IsActive() && m_Body == nullptr)
        CreateBody();

    // Applies to a body made just above and to one that already existed, so reloading data onto a
    // live component updates its body too.
    if ((mode & 0x7) == 0)
    {
        if (m_Body != nullptr)
            m_Body->SetEnabled(m_Simulated);
        // The type goes before the mass, because the library works out a body's mass data anew
        // when its type changes.
        SetBodyType(m_BodyType, true);
        if (m_UseAutoMass)
        {
            // SetMass would refuse with a warning under auto-mass, so the mass data are
            // recalculated directly.
            if (m_Body != nullptr)
                ResetMassData();
        }
        else
            SetMass(m_Mass);
        if (m_Body != nullptr)
        {
            m_Body->SetLinearDamping(m_LinearDrag);
            // While a MoveRotation is pending, the damping has to stay 0. The new drag is not
            // lost, since ApplyPendingAngularRestore writes m_AngularDrag afterwards.
            if (!m_PendingAngularRestore)
                m_Body->SetAngularDamping(m_AngularDrag);
        }
        SetGravityScale(m_GravityScale);
        // Poses from before the load must not be blended with the ones that follow.
        ResetPoseHistory();
        if (m_Body != nullptr)
            m_Body->SetBullet(m_CollisionDetection == 1);
        SetSleepMode(m_SleepingMode);
        if (m_SleepingMode == kNeverSleep2D)
        {
            if (m_Body != nullptr)
                WakeBody2D(*m_Body);
        }
        else if ((mode & kActivateAwakeFromLoad) != 0)
            SetSleeping(m_SleepingMode == kStartAsleep2D);
    }
    // Colliders may have been added to the manager before this body existed, so they are told
    // about it now.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        AttachHierarchyColliders();
    // Bit 0x4 skips the block above but still gets the colliders refreshed. Both calls cope with a
    // missing body, because they then find no colliders.
    if (mode == kDefaultAwakeFromLoad || (mode & 0x14) != 0)
    {
        SetMaterial(m_Material);
        RefreshAttachedColliders();
    }
}

void Rigidbody2D::SetMass(float mass)
{
    // Under auto-mass the mass is worked out from the colliders, so a value set by hand is refused
    // and m_Mass keeps what it had.
    if (m_UseAutoMass)
    {
        WarningString("Mass cannot be set on the rigid-body when it is using auto-mass.", GetInstanceID());
        return;
    }
    m_Mass = ClampMass2D(mass);
    if (m_Body != nullptr)
        ResetMassData();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampGravityScale2D(scale);
    // The comparison is with the library body's own value. A change as small as 1 to 1.0000005 is
    // stored in the field but neither written nor allowed to wake the body, so setting the same
    // scale every frame does not keep it from sleeping.
    if (m_Body == nullptr || std::fabs(m_Body->GetGravityScale() - m_GravityScale) <= kGravityScaleTolerance2D)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A scale of 0 gives a resting body no reason to move, so it may sleep on.
    if (m_GravityScale != 0.0f)
        WakeBody2D(*m_Body);
}

void Rigidbody2D::SetSleepMode(int32_t mode)
{
    m_SleepingMode = RepairEnum2D(mode, 3, kStartAwake2D);
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep2D);
    if (m_SleepingMode == kNeverSleep2D)
        WakeBody2D(*m_Body);
}

void Rigidbody2D::SetSleeping(bool asleep)
{
    if (m_Body == nullptr)
        return;
    if (asleep)
        m_Body->SetAwake(false);
    else
        WakeBody2D(*m_Body);
}

void Rigidbody2D::SetMaterial(PPtr<PhysicsMaterial2D> material)
{
    m_Material = material;
    // Without a body the list is empty and the material is just stored.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->RefreshFixtureMaterial();
}

Vector2f Rigidbody2D::GetVelocity() const
{
    // A missing or static body reports zero instead of failing.
    if (m_Body == nullptr || m_BodyType == kRigidbodyStatic2D)
        return Vector2f();
    const b2Vec2& velocity = m_Body->GetLinearVelocity();
    return Vector2f(velocity.x, velocity.y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_BodyType == kRigidbodyStatic2D)
    {
        WarningString("Cannot use 'velocity' on a static body.", GetInstanceID());
        return;
    }
    // A missing body is passed over without a warning, and nothing is remembered for a body
    // created later.
    if (m_Body == nullptr || IsBodyStatic())
        return;
    // Setting zero must not wake a sleeping body; any other velocity has to, or the body would not
    // move.
    if (velocity.x * velocity.x + velocity.y * velocity.y > 0.0f)
        WakeBody2D(*m_Body);
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

// Turns to an angle in degrees by giving the body the angular velocity that covers the difference
// in one fixed step. The earlier velocity and the drag come back through
// ApplyPendingAngularRestore, which has to run after that step.
void Rigidbody2D::MoveRotation(float angle)
{
    if (m_BodyType == kRigidbodyStatic2D)
    {
        WarningString("Cannot use 'MoveRotation' on a static body.", GetInstanceID());
        return;
    }
    if (m_Body == nullptr)
        return;
    const float target = angle * kPhysics2DDegreesToRadians;
    const TimeManager* time = GetTimeManager();
    // Without a time manager a step of 0.02 seconds is assumed.
    const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    const float difference = target - m_Body->GetAngle();
    // Sine and cosine wrap the difference into half a turn either way, so the body takes the short
    // way round. From 10 to 350 degrees the difference is 340 and the step -20, which over 0.02
    // seconds makes -1000 degrees per second.
    const float step = std::atan2(std::sin(difference), std::cos(difference));
    // A second call before the restore must not save the velocity set by the first one, or the
    // original would be lost.
    if (!m_PendingAngularRestore)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (!IsBodyStatic() && !m_Body->IsFixedRotation())
    {
        const float angularVelocity = step / dt;
        if (angularVelocity * angularVelocity > 0.0f && !m_Body->IsAwake())
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(angularVelocity);
    }
    // Damping would make the body fall short of the target: with a drag of 0.05 and a step of 0.02
    // seconds, the library divides the velocity by 1.001.
    m_Body->SetAngularDamping(0.0f);
    m_PendingAngularRestore = true;
}

void Rigidbody2D::ApplyPendingAngularRestore()
{
    if (!m_PendingAngularRestore)
        return;
    // Cleared even when the body is gone, so that a body created later does not receive a velocity
    // saved from the old one.
    m_PendingAngularRestore = false;
    if (m_Body == nullptr)
        return;
    if (!IsBodyStatic() && !m_Body->IsFixedRotation())
    {
        if (m_SavedAngularVelocity * m_SavedAngularVelocity > 0.0f && !m_Body->IsAwake())
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
    }
    // The current field is written, not a saved copy, so a drag changed in the meantime takes
    // effect here.
    m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::AddForce(const Vector2f& force, int32_t mode)
{
    if (m_BodyType != kRigidbodyDynamic2D || m_Body == nullptr)
        return;
    // The body is woken first because the library ignores a force applied to a sleeping body when
    // the wake argument is false, as it is below.
    if (!m_Body->IsAwake())
        m_Body->SetAwake(true);
    const b2Vec2 value(force.x, force.y);
    if (mode == 0)
    {
        // A force is gathered by the library and acts over the next step.
        m_Body->ApplyForceToCenter(value, false);
        return;
    }
    const float mass = m_Body->GetMass();
    const float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    // Other modes act as an impulse and change the velocity at once: 10 on a mass of 2 adds 5. The
    // mass is the body's own, which may differ from m_Mass under auto-mass.
    m_Body->SetLinearVelocity(m_Body->GetLinearVelocity() + inverseMass * value);
}

void Rigidbody2D::RefreshAttachedColliders()
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // A count of 0 also covers a missing body, which is why m_Body can be used without a test at
    // the end.
    if (GetAttachedColliders(colliders) == 0)
        return;
    for (Collider2D* collider : colliders)
    {
        if (!collider->GetEnabled() || collider->m_UsedByEffector || collider->GetFixtures().empty())
            continue;
        collider->OnLayersChanged();
        // A static body does not move by itself, so the bodies resting on it have to be woken to
        // notice the change.
        if (m_BodyType == kRigidbodyStatic2D)
            collider->WakeContactBodies();
    }
    WakeBody2D(*m_Body);
}

void Rigidbody2D::AttachHierarchyColliders()
{
    GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (root == nullptr)
        return;
    // A list of pending transforms replaces recursion, so a deep hierarchy does not use up the
    // call stack.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject* holder = transform->GetGameObject();
        // Leaving here skips the children as well, since they are added further down; below an
        // inactive object nothing is active.
        if (holder == nullptr || !holder->IsActive())
            continue;
        for (int32_t i = 0; i < holder->GetComponentCount(); ++i)
        {
            Tarvo::Component* component = holder->GetComponentAt(i);
            // The type is checked before the cast, and a collider not added to the manager is
            // passed over. Colliders below a child with its own rigid body are visited too, with
            // this body as the argument.
            if (component != nullptr && component->GetTypeRecord()->IsDerivedFrom(&TypeRecords::Collider2D)
                && static_cast<Collider2D*>(component)->IsAddedToManager())
                static_cast<Collider2D*>(component)->OnRigidbodyChanged(*this);
        }
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            pending.push_back(transform->GetChild(i));
    }
}

size_t Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const
{
    colliders.clear();
    if (m_Body == nullptr)
        return 0;
    // Fixtures without a collider in their user data are left out.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        if (Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer))
            colliders.push_back(collider);
    // A collider with several fixtures is found once for each, and unique removes neighbours only,
    // so the list is sorted first: A, B, A becomes A, A, B and then A, B. The resulting order
    // follows addresses and carries no meaning.
    std::sort(colliders.begin(), colliders.end());
    colliders.resize_uninitialized(static_cast<size_t>(std::unique(colliders.begin(), colliders.end()) - colliders.begin()));
    return colliders.size();
}

void Rigidbody2D::ResetPoseHistory()
{
    m_HasPreviousPose = false;
    m_PreviousPose = m_CurrentPose;
    m_WrittenPose = m_CurrentPose;
}

bool Rigidbody2D::IsBodyStatic() const
{
    // Asks the library body, not m_BodyType. A missing body gives false, so callers still have to
    // test m_Body before using it.
    return m_Body != nullptr && m_Body->GetType() == b2_staticBody;
}

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    // The calls below fix the order of the stored data, so a field added, removed or moved changes
    // the format and needs a new version with a conversion.
    transfer.SetVersion(4);
    transfer.Transfer(m_BodyType, "m_BodyType", kMetaBodyType2D);
    transfer.Transfer(m_Simulated, "m_Simulated");
    transfer.Transfer(m_UseFullKinematicContacts, "m_UseFullKinematicContacts");
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass");
    // The three flags above leave an uneven length, so the data are aligned before the floats.
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Transfer(m_Constraints, "m_Constraints", kMetaBitMask);
    if constexpr (TransferFunction::kIsReading)
    {
        // A record without the older field keeps the current value.
        if (transfer.IsVersionSmallerOrEqual(kLastVersionWithFixedAngle))
        {
            bool fixedAngle = (m_Constraints & kFreezeRotation2D) != 0;
            transfer.Transfer(fixedAngle, "m_FixedAngle");
            // The older flag changes the rotation bit alone; the other bits of the mask stay.
            m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation2D) : (m_Constraints & ~kFreezeRotation2D);
        }
        // Data of version 1 pass both tests, versions 2 and 3 just this one, and version 4
        // neither.
        if (transfer.IsVersionSmallerOrEqual(kLastVersionWithIsKinematic))
        {
            bool isKinematic = m_BodyType == kRigidbodyKinematic2D;
            transfer.Transfer(isKinematic, "m_IsKinematic");
            // The older flag knows two types, so the outcome here is kinematic or dynamic, never
            // static.
            m_BodyType = isKinematic ? kRigidbodyKinematic2D : kRigidbodyDynamic2D;
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

namespace
{
void HandleRigidbody2DTransformChanged(Object* receiver, int32_t, const MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(static_cast<uint32_t>(data.value.intValue));
}

void HandleRigidbody2DLayersChanged(Object* receiver, int32_t, const MessageData&)
{
    // New layers can change which contacts are wanted, and a sleeping body would not take part in
    // that. An inactive component may have no body.
    if (b2Body* body = static_cast<Rigidbody2D*>(receiver)->GetBody())
        WakeBody2D(*body);
}

void HandleRigidbody2DAnimatorMove(Object* receiver, int32_t, const MessageData& data)
{
    if (data.value.pointerValue != nullptr)
        static_cast<Rigidbody2D*>(receiver)->AnimatorMove(*static_cast<RootMotionData*>(data.value.pointerValue));
}
}

void Rigidbody2D::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The parameter type given with each message must match the member of MessageData its handler
    // reads: intValue for Int, pointerValue for RootMotionData, and none for the layer message.
    handler.RegisterMessageCallback(TypeRecords::Rigidbody2D, EngineMessages::OnTransformChanged, &HandleRigidbody2DTransformChanged, &TypeRecords::Int);
    handler.RegisterMessageCallback(TypeRecords::Rigidbody2D, EngineMessages::OnLayersChanged, &HandleRigidbody2DLayersChanged, nullptr);
    handler.RegisterMessageCallback(TypeRecords::Rigidbody2D, EngineMessages::OnAnimatorMoveBuiltin, &HandleRigidbody2DAnimatorMove, &TypeRecords::RootMotionData);
}

void RegisterRigidbody2DClass()
{
    SetClassFactory(TypeRecords::Rigidbody2D, &ObjectFactoryOf<Rigidbody2D>, sizeof(Rigidbody2D));
    // InitializeClass is handed over as a class hook, not called here, so the message callbacks
    // are registered when the hook runs.
    SetClassHooks(TypeRecords::Rigidbody2D, nullptr, &Rigidbody2D::InitializeClass, nullptr);
}
