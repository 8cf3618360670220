// The body's life cycle: its actor, the state carried from an old actor to
// a new one, mass properties, the kinematic switch, the settings pushed to
// the actor and the colliders, and its serialized form.
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Objects/Animation/RootMotionData.h"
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
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// Turns the body's stored fields into a physics actor and keeps the two in step. Loading fills the
// fields, AwakeAfterLoad builds the actor from them, and later setter calls store a value and pass
// it on when an actor exists. To enter or leave the scene, CreateActor builds a second actor,
// copies the state across and has ReleaseActor drop the first. The setters therefore have to work
// at any time, with or without an actor. The m_Applied fields remember what the actor and
// colliders were last told, so that pushing the same value again costs nothing.
const float kRigidbodyMinimumMass = 1e-7f;
const float kRigidbodyMaximumMass = 1e9f;
const float kRigidbodyDefaultAngularDrag = 0.05f;
const uint32_t kRigidbodyMetaConstraints = 0x400001;
// The last version that stored a single bool for frozen rotation; Transfer takes its old branch up
// to and including this number.
const int32_t kRigidbodyVersionWithFreezeRotation = 1;
const uint32_t kRigidbodyAllRotationFrozen = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
const uint32_t kRigidbodyShapeBatch = 8;
const uint32_t kRigidbodyReportAndLayerMask = 0xFF;
// Awake-mode bits: loaded from disk, and activation.
const uint32_t kRigidbodyAwakeLoaded = 0x1;
const uint32_t kRigidbodyAwakeActivation = 0x8;

// Keeps a solver iteration count within 1 to 255, so 0 becomes 1 and 300 becomes 255.
uint32_t ClampIterations(uint32_t count)
{
    return std::clamp<uint32_t>(count, 1, 255);
}
}

// The two automatic flags are set here and not in SetStoredDefaults, so a Reset leaves a manual
// inertia tensor or centre of mass in force. The owner pointer leads from the record back to its
// body.
Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
    m_Record.owner = this;
    m_AutomaticInertia = true;
    m_AutomaticCenterOfMass = true;
    SetStoredDefaults();
}

// Does not release the actor. CleanupBeforeDestroy has to run first, while the colliders that are
// told to drop their shapes can still be reached.
Rigidbody::~Rigidbody() = default;

// Writes fields and touches no actor, so it suits the constructor and a Reset without an actor.
// The applied mirrors are set to the same values as the stored ones, which leaves no difference
// for a later push to act on.
void Rigidbody::SetStoredDefaults()
{
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = kRigidbodyDefaultAngularDrag;
    m_UseGravity = true;
    m_Record.m_IsKinematic = false;
    m_Record.m_Constraints = 0;
    m_CollisionDetection = 0;
    m_AppliedCollisionDetection = 0;
    m_DetectCollisions = true;
    m_AppliedDetectCollisions = true;
}

const TypeRecord* Rigidbody::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Rigidbody::GetStaticTypeRecord()
{
    return &TypeRecords::Rigidbody;
}

void Rigidbody::CleanupBeforeDestroy()
{
    // No reattaching here: the body is going away, so the colliders must not be hooked up to it
    // again.
    ReleaseActor(false);
    m_AttachedColliders.clear();
    Tarvo::Component::CleanupBeforeDestroy();
}

