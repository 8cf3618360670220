/*
 * Builds, tunes and destroys breakable joints that fix a dynamic actor to another actor of its
 * scene, or to the world when actor0 is null. Creation turns each actor and local frame into a
 * Bullet body and a frame on it, then enters the joint in the Bullet world, the scene and its
 * actors; release undoes those entries before freeing anything. PrepareConstraints hands the
 * stored break force to Bullet as an impulse limit. Creation, release and break force changes are
 * refused while the scene steps.
 */
#include <cmath>
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{
namespace
{
FixedConstraintImpl& Impl(FixedConstraint& constraint) { return static_cast<FixedConstraintImpl&>(constraint); }
const FixedConstraintImpl& Impl(const FixedConstraint& constraint) { return static_cast<const FixedConstraintImpl&>(constraint); }

// A body's frame for the joint: static actors and the world are fixed
// bodies posed where the actor is.
btRigidBody* JointBody(FixedConstraintImpl& joint, ActorImpl* actor, const Pose& localFrame, btTransform& frame)
{
    if (actor != nullptr && actor->dynamic)
    {
        // The body sits at actor pose x mass pose, so the inverse moves the frame from the actor
        // to the body: with an unrotated mass pose at (0, 1, 0), a local frame at (0, 3, 0)
        // becomes (0, 2, 0).
        frame = ToBullet(actor->inverseMassPose * localFrame);
        return actor->body;
    }
    const Pose anchor = actor != nullptr ? actor->pose : Pose();
    // Zero mass makes the anchor immovable. Creation insists on a dynamic actor1, so a joint makes
    // at most one anchor and worldAnchor is not overwritten.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
    joint.worldAnchor = new btRigidBody(info);
    joint.worldAnchor->setWorldTransform(ToBullet(anchor));
    frame = ToBullet(localFrame);
    return joint.worldAnchor;
}
}

FixedConstraint* Physics::createFixedConstraint(RigidActor* actor0, const Pose& localFrame0, RigidActor* actor1, const Pose& localFrame1)
{
    ActorImpl* a = actor0 != nullptr ? &Impl(*actor0) : nullptr;
    ActorImpl* b = actor1 != nullptr ? &Impl(*actor1) : nullptr;
    SceneImpl* scene = b != nullptr ? b->scene : nullptr;
    if (b == nullptr || !b->dynamic || scene == nullptr || (a != nullptr && a->scene != scene) || !IsFinite(localFrame0) || !IsFinite(localFrame1))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Physics::createFixedConstraint: needs a dynamic actor1 and both actors in one scene.");
        return nullptr;
    }
    if (scene->RefuseWhileStepping("Physics::createFixedConstraint"))
        return nullptr;
    FixedConstraintImpl* joint = NewObject<FixedConstraintImpl>("FixedConstraint");
    if (joint == nullptr)
        return nullptr;
    btTransform frame0, frame1;
    btRigidBody* body0 = JointBody(*joint, a, localFrame0, frame0);
    btRigidBody* body1 = JointBody(*joint, b, localFrame1, frame1);
    joint->constraint = new btFixedConstraint(*body0, *body1, frame0, frame1);
    joint->constraint->enableFeedback(true);
    // Bullet writes the solved forces through this pointer and getLinearForce reads them. The
    // struct lives inside the joint, so the constraint must be deleted before it.
    joint->constraint->setJointFeedback(&joint->feedback);
    joint->actors[0] = a;
    joint->actors[1] = b;
    joint->scene = scene;
    scene->world->addConstraint(joint->constraint, true);
    scene->constraints.push_back(joint);
    if (a != nullptr)
        a->constraints.push_back(joint);
    b->constraints.push_back(joint);
    return joint;
}

void FixedConstraint::setBreakForce(float force, float torque)
{
    FixedConstraintImpl& self = Impl(*this);
    if (self.scene->RefuseWhileStepping("FixedConstraint::setBreakForce"))
        return;
    // The negated comparisons turn away zero, negatives and NaN; infinity passes. A new force
    // reaches Bullet at the next PrepareConstraints.
    if (!(force > 0.0f) || !(torque > 0.0f) || std::isnan(force) || std::isnan(torque))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "FixedConstraint::setBreakForce: invalid value.");
        return;
    }
    self.breakForce = force;
    self.breakTorque = torque;
}

void FixedConstraint::getBreakForce(float& force, float& torque) const
{
    force = Impl(*this).breakForce;
    torque = Impl(*this).breakTorque;
}

bool FixedConstraint::isBroken() const { return Impl(*this).broken; }
Vector3f FixedConstraint::getLinearForce() const { return FromBullet(Impl(*this).feedback.m_appliedForceBodyB); }
void FixedConstraint::setExternalReference(void* reference) { Impl(*this).externalReference = reference; }
void* FixedConstraint::getExternalReference() const { return Impl(*this).externalReference; }

RigidActor* FixedConstraint::getActor(int index) const
{
    const ActorImpl* actor = index == 0 || index == 1 ? Impl(*this).actors[index] : nullptr;
    return actor != nullptr ? actor->api : nullptr;
}

void FixedConstraint::release()
{
    FixedConstraintImpl& self = Impl(*this);
    if (self.scene->RefuseWhileStepping("FixedConstraint::release"))
        return;
    self.scene->world->removeConstraint(self.constraint);
    RemoveKeepingOrder(self.scene->constraints, &self);
    // A broken joint may still be waiting for its report; left listed here, it would dangle once
    // freed.
    RemoveKeepingOrder(self.scene->pendingBroken, &self);
    for (int i = 0; i < 2; ++i)
        if (self.actors[i] != nullptr)
            RemoveKeepingOrder(self.actors[i]->constraints, &self);
    delete self.constraint;
    delete self.worldAnchor;
    DeleteObject(&self);
}

// With a break force of 500 and a dt of 0.02 the limit is 10. It depends on dt, so it is set again
// for each step.
void SceneImpl::PrepareConstraints(float dt)
{
    // The joint breaks on the impulse one step of its break force gives.
    for (int i = 0; i < constraints.size(); ++i)
        constraints[i]->constraint->setBreakingImpulseThreshold(constraints[i]->breakForce * dt);
}

}
