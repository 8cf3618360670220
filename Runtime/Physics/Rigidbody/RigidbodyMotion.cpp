// How a body moves: velocities, forces, explosions, teleports, mass frame
// overrides, its answer to transform changes and to animator root motion.
// The per-frame calls allocate nothing.
#include "Runtime/Physics/Rigidbody/Rigidbody.h"

#include <cmath>
#include <limits>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Applies movement to the actor held in the body's record. Forces pass through ForceTarget, which
// drops them for kinematic bodies, while poses split by kind: a kinematic body receives a target,
// a dynamic one has its pose written directly. Two marks tell others where a pose came from:
// movedThisFrame on the interpolation record for jumps of a dynamic body, and a state bit for a
// kinematic pose taken from the transform. TransformChanged sets that bit, and SetPosition and
// ApplyRotation clear it.
const float kMotionMinimumInertia = 1.1920929e-07f;
const float kMotionSmallDistance = 1e-5f;
const float kMotionRotationTolerance = 0.01f;
const uint32_t kMotionPositionChanged = 0x1;
const uint32_t kMotionRotationChanged = 0x2;
const uint32_t kMotionScaleChanged = 0x8;
const uint32_t kMotionAnimatedPhysics = 0x40;

bool IsKinematicActor(const PhysicsLib::RigidDynamic& actor)
{
    return (actor.getRigidBodyFlags() & PhysicsLib::kRigidBodyKinematic) != 0;
}

// Clamps the point to the box on each axis. With centre 0 and extent 1, the point (3, 0.5, -2)
// gives (1, 0.5, -1); a point inside the box comes back unchanged.
Vector3f ClosestPointOnBox(const Vector3f& center, const Vector3f& extent, const Vector3f& point)
{
    Vector3f closest;
    for (int axis = 0; axis < 3; ++axis)
        closest[axis] = std::fmin(std::fmax(point[axis], center[axis] - extent[axis]), center[axis] + extent[axis]);
    return closest;
}
}

void WakeUpIfSleeping(PhysicsLib::RigidDynamic& actor)
{
    // The scene test stands before the sleep query, so an actor outside a scene is neither asked
    // nor woken.
    if (!IsKinematicActor(actor) && actor.getScene() != nullptr && actor.isSleeping())
        actor.wakeUp();
}

bool IsValidRotation(const Quaternionf& q)
{
    // Infinite or NaN components are refused before the length is measured. A length of 1.005
    // passes the test below, 1.02 does not.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    return std::fabs(Magnitude(q) - 1.0f) < kMotionRotationTolerance;
}

Vector3f Rigidbody::GetVelocity() const
{
    const PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return actor->getLinearVelocity();
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Record.actor == nullptr)
        return;
    Vector3f masked = velocity;
    // Relies on the X, Y and Z rotation bits being consecutive, so that shifting the X bit by the
    // axis index finds the right one.
    for (int axis = 0; axis < 3; ++axis)
        if ((m_Record.m_Constraints & (kFreezeRotationX << axis)) != 0)
            masked[axis] = 0.0f;
    m_Record.actor->setAngularVelocity(masked, true);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Record.actor != nullptr ? m_Record.actor->getAngularVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode)
{
    PhysicsLib::RigidDynamic* actor = ForceTarget(force);
    if (actor == nullptr)
        return;
    // The library mode used for a velocity change is an impulse, which the library divides by
    // mass. With mass 2, a change of 3 is passed as 6 and comes out as 3 again.
    if (ForceModeScalesByMass(mode))
        PhysicsLib::RigidBodyExt::addForceAtPos(*actor, force * m_Mass, position, LibraryForceMode(mode), true);
    else
        PhysicsLib::RigidBodyExt::addForceAtPos(*actor, force, position, LibraryForceMode(mode), true);
}