// Runs on load, on activation and on other awakes, so each step has to tolerate an actor that
// already exists. An inactive GameObject still gets an actor, but outside the scene, where it can
// hold mass, velocity and flags until activation.
void Rigidbody::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Tarvo::Component::AwakeAfterLoad(mode);
    const GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    CreateActor(active);
    // On an awake without the loaded bit the actor may be older than the fields, since CreateActor
    // returns early when the scene state matches. The setters bring it up to date.
    if ((mode & kRigidbodyAwakeLoaded) == 0)
        PushProperties();
    // Repeated here because CreateActor skips its own call when it keeps the existing actor, while
    // the interpolation mode may have changed.
    UpdateInterpolationRegistration();
    if (active)
        SyncActorToTransform();
    // The bit is set on the kinematic paths of SyncActorToTransform and TransformChanged. A body
    // that is now dynamic must not keep one left over from before.
    if (!m_Record.m_IsKinematic)
        m_Record.stateBits &= ~kRigidbodyTransformHoldsPose;
    if ((mode & kRigidbodyAwakeActivation) != 0)
        if (Transform* transform = GetTransformOf(this))
            transform->BroadcastToSubtree(EngineMessages::ForceRecreateCollider, MessageData{});
    // Comes last because it needs the final scene state: a body outside the scene is taken off its
    // depth list and not put back.
    UpdateDepthListMembership();
}

// Sends the stored fields through the public setters. The kinematic flag goes first because
// UpdateMassProperties, reached from SetMass, branches on it. Constraints have no call of their
// own: with automatic inertia on a dynamic body, SetMass gets them applied through
// UpdateMassProperties.
void Rigidbody::PushProperties()
{
    SetIsKinematic(m_Record.m_IsKinematic);
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetUseGravity(m_UseGravity);
    SetCollisionDetectionMode(m_CollisionDetection);
    SetDetectCollisions(m_DetectCollisions);
}

void Rigidbody::CheckConsistency()
{
    Tarvo::Component::CheckConsistency();
    // Written as a greater-than test so that a NaN mass fails it and also ends up at the minimum.
    // The upper limit is left to SetMass.
    m_Mass = m_Mass > kRigidbodyMinimumMass ? m_Mass : kRigidbodyMinimumMass;
}

void Rigidbody::Reset()
{
    Tarvo::Component::Reset();
    // With an actor the values must go through the setters, or the simulation would keep running
    // on the old ones. Without one, writing the fields is enough, as the next CreateActor reads
    // them.
    if (m_Record.actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(kRigidbodyDefaultAngularDrag);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        SetStoredDefaults();
    }
    m_Record.m_Interpolate = kRigidbodyInterpolateNone;
}

// The reports a shape asks for depend on which messages the GameObject handles, so a changed mask
// is written to the shapes at once.
void Rigidbody::OnMessageMaskChanged(uint32_t mask)
{
    Tarvo::Component::OnMessageMaskChanged(mask);
    UpdateContactReportFlags(mask);
}

void Rigidbody::Deactivate(DeactivateMode mode)
{
    Tarvo::Component::Deactivate(mode);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RemoveTriggerPairsOfRigidbody(*this);
    // Swaps the actor for one outside the scene, which keeps velocity and mass settings for a
    // later activation. When the GameObject is being destroyed the swap would be wasted work, and
    // CleanupBeforeDestroy releases the actor instead.
    if (mode != kWillDestroyGameObjectDeactivate)
        CreateActor(false);
    // Needed even though ReleaseActor unlinks the record too: that call is not reached when the
    // GameObject is being destroyed or when the actor was already outside the scene.
    m_Record.RemoveFromList();
}

