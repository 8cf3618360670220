/*
 * Holds the properties, sleep control, kinematic targets and forces of dynamic actors. A setter
 * first makes sure that the scene is not stepping and, where it takes a value, that the value is
 * valid; a refused call changes nothing. Some values stay in ActorImpl, while others go to the
 * btRigidBody at once. Mass, inertia and the kinematic flag meet in ActorImpl::ApplyMassToBody,
 * which decides what Bullet sees. The force calls share AcceptForce for their checks and
 * ApplyForce for the work.
 */
#include <cmath>
#include "Runtime/Physics/Library/ShapeBinding.h"

namespace PhysicsLib
{
namespace
{
// The checks of every setter: no change while the scene steps, and only
// values that cannot spoil the body's island.
bool Accept(const ActorImpl& actor, bool valid, const char* operation)
{
    // Tested before the value, so a call during the step reports that error alone.
    if (actor.RefuseWhileStepping(operation))
        return false;
    if (!valid)
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "%s: invalid value.", operation);
    return valid;
}

// isfinite turns away NaN and both infinities; zero passes here but not in IsPositive.
bool IsNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }
bool IsPositive(float value) { return std::isfinite(value) && value > 0.0f; }

bool InScene(const ActorImpl& actor) { return actor.scene != nullptr; }
}

void RigidDynamic::setMass(float mass)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsNonNegative(mass), "RigidDynamic::setMass"))
        return;
    // Zero is accepted and means infinite mass to Bullet. On a kinematic body the value is only
    // kept, and reaches Bullet when the flag is cleared.
    self.mass = mass;
    self.ApplyMassToBody();
}

float RigidDynamic::getMass() const { return Impl(*this).mass; }

// The components belong to the axes of the mass frame. Bullet turns a zero component into zero
// inverse inertia, so torque cannot spin the body about that axis.
void RigidDynamic::setMassSpaceInertiaTensor(const Vector3f& inertia)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsNonNegative(inertia.x) && IsNonNegative(inertia.y) && IsNonNegative(inertia.z), "RigidDynamic::setMassSpaceInertiaTensor"))
        return;
    self.inertia = inertia;
    self.ApplyMassToBody();
}

Vector3f RigidDynamic::getMassSpaceInertiaTensor() const { return Impl(*this).inertia; }

void RigidDynamic::setCMassLocalPose(const Pose& pose)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsFinite(pose), "RigidDynamic::setCMassLocalPose"))
        return;
    // Read before the mass pose changes, since GlobalPose() depends on it. The body then moves
    // while the actor stays: with the actor at (0, 4, 0) and the mass frame going from the origin
    // to (0, 1, 0), the body goes to y = 5 and its children shift by -1, so the shapes keep their
    // place in the world.
    const Pose actorPose = self.GlobalPose();
    self.SetMassPose(pose);
    self.UpdateChildTransforms();
    self.SetBodyTransformFromPose(actorPose);
}

Pose RigidDynamic::getCMassLocalPose() const { return Impl(*this).massPose; }

void RigidDynamic::setLinearVelocity(const Vector3f& velocity, bool autowake)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsFinite(velocity), "RigidDynamic::setLinearVelocity"))
        return;
    self.body->setLinearVelocity(ToBullet(velocity));
    // Wake() would set the wake counter even outside a scene; this test leaves it alone there.
    if (autowake && InScene(self))
        self.Wake();
}

Vector3f RigidDynamic::getLinearVelocity() const { return FromBullet(Impl(*this).body->getLinearVelocity()); }

void RigidDynamic::setAngularVelocity(const Vector3f& velocity, bool autowake)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsFinite(velocity), "RigidDynamic::setAngularVelocity"))
        return;
    self.body->setAngularVelocity(ToBullet(velocity));
    if (autowake && InScene(self))
        self.Wake();
}

Vector3f RigidDynamic::getAngularVelocity() const { return FromBullet(Impl(*this).body->getAngularVelocity()); }

// Kept in ActorImpl only. The body's own Bullet damping stays at the zero given at creation, and
// the same holds for angular damping.
void RigidDynamic::setLinearDamping(float damping)
{
    ActorImpl& self = Impl(*this);
    if (Accept(self, IsNonNegative(damping), "RigidDynamic::setLinearDamping"))
        self.linearDamping = damping;
}

float RigidDynamic::getLinearDamping() const { return Impl(*this).linearDamping; }

void RigidDynamic::setAngularDamping(float damping)
{
    ActorImpl& self = Impl(*this);
    if (Accept(self, IsNonNegative(damping), "RigidDynamic::setAngularDamping"))
        self.angularDamping = damping;
}

float RigidDynamic::getAngularDamping() const { return Impl(*this).angularDamping; }

