#pragma once
// Actors and their shapes. A static actor never moves by simulation; a
// dynamic actor is simulated, or moved by kinematic targets when kinematic.
// Every setter refuses non-finite or out-of-range values (code 4) and every
// mutating call while its scene steps (code 8), changing nothing.
#include <cstdint>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"

namespace PhysicsLib
{

class Material;
class Scene;
class RigidActor;
struct ActorImpl;

class Shape
{
public:
    Geometry getGeometry() const;
    // Replaces the geometry by one of the same type; its pairs are found
    // again. Refused (code 4) for an invalid geometry or another type.
    void setGeometry(const Geometry& geometry);
    RigidActor* getActor() const;
    void setLocalPose(const Pose& pose);
    Pose getLocalPose() const;
    // Writing the simulation filter data makes the scene filter this
    // shape's pairs again at the next step.
    void setSimulationFilterData(const FilterData& data);
    FilterData getSimulationFilterData() const;
    void setQueryFilterData(const FilterData& data);
    FilterData getQueryFilterData() const;
    // One material per primitive shape: the first of the list.
    void setMaterials(Material* const* materials, uint16_t count);
    uint16_t getMaterials(Material** buffer, uint16_t bufferSize) const;
    void setFlags(uint32_t shapeFlags);
    uint32_t getFlags() const;
    // The contact offset must stay above the rest offset.
    void setContactOffset(float offset);
    float getContactOffset() const;
    void setRestOffset(float offset);
    float getRestOffset() const;
    void setUserData(void* data);
    void* getUserData() const;

protected:
    Shape() = default;
    ~Shape() = default;
};

class RigidActor
{
public:
    bool isDynamic() const;
    Scene* getScene() const;
    Pose getGlobalPose() const;
    // A teleport: no velocity results and the scene's bounds follow at once.
    void setGlobalPose(const Pose& pose, bool autowake = true);
    Shape* createShape(const Geometry& geometry, Material& material, uint32_t shapeFlags = kShapeSimulation | kShapeSceneQuery | kShapeVisualization);
    // Releases the shape; touching pairs end with the removal flag.
    void detachShape(Shape& shape, bool wakeOnLostTouch = true);
    uint32_t getNbShapes() const;
    // Shapes in creation order.
    uint32_t getShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    void setUserData(void* data);
    void* getUserData() const;
    // Removes the actor from its scene and releases it with its shapes.
    void release();

protected:
    explicit RigidActor(ActorImpl* impl) : m_Impl(impl) {}
    ~RigidActor() = default;
    ActorImpl* m_Impl;
    friend struct ActorImpl;
};

class RigidStatic : public RigidActor
{
protected:
    using RigidActor::RigidActor;
};

class RigidDynamic : public RigidActor
{
public:
    void setMass(float mass);
    float getMass() const;
    // A zero component locks rotation about that axis.
    void setMassSpaceInertiaTensor(const Vector3f& inertia);
    Vector3f getMassSpaceInertiaTensor() const;
    void setCMassLocalPose(const Pose& pose);
    Pose getCMassLocalPose() const;
    void setLinearVelocity(const Vector3f& velocity, bool autowake = true);
    Vector3f getLinearVelocity() const;
    void setAngularVelocity(const Vector3f& velocity, bool autowake = true);
    Vector3f getAngularVelocity() const;
    void setLinearDamping(float damping);
    float getLinearDamping() const;
    void setAngularDamping(float damping);
    float getAngularDamping() const;
    void setMaxAngularVelocity(float speed);
    float getMaxAngularVelocity() const;
    void setSleepThreshold(float threshold);
    float getSleepThreshold() const;
    void setMaxDepenetrationVelocity(float speed);
    float getMaxDepenetrationVelocity() const;
    void setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations = 1);
    void getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const;
    void setWakeCounter(float seconds);
    float getWakeCounter() const;
    bool isSleeping() const;
    void wakeUp();
    void putToSleep();
    void setRigidBodyFlag(RigidBodyFlag flag, bool value);
    uint32_t getRigidBodyFlags() const;
    void setActorFlag(ActorFlag flag, bool value);
    uint32_t getActorFlags() const;
    // Kinematic only: the pose to reach by the next step (the last one set wins).
    void setKinematicTarget(const Pose& target);
    bool getKinematicTarget(Pose& target) const;
    void addForce(const Vector3f& force, ForceMode mode = kForceModeForce, bool autowake = true);
    void addTorque(const Vector3f& torque, ForceMode mode = kForceModeForce, bool autowake = true);

protected:
    using RigidActor::RigidActor;
};

namespace RigidBodyExt
{
// Mass frame and inertia from the actor's simulation shapes for the total
// mass; with massLocalPosition the centre of mass stays there. False (code
// 4) for a non-finite or non-positive mass.
bool setMassAndUpdateInertia(RigidDynamic& body, float mass, const Vector3f* massLocalPosition = nullptr);
// Adds a force (or impulse) at a world position: the force at the centre of
// mass and the torque of its lever.
void addForceAtPos(RigidDynamic& body, const Vector3f& force, const Vector3f& position, ForceMode mode = kForceModeForce, bool wakeup = true);
}

// World bounds of a shape on its actor, grown by inflation x (size / 2).
Bounds GetShapeWorldBounds(const Shape& shape, float inflation = 1.01f);

}