// Changes scene membership by replacement. Any early return leaves the body with the actor it had,
// because the new one is created before the old one is touched. With an old actor, its run-time
// state is copied over; without one, the stored fields alone define the result.
void Rigidbody::CreateActor(bool inScene)
{
    PhysicsLib::RigidDynamic* old = m_Record.actor;
    if (old != nullptr && m_Record.inScene == inScene)
        return;
    PhysicsLib::Physics* sdk = GetPhysicsSDK();
    PhysicsLib::Scene* scene = GetPhysicsScene();
    if (sdk == nullptr || scene == nullptr)
        return;
    PhysicsLib::RigidDynamic* actor = sdk->createRigidDynamic(PhysicsLib::Pose());
    if (actor == nullptr)
        return;
    if (const PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        // Project-wide defaults for a fresh body. When an old actor exists, its own iteration
        // counts and sleep threshold replace these further down.
        actor->setSolverIterationCounts(manager->m_DefaultSolverIterations, manager->m_DefaultSolverVelocityIterations);
        actor->setSleepThreshold(manager->m_SleepThreshold);
    }
    actor->setUserData(this);
    actor->setRigidBodyFlag(PhysicsLib::kRigidBodyContinuous, m_CollisionDetection != 0);

    if (old != nullptr)
    {
        // Everything that lives solely on the old actor is read now, because ReleaseActor frees
        // it.
        const PhysicsLib::Pose massFrame = old->getCMassLocalPose();
        const Vector3f inertia = old->getMassSpaceInertiaTensor();
        const Vector3f velocity = old->getLinearVelocity();
        const Vector3f angularVelocity = old->getAngularVelocity();
        uint32_t positionIterations = 0, velocityIterations = 0;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->getSleepThreshold();
        const float maxAngularVelocity = old->getMaxAngularVelocity();
        const float maxDepenetration = old->getMaxDepenetrationVelocity();
        ReleaseActor(true);
        // The record has to point at the new actor before the setters below run, since they all
        // reach the actor through it.
        m_Record.inScene = inScene;
        m_Record.actor = actor;
        // Copied only when set by hand. SetInertiaTensor, SetInertiaTensorRotation and
        // SetCenterOfMass switch their automatic flag off, so calling them for computed values
        // would freeze those values for good.
        if (!m_AutomaticInertia)
        {
            SetInertiaTensorRotation(massFrame.q);
            SetInertiaTensor(inertia);
        }
        if (!m_AutomaticCenterOfMass)
            SetCenterOfMass(massFrame.p);
        // The velocities are set before SetIsKinematic below, while the new actor does not yet
        // carry the kinematic flag. Frozen axes are zeroed on the way.
        SetVelocity(velocity);
        SetAngularVelocity(angularVelocity);
        // The library sets both counts in one call, so each change reads the current pair back and
        // passes the other half unchanged.
        uint32_t currentPosition = 0, currentVelocity = 0;
        actor->getSolverIterationCounts(currentPosition, currentVelocity);
        actor->setSolverIterationCounts(ClampIterations(positionIterations), currentVelocity);
        actor->getSolverIterationCounts(currentPosition, currentVelocity);
        actor->setSolverIterationCounts(currentPosition, ClampIterations(velocityIterations));
        actor->setSleepThreshold(sleepThreshold);
        SetIsKinematic(m_Record.m_IsKinematic);
        SetMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        actor->setMaxAngularVelocity(maxAngularVelocity);
        actor->setMaxDepenetrationVelocity(maxDepenetration);
    }
    else
    {
        m_Record.inScene = inScene;
        m_Record.actor = actor;
        // A neutral tensor to start with; UpdateMassProperties computes a real one once the actor
        // has solid shapes and inertia is automatic.
        actor->setMassSpaceInertiaTensor(Vector3f(1.0f, 1.0f, 1.0f));
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(PhysicsLib::kActorDisableGravity, !m_UseGravity);
        actor->setRigidBodyFlag(PhysicsLib::kRigidBodyKinematic, m_Record.m_IsKinematic);
        // The continuous flag was already set from this field above, so the mode counts as applied
        // and the next push of the same mode returns at once.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    if (inScene)
    {
        // The actor joins the scene after it is configured, so the scene never holds it with
        // default mass, damping or flags.
        scene->addActor(*actor);
        const GameObject* gameObject = GetGameObject();
        UpdateContactReportFlags(gameObject != nullptr ? gameObject->GetSupportedMessages() : 0);
    }
    // ReleaseActor deleted the interpolation record of the old actor, so a body that stays in the
    // scene's service needs a new one here.
    UpdateInterpolationRegistration();
}

// Detaches the shapes, takes the actor out of its scene and frees it, then clears what referred to
// it. Does nothing without an actor. With reattach set, the same colliders are afterwards asked to
// attach to this body again.
void Rigidbody::ReleaseActor(bool reattach)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    const uint32_t count = actor->getNbShapes();
    ALLOC_TEMP(shapes, PhysicsLib::Shape*, count);
    ALLOC_TEMP(colliders, Collider*, count);
    actor->getShapes(shapes, count);
    // The colliders are noted up front because the reattach loop runs after the actor, and with it
    // the shape list, is gone. Each shape's user data must be its Collider.
    for (uint32_t i = 0; i < count; ++i)
        colliders[i] = static_cast<Collider*>(shapes[i]->getUserData());
    for (uint32_t i = 0; i < count; ++i)
        colliders[i]->ReleaseShape();
    if (m_Record.inScene)
        if (PhysicsLib::Scene* scene = actor->getScene())
            scene->removeActor(*actor, true);
    actor->release();
    m_Record.actor = nullptr;
    m_Record.inScene = false;
    if (reattach)
        for (uint32_t i = 0; i < count; ++i)
            colliders[i]->AttachToRigidbodyIfActive(this);
    if (m_Record.interpolation != nullptr)
    {
        // The record sits in a linked list, so it is unlinked before its memory is freed;
        // otherwise its neighbours would point at freed memory.
        m_Record.interpolation->RemoveFromList();
        DeleteWithLabel(m_Record.interpolation, kMemPhysics);
        m_Record.interpolation = nullptr;
    }
    // With no actor left there is nothing out of date, so the mirrors are set level with the
    // stored values.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
    m_Record.RemoveFromList();
}