// Pushes the body at the point of its bounds nearest the blast, weaker with distance. Kinematic
// bodies are dropped later, by the ForceTarget test in AddForceAtPosition.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int32_t mode)
{
    if (!m_Record.inScene || m_Record.actor == nullptr)
        return;
    // Moving the origin down makes the push point more upwards: with a modifier of 2, a blast at
    // height 0 pushes as if from -2.
    const Vector3f lowered(position.x, position.y - upwardsModifier, position.z);
    Vector3f closest;
    float distanceSquared = 0.0f;
    ClosestPointOnBounds(position, closest, distanceSquared);
    if (upwardsModifier != 0.0f)
    {
        // The contact point is found again from the lowered origin, but this distance is thrown
        // away: falloff is still measured from the real position.
        float unused = 0.0f;
        ClosestPointOnBounds(lowered, closest, unused);
    }
    float falloff = 1.0f;
    // A radius near zero means no falloff, so full force at any distance. Otherwise the force
    // drops linearly: at distance 5 with radius 10 it is halved, and from 10 on it is zero and
    // ForceTarget discards it.
    if (radius > kMotionSmallDistance)
    {
        const float t = std::sqrt(distanceSquared) / radius;
        falloff = t < 0.0f ? 1.0f : 1.0f - std::fmin(t, 1.0f);
    }
    Vector3f direction = closest - lowered;
    if (Magnitude(direction) > kMotionSmallDistance)
    {
        direction = Normalize(direction);
    }
    else
    {
        // The origin lies inside the bounds, so there is no direction to the nearest point. The
        // centre of mass gives one instead, and if that coincides too, the push goes straight up.
        direction = GetWorldCenterOfMass() - lowered;
        if (!(Magnitude(direction) > kMotionSmallDistance))
            direction = Vector3f(0.0f, 1.0f, 0.0f);
    }
    // Applied at the contact point and not at the centre of mass, so an off-centre hit also spins
    // the body.
    AddForceAtPosition(direction * (force * falloff), closest, mode);
}

void Rigidbody::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& distanceSquared) const
{
    const PhysicsLib::RigidDynamic* actor = m_Record.actor;
    const uint32_t count = actor != nullptr ? actor->getNbShapes() : 0;
    // Without shapes, or without an actor, the centre of mass stands in for the bounds, so both
    // outputs are still filled.
    if (count == 0)
    {
        closest = GetWorldCenterOfMass();
        distanceSquared = SqrMagnitude(closest - point);
        return;
    }
    distanceSquared = std::numeric_limits<float>::infinity();
    PhysicsLib::Shape* shape = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Fetches one shape per call, which needs no array however many shapes there are. The
        // boxes are world-aligned bounds, so for a rotated shape the result can lie off its
        // surface.
        actor->getShapes(&shape, 1, i);
        const PhysicsLib::Bounds bounds = PhysicsLib::GetShapeWorldBounds(*shape, 1.0f);
        const Vector3f candidate = ClosestPointOnBox((bounds.minimum + bounds.maximum) * 0.5f, (bounds.maximum - bounds.minimum) * 0.5f, point);
        const float candidateDistance = SqrMagnitude(candidate - point);
        // Starting from infinity lets the first finite distance win; on a tie the earlier shape is
        // kept.
        if (candidateDistance < distanceSquared)
        {
            distanceSquared = candidateDistance;
            closest = candidate;
        }
    }
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    if (m_Record.actor == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return PhysicsLib::TransformPoint(m_Record.actor->getGlobalPose(), m_Record.actor->getCMassLocalPose().p);
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    // Cleared before UpdateMassProperties runs, so that it takes the centre written below as given
    // and computes an automatic tensor about it.
    m_AutomaticCenterOfMass = false;
    if (m_Record.actor != nullptr)
        m_Record.actor->setCMassLocalPose(PhysicsLib::Pose{ m_Record.actor->getCMassLocalPose().q, center });
    UpdateMassProperties();
}

