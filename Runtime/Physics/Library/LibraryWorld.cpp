#include "Runtime/Physics/Library/LibraryWorld.h"
#include "Runtime/Physics/Library/BroadphaseWalk.h"
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
// Below this tangential speed at a contact point (before this step's forces)
// the pair holds with static friction; above it, it slides with dynamic friction.
const float kStaticSlipSpeed = 0.05f;

bool IsSimulatedBody(const ActorImpl& actor)
{
    return actor.dynamic && !actor.IsKinematic() && actor.body->getBroadphaseHandle() != nullptr;
}

btVector3 PointVelocityBeforeForces(const btCollisionObject* object, const btVector3& point)
{
    const ActorImpl* actor = ActorOfObject(object);
    if (!actor->dynamic || object != actor->body)
        return btVector3(0, 0, 0);
    const btVector3 arm = point - actor->body->getCenterOfMassPosition();
    if (actor->IsKinematic())
        return actor->body->getLinearVelocity() + actor->body->getAngularVelocity().cross(arm);
    return actor->previousLinearVelocity + actor->previousAngularVelocity.cross(arm);
}

btVector3 PointVelocityAfterForces(const btCollisionObject* object, const btVector3& point)
{
    const ActorImpl* actor = ActorOfObject(object);
    if (!actor->dynamic || object != actor->body)
        return btVector3(0, 0, 0);
    return actor->body->getVelocityInLocalPoint(point - actor->body->getCenterOfMassPosition());
}

// The normal speed of a contact point (negative while it closes) before
// and after this step's forces.
struct Approach
{
    float before;
    float after;
};

// The solver aims a bounce at restitution times the normal speed it reads,
// which already holds this step's forces. The coefficient handed to it makes
// the body rise to e² of the height it fell to the surface instead, as if it
// had turned at the surface and not at the depth the step found it: with f
// the speed the step's forces add towards the surface and u the approach
// before them, the speed V leaving the point keeps the steps' own measure
// of height and speed, V² + f·V = e²·(u² + f·|u|) + 2·(1 − e²)·f·depth/Δt
// (a body leaving the point at that speed climbs as high as one that
// touched the surface at e of its speed); with no depth or no force it is
// e·|u|.
float BounceRestitution(float restitution, Approach approach, float distance, float timeStep, float threshold)
{
    if (!(approach.before < -threshold) || !(approach.after < 0.0f))
        return 0.0f;
    const float force = btMax(0.0f, approach.before - approach.after);
    const float depth = btMax(0.0f, -distance);
    const float e2 = restitution * restitution;
    const float speed = -approach.before;
    const float c = e2 * (speed * speed + force * speed) + 2.0f * (1.0f - e2) * force * depth / timeStep;
    const float bounce = 0.5f * (btSqrt(force * force + 4.0f * c) - force);
    return bounce / -approach.after;
}
}