// Makes the interpolation record exist exactly when a mode is chosen, the actor is in the scene
// and there is a manager. Calling it again without a change does nothing, which lets several paths
// call it freely.
void Rigidbody::UpdateInterpolationRegistration()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Record.m_Interpolate != kRigidbodyInterpolateNone && m_Record.inScene && manager != nullptr)
    {
        if (m_Record.interpolation != nullptr)
            return;
        RigidbodyInterpolationInfo* info = NewWithLabel<RigidbodyInterpolationInfo>(kMemPhysics);
        info->position = Vector3f(0.0f, 0.0f, 0.0f);
        info->rotation = Quaternionf();
        info->body = &m_Record;
        // Starts out as moved, the same mark a teleport leaves, because the zero position above is
        // not a pose the body ever had.
        info->movedThisFrame = 1;
        m_Record.interpolation = info;
        manager->AddInterpolationInfo(*info);
        return;
    }
    if (m_Record.interpolation == nullptr)
        return;
    m_Record.interpolation->RemoveFromList();
    DeleteWithLabel(m_Record.interpolation, kMemPhysics);
    m_Record.interpolation = nullptr;
}

// Unlinks first and relinks under the current transform depth, so the record is never in two lists
// and a changed depth takes effect.
void Rigidbody::UpdateDepthListMembership()
{
    m_Record.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const Transform* transform = GetTransformOf(this);
    if (m_Record.inScene && manager != nullptr && transform != nullptr)
        manager->SetRigidbodyDepth(m_Record, transform->GetDepth());
}

void Rigidbody::SyncActorToTransform()
{
    const Transform* transform = GetTransformOf(this);
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (transform == nullptr || actor == nullptr)
        return;
    PhysicsLib::Pose pose;
    transform->GetPositionAndRotation(pose.p, pose.q);
    // A kinematic body in the scene gets the pose as its target as well as its position, so an
    // older target cannot pull it away from the transform. Outside the scene no target is set.
    if (m_Record.m_IsKinematic && m_Record.inScene)
    {
        actor->setKinematicTarget(pose);
        m_Record.stateBits |= kRigidbodyTransformHoldsPose;
    }
    actor->setGlobalPose(pose, true);
}