void RigidDynamic::setMaxAngularVelocity(float speed)
{
    ActorImpl& self = Impl(*this);
    if (Accept(self, IsNonNegative(speed), "RigidDynamic::setMaxAngularVelocity"))
        self.maxAngularVelocity = speed;
}

float RigidDynamic::getMaxAngularVelocity() const { return Impl(*this).maxAngularVelocity; }

// Only stored: Bullet's own sleeping thresholds are not touched.
void RigidDynamic::setSleepThreshold(float threshold)
{
    ActorImpl& self = Impl(*this);
    if (Accept(self, IsNonNegative(threshold), "RigidDynamic::setSleepThreshold"))
        self.sleepThreshold = threshold;
}

float RigidDynamic::getSleepThreshold() const { return Impl(*this).sleepThreshold; }

// Unlike the other limits here, zero is refused.
void RigidDynamic::setMaxDepenetrationVelocity(float speed)
{
    ActorImpl& self = Impl(*this);
    if (Accept(self, IsPositive(speed), "RigidDynamic::setMaxDepenetrationVelocity"))
        self.maxDepenetrationVelocity = speed;
}

float RigidDynamic::getMaxDepenetrationVelocity() const { return Impl(*this).maxDepenetrationVelocity; }

// Each count must lie in 1 to 255, and one bad count rejects both. SceneImpl::SetSolverIterations
// adds the two, so 4 and 1 ask for 5 iterations.
void RigidDynamic::setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, positionIterations >= 1 && positionIterations <= 255 && velocityIterations >= 1 && velocityIterations <= 255,
            "RigidDynamic::setSolverIterationCounts"))
        return;
    self.positionIterations = positionIterations;
    self.velocityIterations = velocityIterations;
}

void RigidDynamic::getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const
{
    positionIterations = Impl(*this).positionIterations;
    velocityIterations = Impl(*this).velocityIterations;
}

// A positive time also activates a body in a scene. Zero only stores the counter and does not put
// the body to sleep; putToSleep() does that.
void RigidDynamic::setWakeCounter(float seconds)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsNonNegative(seconds), "RigidDynamic::setWakeCounter"))
        return;
    self.wakeCounter = seconds;
    if (seconds > 0.0f && InScene(self))
        self.body->activate(true);
}

float RigidDynamic::getWakeCounter() const { return Impl(*this).wakeCounter; }

bool RigidDynamic::isSleeping() const
{
    // A body that merely wants to be deactivated still counts as awake.
    return Impl(*this).body->getActivationState() == ISLAND_SLEEPING;
}

void RigidDynamic::wakeUp()
{
    ActorImpl& self = Impl(*this);
    if (!self.RefuseWhileStepping("RigidDynamic::wakeUp"))
        self.Wake();
}

// Besides stopping the body, this drops a pending kinematic target and the forces gathered so far,
// so neither acts after a later wake. The state is forced because Bullet's plain setter ignores
// the change for bodies whose deactivation is disabled.
void RigidDynamic::putToSleep()
{
    ActorImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("RigidDynamic::putToSleep"))
        return;
    self.wakeCounter = 0.0f;
    self.hasTarget = false;
    self.body->setLinearVelocity(btVector3(0, 0, 0));
    self.body->setAngularVelocity(btVector3(0, 0, 0));
    self.body->clearForces();
    self.body->forceActivationState(ISLAND_SLEEPING);
}

void RigidDynamic::setRigidBodyFlag(RigidBodyFlag flag, bool value)
{
    ActorImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("RigidDynamic::setRigidBodyFlag"))
        return;
    const uint32_t flags = value ? (self.rigidBodyFlags | flag) : (self.rigidBodyFlags & ~static_cast<uint32_t>(flag));
    // Setting a flag to the value it has must not stop the body or drop its pairs and target.
    if (flags == self.rigidBodyFlags)
        return;
    self.rigidBodyFlags = flags;
    // The other flags are only stored; nothing in the Bullet body changes for them here.
    if (flag != kRigidBodyKinematic)
        return;
    int collisionFlags = self.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (value)
        collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    self.body->setCollisionFlags(collisionFlags);
    self.hasTarget = false;
    self.body->setLinearVelocity(btVector3(0, 0, 0));
    self.body->setAngularVelocity(btVector3(0, 0, 0));
    // Runs after the flag is stored, as it asks whether the body is kinematic. Zero mass also
    // makes Bullet mark the body as static; on the way back, a nonzero mass clears that mark
    // again.
    self.ApplyMassToBody();
    // Which pairs may touch depends on the kind: filter them again.
    if (self.scene != nullptr)
    {
        self.scene->PurgeObjectPairs(self.body);
        self.Wake();
    }
}

uint32_t RigidDynamic::getRigidBodyFlags() const { return Impl(*this).rigidBodyFlags; }

