#pragma once
// A scene: actors, gravity, the pair filter and one simulation step at a
// time. simulate() hands the step to the scene's dispatcher; fetchResults()
// waits for it and raises every event on the calling thread. While a step
// runs, calls that change the scene or its actors are refused (code 8).
// Only one scene of the process steps at a time.
#include <cstdint>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Physics/Library/SceneQuery.h"

namespace PhysicsLib
{

class BaseTask;
class CpuDispatcher;
class TaskManager;
class RigidActor;
class Shape;
class FixedConstraint;
struct ContactPairPoint;

enum SceneFlag : uint32_t
{
    kSceneEnableContinuous = 1,
    kSceneAdaptiveForce = 2,
    kScenePersistentContactManifold = 4
};

struct ConstraintInfo
{
    FixedConstraint* constraint;
    void* externalReference;
};

enum ContactPairHeaderFlag : uint16_t
{
    kHeaderRemovedActor0 = 1,
    kHeaderRemovedActor1 = 2
};

struct ContactPairHeader
{
    RigidActor* actors[2];
    uint16_t flags;
};

enum ContactPairFlag : uint16_t
{
    kPairRemovedShape0 = 1,
    kPairRemovedShape1 = 2
};

// One contact point: the position on the second shape, the normal from the
// second shape towards the first, the signed separation and the impulse
// the solver applied (along the normal).
struct ContactPairPoint
{
    Vector3f position;
    float separation;
    Vector3f normal;
    Vector3f impulse;
};

struct ContactPair
{
    Shape* shapes[2];
    uint16_t flags;        // ContactPairFlag
    uint16_t events;       // kPairTouchFound / kPairTouchPersists / kPairTouchLost
    uint16_t contactCount;
    const ContactPairPoint* points;  // contactCount points when contact points were asked for

    uint32_t extractContacts(ContactPairPoint* buffer, uint32_t bufferSize) const;
};

enum TriggerPairFlag : uint8_t
{
    kTriggerRemovedTrigger = 1,
    kTriggerRemovedOther = 2
};

struct TriggerPair
{
    Shape* triggerShape;
    RigidActor* triggerActor;
    Shape* otherShape;
    RigidActor* otherActor;
    uint32_t status;  // kPairTouchFound or kPairTouchLost
    uint8_t flags;
};

class SimulationEventCallback
{
public:
    virtual ~SimulationEventCallback() {}
    virtual void onConstraintBreak(ConstraintInfo* constraints, uint32_t count) = 0;
    virtual void onWake(RigidActor** actors, uint32_t count) = 0;
    virtual void onSleep(RigidActor** actors, uint32_t count) = 0;
    virtual void onContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) = 0;
    virtual void onTrigger(TriggerPair* pairs, uint32_t count) = 0;
};

struct SceneDesc
{
    Vector3f gravity;
    float bounceThresholdVelocity = 2.0f;
    FilterShader filterShader = nullptr;  // null: every allowed pair solves and reports nothing
    const void* filterShaderData = nullptr;  // copied into the scene
    uint32_t filterShaderDataSize = 0;
    CpuDispatcher* cpuDispatcher = nullptr;  // null: steps run on the calling thread
    SimulationEventCallback* simulationEventCallback = nullptr;
    uint32_t flags = 0;
};

class Scene
{
public:
    void addActor(RigidActor& actor);
    // Bodies touching the actor wake when wakeOnLostTouch is set; its
    // touching pairs end with the removal flags.
    void removeActor(RigidActor& actor, bool wakeOnLostTouch = true);
    uint32_t getNbActors(uint32_t actorTypes) const;
    uint32_t getActors(uint32_t actorTypes, RigidActor** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    void setGravity(const Vector3f& gravity);
    Vector3f getGravity() const;
    void setBounceThresholdVelocity(float speed);
    float getBounceThresholdVelocity() const;
    void setSimulationEventCallback(SimulationEventCallback* callback);
    SimulationEventCallback* getSimulationEventCallback() const;
    uint32_t getFlags() const;
    TaskManager* getTaskManager() const;

    // Starts one step of dt seconds; the completion task gains a reference
    // that is dropped when the step is done.
    bool simulate(float dt, BaseTask* completionTask = nullptr);
    bool checkResults(bool block = false);
    // Ends the step: waits when block is set (else returns false while it
    // runs) and raises the step's events.
    bool fetchResults(bool block = false);

    // Queries, safe from several threads at once between steps.
    bool raycast(const Vector3f& origin, const Vector3f& unitDirection, float distance, RaycastCallback& hits,
        uint32_t hitFlags = kHitDefault, const QueryFilterData& filterData = QueryFilterData(), QueryFilterCallback* filterCallback = nullptr) const;
    bool sweep(const Geometry& geometry, const Pose& pose, const Vector3f& unitDirection, float distance, SweepCallback& hits,
        uint32_t hitFlags = kHitDefault, const QueryFilterData& filterData = QueryFilterData(), QueryFilterCallback* filterCallback = nullptr) const;
    bool overlap(const Geometry& geometry, const Pose& pose, OverlapCallback& hits,
        const QueryFilterData& filterData = QueryFilterData(), QueryFilterCallback* filterCallback = nullptr) const;

    // Releases the scene; its actors are removed (not released).
    void release();

protected:
    Scene() = default;
    ~Scene() = default;
};

}