void Rigidbody::AddAttachedCollider(ColliderListNode& node)
{
    // A node can be in one list at a time, so it leaves its present list, perhaps that of another
    // body, before joining this one.
    node.RemoveFromList();
    m_AttachedColliders.push_front(node);
}

// Recomputes mass, centre of mass and inertia from the shapes, keeping whichever parts were set by
// hand. Shape changes, SetMass, SetConstraints and the switch to or from kinematic all depend on
// this one routine.
void Rigidbody::UpdateMassProperties()
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    // For a kinematic body the mass is stored on the actor and the rest is skipped; SetIsKinematic
    // calls this again when the body becomes dynamic, and the tensor is computed then.
    if (m_Record.m_IsKinematic)
    {
        actor->setMass(m_Mass);
        return;
    }
    if (!m_AutomaticInertia && !m_AutomaticCenterOfMass)
        return;
    const uint32_t count = actor->getNbShapes();
    ALLOC_TEMP(shapes, PhysicsLib::Shape*, count);
    actor->getShapes(shapes, count);
    // One shape that is not a trigger is enough. A body with two triggers and one box counts as
    // solid; one with two triggers, or no shapes, does not.
    bool solid = false;
    for (uint32_t i = 0; i < count && !solid; ++i)
        solid = (shapes[i]->getFlags() & PhysicsLib::kShapeTrigger) == 0;
    const Transform* transform = GetTransformOf(this);
    if (solid)
    {
        const PhysicsLib::Pose oldFrame = actor->getCMassLocalPose();
        const Vector3f oldInertia = actor->getMassSpaceInertiaTensor();
        // A manual centre of mass is passed in so that the inertia is computed about it; null lets
        // the library find the centre itself.
        PhysicsLib::RigidBodyExt::setMassAndUpdateInertia(*actor, m_Mass, m_AutomaticCenterOfMass ? nullptr : &oldFrame.p);
        if (!m_AutomaticInertia)
        {
            // The library call has overwritten the whole mass frame. The manual rotation and
            // tensor are put back, while the position just computed stays, since the centre may
            // still be automatic.
            actor->setCMassLocalPose(PhysicsLib::Pose{ oldFrame.q, actor->getCMassLocalPose().p });
            actor->setMassSpaceInertiaTensor(oldInertia);
        }
    }
    else
    {
        // Without solid shapes there is nothing to derive a centre from, so an automatic one falls
        // back to the actor's origin and the tensor below to one on each axis.
        if (m_AutomaticCenterOfMass)
            actor->setCMassLocalPose(PhysicsLib::Pose{ actor->getCMassLocalPose().q, Vector3f(0.0f, 0.0f, 0.0f) });
        if (!m_AutomaticInertia)
            return;
        actor->setMass(m_Mass);
        actor->setMassSpaceInertiaTensor(Vector3f(1.0f, 1.0f, 1.0f));
    }
    // Last, so that the constraints act on the values just computed and are not overwritten by
    // them.
    if (m_Record.m_Constraints != 0 && transform != nullptr)
        ApplyRigidbodyConstraints(m_Record, *transform);
}

// The mass is clamped to 1e-7 through 1e9, so 0 is stored as 1e-7. Automatic inertia depends on
// mass and is recomputed; a manual tensor stays as it is and the actor just receives the new mass.
void Rigidbody::SetMass(float mass)
{
    m_Mass = std::clamp(mass, kRigidbodyMinimumMass, kRigidbodyMaximumMass);
    if (m_AutomaticInertia)
        UpdateMassProperties();
    else if (m_Record.actor != nullptr)
        m_Record.actor->setMass(m_Mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Record.actor != nullptr)
        m_Record.actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Record.actor != nullptr)
        m_Record.actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor != nullptr)
    {
        // Compares with the old stored value, so the field must be updated after this test. Only a
        // change from off to on wakes the body, because a sleeping body would otherwise hang in
        // the air; pushing an unchanged value lets it sleep.
        if (useGravity && !m_UseGravity)
            WakeUpIfSleeping(*actor);
        actor->setActorFlag(PhysicsLib::kActorDisableGravity, !useGravity);
    }
    m_UseGravity = useGravity;
}