void RigidDynamic::setActorFlag(ActorFlag flag, bool value)
{
    ActorImpl& self = Impl(*this);
    if (self.RefuseWhileStepping("RigidDynamic::setActorFlag"))
        return;
    self.actorFlags = value ? (self.actorFlags | flag) : (self.actorFlags & ~static_cast<uint32_t>(flag));
    // Makes a change of the gravity flag count at once instead of at the next gravity or mass
    // change.
    self.UpdateGravity();
}

uint32_t RigidDynamic::getActorFlags() const { return Impl(*this).actorFlags; }

// Nothing moves here: the target is stored as an actor pose and the body is woken. A second call
// before the step replaces the first target.
void RigidDynamic::setKinematicTarget(const Pose& target)
{
    ActorImpl& self = Impl(*this);
    if (!Accept(self, IsFinite(target), "RigidDynamic::setKinematicTarget"))
        return;
    if (!self.IsKinematic() || self.scene == nullptr)
    {
        ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "RigidDynamic::setKinematicTarget: the body is not kinematic or not in a scene.");
        return;
    }
    self.target = target;
    self.hasTarget = true;
    self.Wake();
}

// When there is no target, the argument is left as it was.
bool RigidDynamic::getKinematicTarget(Pose& target) const
{
    const ActorImpl& self = Impl(*this);
    if (!self.hasTarget)
        return false;
    target = self.target;
    return true;
}

namespace
{
// Forces accumulate for the next step; impulses change the velocity now.
void ApplyForce(ActorImpl& self, const Vector3f& force, const Vector3f* torqueArm, bool torque, ForceMode mode, bool autowake)
{
    btRigidBody& body = *self.body;
    btVector3 value = ToBullet(force);
    // Bullet divides a linear push by the mass, so multiplying first cancels it: a velocity change
    // of 3 on a mass of 2 becomes an impulse of 6, which adds a speed of 3.
    if (mode == kForceModeAcceleration || mode == kForceModeVelocityChange)
        value *= self.mass;
    // A push away from the centre also turns the body by arm x force: arm (1, 0, 0) and force (0,
    // 2, 0) give (0, 0, 2). The value is already scaled by the mode, so the arm must not be scaled
    // too.
    btVector3 angular = torque ? value : (torqueArm != nullptr ? ToBullet(*torqueArm).cross(value) : btVector3(0, 0, 0));
    if (mode == kForceModeForce || mode == kForceModeAcceleration)
    {
        if (!torque)
            body.applyCentralForce(value);
        body.applyTorque(angular);
    }
    else
    {
        if (!torque)
            body.applyCentralImpulse(value);
        body.applyTorqueImpulse(angular);
    }
    if (autowake)
        self.Wake();
}

bool AcceptForce(ActorImpl& self, const Vector3f& force, ForceMode mode, const char* operation)
{
    // The range test relies on Force being the first and Acceleration the last value of the enum.
    if (!Accept(self, IsFinite(force) && mode >= kForceModeForce && mode <= kForceModeAcceleration, operation))
        return false;
    // Kinematic bodies have infinite mass for the solver, so a push is reported as an error rather
    // than silently lost.
    if (self.IsKinematic() || self.scene == nullptr)
    {
        ReportError(kErrorInvalidOperation, __FILE__, __LINE__, "%s: the body is kinematic or not in a scene.", operation);
        return false;
    }
    return true;
}
}

void RigidDynamic::addForce(const Vector3f& force, ForceMode mode, bool autowake)
{
    ActorImpl& self = Impl(*this);
    if (AcceptForce(self, force, mode, "RigidDynamic::addForce"))
        ApplyForce(self, force, nullptr, false, mode, autowake);
}

void RigidDynamic::addTorque(const Vector3f& torque, ForceMode mode, bool autowake)
{
    ActorImpl& self = Impl(*this);
    if (AcceptForce(self, torque, mode, "RigidDynamic::addTorque"))
        ApplyForce(self, torque, nullptr, true, mode, autowake);
}

void RigidBodyExt::addForceAtPos(RigidDynamic& body, const Vector3f& force, const Vector3f& position, ForceMode mode, bool wakeup)
{
    ActorImpl& self = Impl(body);
    if (!AcceptForce(self, force, mode, "RigidBodyExt::addForceAtPos"))
        return;
    if (!IsFinite(position))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "RigidBodyExt::addForceAtPos: invalid value.");
        return;
    }
    // The position is in world space and the arm starts at the centre of mass, not the actor's
    // origin: a body centred at (0, 5, 0) pushed at (1, 5, 0) has the arm (1, 0, 0).
    const Vector3f arm = position - FromBullet(self.body->getCenterOfMassPosition());
    ApplyForce(self, force, &arm, false, mode, wakeup);
}

}