void Rigidbody::SetInertiaTensor(const Vector3f& inertia)
{
    m_AutomaticInertia = false;
    // The negated test also refuses NaN, which a plain less-than check would let through. A
    // refused tensor leaves the actor's old one in place.
    if (!(inertia.x > kMotionMinimumInertia && inertia.y > kMotionMinimumInertia && inertia.z > kMotionMinimumInertia))
    {
        ErrorString("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Record.actor != nullptr)
        m_Record.actor->setMassSpaceInertiaTensor(inertia);
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticInertia = false;
    // Replaces the rotation of the mass frame and keeps its position, so a centre of mass set
    // earlier survives.
    if (m_Record.actor != nullptr)
        m_Record.actor->setCMassLocalPose(PhysicsLib::Pose{ rotation, m_Record.actor->getCMassLocalPose().p });
}

// Has no effect on a body without interpolation, which has no such record.
void Rigidbody::MarkMovedThisFrame()
{
    if (m_Record.interpolation != nullptr)
        m_Record.interpolation->movedThisFrame = 1;
}

namespace
{
// The pose a kinematic target change starts from: the pending target, else
// where the body is now.
PhysicsLib::Pose RigidbodyKinematicTargetBase(PhysicsLib::RigidDynamic& actor)
{
    // Starting from the pending target lets separate changes add up: a position target followed by
    // a rotation target ends with both. Starting from the current pose would lose the first.
    PhysicsLib::Pose target;
    if (!actor.getKinematicTarget(target))
        target = actor.getGlobalPose();
    return target;
}
}

void Rigidbody::SetKinematicTargetPosition(const Vector3f& position)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (!m_Record.inScene || actor == nullptr)
        return;
    PhysicsLib::Pose target = RigidbodyKinematicTargetBase(*actor);
    target.p = position;
    actor->setKinematicTarget(target);
}

void Rigidbody::SetKinematicTargetRotation(const Quaternionf& rotation)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (!m_Record.inScene || actor == nullptr)
        return;
    PhysicsLib::Pose target = RigidbodyKinematicTargetBase(*actor);
    target.q = rotation;
    actor->setKinematicTarget(target);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    PhysicsLib::Pose pose = actor->getGlobalPose();
    pose.p = position;
    if (m_Record.m_IsKinematic)
    {
        // The target moves along with the pose set below; otherwise an earlier target would carry
        // the body back from where it was put.
        SetKinematicTargetPosition(position);
        // The pose now comes from the caller and not from the transform, so the transform can no
        // longer be taken to hold it.
        m_Record.stateBits &= ~kRigidbodyTransformHoldsPose;
    }
    else
    {
        MarkMovedThisFrame();
    }
    actor->setGlobalPose(pose, true);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    ApplyRotation(rotation, true);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    ApplyRotation(rotation, false);
}