// Stores the wish first, then does the costly part only if the actor's flag really differs.
// Without an actor the field is kept for CreateActor.
void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_Record.m_IsKinematic = kinematic;
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    const bool current = (actor->getRigidBodyFlags() & PhysicsLib::kRigidBodyKinematic) != 0;
    if (current == kinematic)
        return;
    uint32_t count = 0;
    for (auto node = m_AttachedColliders.begin(); node != m_AttachedColliders.end(); ++node)
        ++count;
    // The list is copied before any collider is rebuilt, because a rebuild may relink nodes
    // through AddAttachedCollider and upset a running iteration.
    ALLOC_TEMP(colliders, Collider*, count);
    uint32_t index = 0;
    for (ColliderListNode& node : m_AttachedColliders)
        colliders[index++] = node.GetOwner();
    // In both directions the colliders are rebuilt while the actor is flagged kinematic: before
    // the flag is cleared here, after it is set below. The record already holds the new value at
    // this point.
    if (!kinematic && m_Record.inScene)
        for (uint32_t i = 0; i < count; ++i)
            colliders[i]->ForceRecreate();
    actor->setRigidBodyFlag(PhysicsLib::kRigidBodyKinematic, kinematic);
    if (kinematic && m_Record.inScene)
        for (uint32_t i = 0; i < count; ++i)
            colliders[i]->ForceRecreate();
    UpdateInterpolationRegistration();
    UpdateMassProperties();
    // Read back from the actor, because ForceTarget trusts this field without asking the library.
    m_Record.m_IsKinematic = (actor->getRigidBodyFlags() & PhysicsLib::kRigidBodyKinematic) != 0;
    m_Record.stateBits &= ~kRigidbodyTransformHoldsPose;
    if (!m_Record.m_IsKinematic)
        WakeUpIfSleeping(*actor);
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    if (constraints == m_Record.m_Constraints)
        return;
    // Old bits that are missing from the new set are axes being released. Going from 0b011 to
    // 0b001 leaves 0b010, so the body wakes and can move along the freed axis; adding bits wakes
    // nothing.
    if ((m_Record.m_Constraints & ~constraints) != 0 && m_Record.actor != nullptr)
        WakeUpIfSleeping(*m_Record.actor);
    m_Record.m_Constraints = constraints;
    UpdateMassProperties();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Changes the three rotation bits together and leaves frozen position axes alone.
    SetConstraints(freeze ? m_Record.m_Constraints | kRigidbodyAllRotationFrozen : m_Record.m_Constraints & ~kRigidbodyAllRotationFrozen);
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Compared with the applied mode, not the stored one: loading writes the stored field
    // directly, and the difference is what lets PushProperties carry it to the actor and the
    // shapes.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    actor->setRigidBodyFlag(PhysicsLib::kRigidBodyContinuous, mode != 0);
    const uint32_t count = actor->getNbShapes();
    ALLOC_TEMP(shapes, PhysicsLib::Shape*, count);
    actor->getShapes(shapes, count);
    for (uint32_t i = 0; i < count; ++i)
        static_cast<Collider*>(shapes[i]->getUserData())->SetCollisionDetectionMode(mode);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = detect;
    m_AppliedDetectCollisions = detect;
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    const uint32_t count = actor->getNbShapes();
    ALLOC_TEMP(shapes, PhysicsLib::Shape*, count);
    actor->getShapes(shapes, count);
    // The colliders take the opposite sense, so detect is negated.
    for (uint32_t i = 0; i < count; ++i)
        static_cast<Collider*>(shapes[i]->getUserData())->SetCollisionsDisabled(!detect);
}

void Rigidbody::SetInterpolation(int32_t mode)
{
    m_Record.m_Interpolate = mode;
    UpdateInterpolationRegistration();
}

