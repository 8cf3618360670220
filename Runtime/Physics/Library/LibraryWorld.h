#pragma once
// The dynamics world of a scene, with the layer's integration: forces, then
// damping, then the angular speed limit; kinematic targets as moves; sleep
// by mass-normalised kinetic energy and wake counters; one friction
// coefficient per contact point, static below a small slip speed.
#include "Runtime/Physics/Library/LibraryInternal.h"

namespace PhysicsLib
{

class LibraryWorld final : public btDiscreteDynamicsWorld
{
public:
    LibraryWorld(SceneImpl& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
        btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene)
    {
    }

    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    // Continuous detection: moves the body back along its step's motion to
    // the first shape its continuous pairs meet.
    void StopAtFirstContinuousHit(ActorImpl& actor, const btTransform& start);

    struct BounceDepth
    {
        btManifoldPoint* point;
        float distance;
    };

    SceneImpl& m_Scene;
    // The depths of this step's bouncing points, shown to the solver as 0.
    btAlignedObjectArray<BounceDepth> m_BounceDepths;
    // Some actor moved by its kinematic target in this step.
    bool m_AnyMovedByTarget = false;
};

}