void Rigidbody::ApplyRotation(const Quaternionf& rotation, bool teleport)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    // Checked before the actor, so an invalid rotation is reported even on a body that has none.
    if (!IsValidRotation(rotation))
    {
        ErrorString("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (actor == nullptr)
        return;
    // The library takes unit rotations only; the tolerance above is the
    // engine's.
    const Quaternionf unit = Normalize(rotation);
    if (m_Record.m_IsKinematic)
    {
        SetKinematicTargetRotation(unit);
        m_Record.stateBits &= ~kRigidbodyTransformHoldsPose;
        // A kinematic move ends with the target, leaving the current pose alone; a teleport goes
        // on to write the pose too.
        if (!teleport)
            return;
    }
    else if (teleport)
    {
        MarkMovedThisFrame();
    }
    PhysicsLib::Pose pose = actor->getGlobalPose();
    pose.q = unit;
    actor->setGlobalPose(pose, true);
}

// Carries a transform change to the actor, taking just the parts the mask names so that the
// actor's own value for the other part is kept.
void Rigidbody::TransformChanged(uint32_t mask)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool writingBack = manager != nullptr && !manager->GetColliderTransformMessagesEnabled();
    // While collider transform messages are off, an awake dynamic body ignores the change, since
    // its actor is what determines the pose. Kinematic and sleeping bodies still follow the
    // transform.
    if (!m_Record.m_IsKinematic && writingBack && !actor->isSleeping())
        return;
    const Transform* transform = GetTransformOf(this);
    if (transform == nullptr)
        return;
    PhysicsLib::Pose world;
    transform->GetPositionAndRotation(world.p, world.q);
    PhysicsLib::Pose pose = actor->getGlobalPose();
    // Position and rotation together, or any scale change, take the whole pose. So 0x3 and 0x8 are
    // full, 0x2 is rotation alone, 0x1 position alone, and 0x40 by itself falls through to the
    // return.
    const bool full = (mask & (kMotionPositionChanged | kMotionRotationChanged)) == (kMotionPositionChanged | kMotionRotationChanged)
        || (mask & kMotionScaleChanged) != 0;
    const bool rotationOnly = !full && (mask & kMotionRotationChanged) != 0;
    const bool positionOnly = !full && (mask & kMotionPositionChanged) != 0;
    if (full)
        pose = world;
    else if (rotationOnly)
        pose.q = world.q;
    else if (positionOnly)
        pose.p = world.p;
    else
        return;
    if (!m_Record.m_IsKinematic)
    {
        actor->setGlobalPose(pose, true);
        MarkMovedThisFrame();
        return;
    }
    // With the animated-physics bit the kinematic body is given a target without being teleported.
    // A mask of 0x41 thus sets a position target and leaves the current pose untouched.
    if ((mask & kMotionAnimatedPhysics) == 0)
        actor->setGlobalPose(pose, true);
    if (full)
    {
        // The scene is tested here because this branch calls the library directly; the two helpers
        // below make the same test themselves.
        if (m_Record.inScene)
            actor->setKinematicTarget(pose);
    }
    else if (rotationOnly)
    {
        SetKinematicTargetRotation(pose.q);
    }
    else
    {
        SetKinematicTargetPosition(pose.p);
    }
    m_Record.stateBits |= kRigidbodyTransformHoldsPose;
}

// Applies one frame of animator motion, and didApply keeps a second call from adding it again. A
// kinematic body is moved by the offset, a dynamic one gets a velocity that covers it.
void Rigidbody::ApplyRootMotion(RootMotionData& motion)
{
    PhysicsLib::RigidDynamic* actor = m_Record.actor;
    if (actor == nullptr || motion.didApply)
        return;
    if (m_Record.m_IsKinematic)
    {
        // Position first, then rotation: the rotation target builds on the position target just
        // set, so both hold.
        SetPosition(actor->getGlobalPose().p + motion.deltaPosition);
        SetRotation(motion.targetRotation);
    }
    else
    {
        const Quaternionf rotation = actor->getGlobalPose().q;
        const Quaternionf inverse = Conjugate(rotation);
        const TimeManager* time = GetTimeManager();
        // Turns an offset into a speed: 0.1 units in a 0.02 second frame is multiplied by 50 and
        // gives 5 units per second. Without a time manager the factor is 0.
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const float weight = motion.gravityWeight;
        const Vector3f localVelocity = PhysicsLib::RotateVector(inverse, actor->getLinearVelocity());
        const Vector3f localMotion = PhysicsLib::RotateVector(inverse, motion.deltaPosition * inverseDelta);
        // Sideways and forward speed come from the animation; along the body's own up axis the
        // weight mixes in the simulated speed. With weight 0.25, a simulated -4 and an animated 2
        // give -1 + 1.5 = 0.5.
        const Vector3f velocity(localMotion.x, weight * localVelocity.y + (1.0f - weight) * localMotion.y, localMotion.z);
        if ((actor->getActorFlags() & PhysicsLib::kActorDisableGravity) == 0)
        {
            const PhysicsManager* manager = GetPhysicsManagerPtr();
            if (manager != nullptr)
                AddForce(manager->m_Gravity * -(1.0f - weight), kEngineForce);
        }
        // Turned back to world space before it is set, so SetVelocity zeroes frozen position axes
        // in world terms.
        SetVelocity(PhysicsLib::RotateVector(rotation, velocity));
        MoveRotation(motion.targetRotation);
    }
    motion.didApply = true;
}