// Rewrites the report bits in the filter data of the actor's shapes to match the handled messages.
// CreateActor calls it on entering the scene, OnMessageMaskChanged afterwards.
void Rigidbody::UpdateContactReportFlags(uint32_t mask)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    const uint32_t flags = Collider::ReportFlagsForMask(mask);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if ((mask & (1u << EngineMessages::OnTriggerStay.messageIndex)) != 0 && manager != nullptr)
        manager->RefreshTriggerStayForRigidbody(*this);
    PhysicsLib::Shape* batch[kRigidbodyShapeBatch];
    const uint32_t count = actor->getNbShapes();
    // Reads the shapes in groups of eight into a fixed array. With 20 shapes the starts are 0, 8
    // and 16, and the last call returns 4.
    for (uint32_t start = 0; start < count; start += kRigidbodyShapeBatch)
    {
        const uint32_t fetched = actor->getShapes(batch, kRigidbodyShapeBatch, start);
        for (uint32_t i = 0; i < fetched; ++i)
        {
            PhysicsLib::FilterData data = batch[i]->getSimulationFilterData();
            // Keeps the low eight bits and replaces the rest. A word of 0x305 with flags 0x100
            // becomes 0x105, so reports no longer wanted disappear.
            data.word0 = (data.word0 & kRigidbodyReportAndLayerMask) | flags;
            batch[i]->setSimulationFilterData(data);
        }
    }
}

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Tarvo::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_Record.m_IsKinematic, "m_IsKinematic");
    // The mode is an int in memory but one byte in the stream, so it passes through a local and is
    // copied back on reading. Align then pads the stream after the small fields.
    uint8_t interpolate = static_cast<uint8_t>(m_Record.m_Interpolate);
    transfer.Transfer(interpolate, "m_Interpolate");
    if constexpr (TransferFunction::kIsReading)
        m_Record.m_Interpolate = interpolate;
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(kRigidbodyVersionWithFreezeRotation))
    {
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        // An old true becomes all three rotation axes frozen, with the position axes free.
        m_Record.m_Constraints = freezeRotation ? kRigidbodyAllRotationFrozen : 0;
    }
    else
    {
        int32_t constraints = static_cast<int32_t>(m_Record.m_Constraints);
        transfer.Transfer(constraints, "m_Constraints", kRigidbodyMetaConstraints);
        if constexpr (TransferFunction::kIsReading)
            m_Record.m_Constraints = static_cast<uint32_t>(constraints);
    }
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace
{
void HandleRigidbodyTransformChanged(Object* receiver, int32_t, const MessageData& data)
{
    // The mask travels as a signed int in the message and is turned back into bits here.
    static_cast<Rigidbody*>(receiver)->TransformChanged(static_cast<uint32_t>(data.value.intValue));
}

void HandleRigidbodyRootMotion(Object* receiver, int32_t, const MessageData& data)
{
    if (data.value.pointerValue != nullptr)
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*static_cast<RootMotionData*>(data.value.pointerValue));
}
}

void Rigidbody::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The last argument names the type of the message's payload and has to agree with the member
    // the handler reads: an int for the first, a pointer to RootMotionData for the second.
    handler.RegisterMessageCallback(TypeRecords::Rigidbody, EngineMessages::OnTransformChanged, &HandleRigidbodyTransformChanged, &TypeRecords::Int);
    handler.RegisterMessageCallback(TypeRecords::Rigidbody, EngineMessages::OnAnimatorMoveBuiltin, &HandleRigidbodyRootMotion, &TypeRecords::RootMotionData);
}

void RegisterRigidbodyClass()
{
    SetClassFactory(TypeRecords::Rigidbody, &ObjectFactoryOf<Rigidbody>, sizeof(Rigidbody));
    SetClassHooks(TypeRecords::Rigidbody, nullptr, &Rigidbody::InitializeClass, nullptr);
}