void LibraryWorld::saveKinematicState(btScalar timeStep)
{
    m_AnyMovedByTarget = false;
    for (int i = 0; i < m_Scene.dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *m_Scene.dynamicActors[i];
        // Set afresh for every actor: one that stopped being kinematic moves
        // by no target, and a stale flag would wake what it touches forever.
        actor.movedByTarget = actor.dynamic && actor.IsKinematic() && actor.hasTarget;
        m_AnyMovedByTarget = m_AnyMovedByTarget || actor.movedByTarget;
        if (!actor.dynamic || !actor.IsKinematic())
            continue;
        btRigidBody& body = *actor.body;
        if (!actor.hasTarget)
        {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        // The move happens during the step: contacts see the body's velocity.
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(body.getWorldTransform(), ToBullet(actor.target * actor.massPose), timeStep, linear, angular);
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.setInterpolationWorldTransform(body.getWorldTransform());
    }
}

void LibraryWorld::predictUnconstraintMotion(btScalar timeStep)
{
    for (int i = 0; i < m_Scene.dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *m_Scene.dynamicActors[i];
        if (!IsSimulatedBody(actor) || !actor.body->isActive())
            continue;
        btRigidBody& body = *actor.body;
        actor.previousLinearVelocity = body.getLinearVelocity();
        actor.previousAngularVelocity = body.getAngularVelocity();
        btVector3 linear = body.getLinearVelocity() + body.getTotalForce() * (body.getInvMass() * timeStep);
        btVector3 angular = body.getAngularVelocity() + body.getInvInertiaTensorWorld() * body.getTotalTorque() * timeStep;
        body.clearForces();
        linear *= btMax(0.0f, 1.0f - actor.linearDamping * timeStep);
        angular *= btMax(0.0f, 1.0f - actor.angularDamping * timeStep);
        const float speed = angular.length();
        if (speed > actor.maxAngularVelocity)
            angular *= actor.maxAngularVelocity / speed;
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

void LibraryWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    btDispatcher* collisionDispatcher = getDispatcher();
    const int manifoldCount = collisionDispatcher->getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m)
    {
        btPersistentManifold* manifold = collisionDispatcher->getManifoldByIndexInternal(m);
        if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive())
            continue;
        // A pair that does not ask to be solved keeps its points (for its
        // reports) but the solver takes none of them.
        if (manifold->getNumContacts() > 0)
            if (const PairEntry* pair = static_cast<const PairEntry*>(manifold->getContactPoint(0).m_userPersistentData))
                manifold->setContactProcessingThreshold((pair->pairFlags & kPairSolveContact) != 0 ? BT_LARGE_FLOAT : -BT_LARGE_FLOAT);
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            btManifoldPoint& point = manifold->getContactPoint(p);
            const PairEntry* pair = static_cast<const PairEntry*>(point.m_userPersistentData);
            if (pair == nullptr)
                continue;
            const MaterialImpl& a = *pair->shape0->material;
            const MaterialImpl& b = *pair->shape1->material;
            btVector3 relative = PointVelocityBeforeForces(manifold->getBody0(), point.getPositionWorldOnA())
                - PointVelocityBeforeForces(manifold->getBody1(), point.getPositionWorldOnB());
            const btVector3& normal = point.m_normalWorldOnB;
            const Approach approach{normal.dot(relative), normal.dot(PointVelocityAfterForces(manifold->getBody0(), point.getPositionWorldOnA())
                - PointVelocityAfterForces(manifold->getBody1(), point.getPositionWorldOnB()))};
            relative -= normal * approach.before;
            const bool sliding = relative.length() >= kStaticSlipSpeed;
            point.m_combinedFriction = sliding ? CombineMaterialValues(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine)
                                               : CombineMaterialValues(a.staticFriction, a.frictionCombine, b.staticFriction, b.frictionCombine);
            point.m_combinedRestitution = BounceRestitution(CombineMaterialValues(a.restitution, a.restitutionCombine, b.restitution, b.restitutionCombine),
                approach, point.getDistance(), solverInfo.m_timeStep, solverInfo.m_restitutionVelocityThreshold);
            // A bounce leaves the surface by itself: pushing its depth out
            // as well would lift the body higher than it fell.
            if (point.m_combinedRestitution > 0.0f && point.getDistance() < 0.0f)
            {
                m_BounceDepths.push_back(BounceDepth{&point, point.getDistance()});
                point.setDistance(0.0f);
            }
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    // The reports read the depths as found.
    for (int i = 0; i < m_BounceDepths.size(); ++i)
        m_BounceDepths[i].point->setDistance(m_BounceDepths[i].distance);
    m_BounceDepths.resize(0);
}

void LibraryWorld::integrateTransforms(btScalar timeStep)
{
    btAlignedObjectArray<ActorImpl*> continuous;
    btAlignedObjectArray<btTransform> starts;
    for (int i = 0; i < m_Scene.dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *m_Scene.dynamicActors[i];
        if (IsSimulatedBody(actor) && (actor.rigidBodyFlags & kRigidBodyContinuous) != 0 && actor.body->isActive())
        {
            continuous.push_back(&actor);
            starts.push_back(actor.body->getWorldTransform());
        }
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (int i = 0; i < continuous.size(); ++i)
        StopAtFirstContinuousHit(*continuous[i], starts[i]);
    for (int i = 0; i < m_Scene.dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *m_Scene.dynamicActors[i];
        if (!actor.dynamic || !actor.IsKinematic() || !actor.hasTarget)
            continue;
        const btTransform target = ToBullet(actor.target * actor.massPose);
        actor.body->setWorldTransform(target);
        actor.body->setInterpolationWorldTransform(target);
        actor.hasTarget = false;
    }
}

void LibraryWorld::StopAtFirstContinuousHit(ActorImpl& actor, const btTransform& start)
{
    btRigidBody& body = *actor.body;
    const btTransform end = body.getWorldTransform();
    const btVector3 motion = end.getOrigin() - start.getOrigin();
    const float length = motion.length();
    if (length <= 0.0f)
        return;
    const btVector3 direction = motion / length;
    btVector3 minimum, maximum, endMinimum, endMaximum;
    actor.compound->getAabb(start, minimum, maximum);
    actor.compound->getAabb(end, endMinimum, endMaximum);
    minimum.setMin(endMinimum);
    maximum.setMax(endMaximum);
    // Each of the body's shapes is swept against the shapes its pair asks
    // to be continuous with, and only against those.
    float nearest = length;
    auto visit = [&](ShapeImpl& other) {
        if (other.actor == &actor)
            return;
        for (int c = 0; c < actor.compound->getNumChildShapes(); ++c)
        {
            ShapeImpl& own = *ShapeOf(actor.compound->getChildShape(c));
            if (!own.bulletShape->isConvex() || !m_Scene.AllowPair(&own, &other))
                continue;
            const PairEntry* pair = m_Scene.FindPair(&own, &other);
            if (pair == nullptr || (pair->pairFlags & kPairContinuous) == 0)
                continue;
            SweepHit hit;
            const btTransform childStart = start * actor.compound->getChildTransform(c);
            if (SweepTarget(static_cast<const btConvexShape&>(*own.bulletShape), childStart, direction, nearest, *other.bulletShape, other.geometry,
                    ToBullet(other.WorldPose()), 0, hit)
                && hit.distance > 0.0f)
                nearest = btMin(nearest, hit.distance);
        }
    };
    VisitInBounds(m_Scene, minimum, maximum, visit);
    if (nearest >= length)
        return;
    const btTransform stopped(end.getBasis(), start.getOrigin() + direction * nearest);
    body.setWorldTransform(stopped);
    body.setInterpolationWorldTransform(stopped);
}

void LibraryWorld::updateActivationState(btScalar timeStep)
{
    // A moving kinematic body wakes what it touches. Without one (the usual
    // step) no manifold is visited: each costs a walk to both actors.
    btDispatcher* collisionDispatcher = getDispatcher();
    for (int m = 0; m < (m_AnyMovedByTarget ? collisionDispatcher->getNumManifolds() : 0); ++m)
    {
        btPersistentManifold* manifold = collisionDispatcher->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0)
            continue;
        ActorImpl* a = ActorOfObject(manifold->getBody0());
        ActorImpl* b = ActorOfObject(manifold->getBody1());
        if (a->movedByTarget && b->dynamic && !b->IsKinematic())
            b->Wake();
        if (b->movedByTarget && a->dynamic && !a->IsKinematic())
            a->Wake();
    }

    for (int i = 0; i < m_Scene.dynamicActors.size(); ++i)
    {
        ActorImpl& actor = *m_Scene.dynamicActors[i];
        if (!actor.dynamic)
            continue;
        btRigidBody& body = *actor.body;
        const int state = body.getActivationState();
        if (state == ISLAND_SLEEPING)
        {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        bool restless;
        if (actor.IsKinematic())
        {
            restless = actor.movedByTarget;
        }
        else
        {
            // Kinetic energy per unit mass.
            const btVector3 w = body.getAngularVelocity();
            const btVector3 localW = w * body.getWorldTransform().getBasis();
            const btVector3 inertiaW(localW.x() * actor.inertia.x, localW.y() * actor.inertia.y, localW.z() * actor.inertia.z);
            const float rotational = actor.mass > 0.0f ? localW.dot(inertiaW) / actor.mass : 0.0f;
            const float energy = 0.5f * (body.getLinearVelocity().length2() + rotational);
            restless = energy >= actor.sleepThreshold;
        }
        if (restless)
            actor.wakeCounter = btMax(actor.wakeCounter, kWakeCounterReset);
        else
            actor.wakeCounter = btMax(0.0f, actor.wakeCounter - timeStep);
        if (actor.wakeCounter <= 0.0f)
        {
            // Kinematic bodies join no island: they fall asleep on their own.
            if (actor.IsKinematic())
                body.forceActivationState(ISLAND_SLEEPING);
            else if (state == ACTIVE_TAG)
                body.setActivationState(WANTS_DEACTIVATION);
        }
        else if (state == WANTS_DEACTIVATION)
        {
            body.setActivationState(ACTIVE_TAG);
        }
    }
}

}
