#pragma once
// What every character controller shares: the hit report the library calls
// during a move, the controller-versus-controller filter, the scene-query
// filter each controller embeds, and the controller manager of the physics
// scene.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Library/Controller.h"
#include "Runtime/Physics/Library/SceneQuery.h"

class Collider;

struct ControllerHitRecord
{
    Collider* collider = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

// Records the hits of a move whose controller's GameObject has a receiver
// of "OnControllerColliderHit"; obstacles are not used.
class ControllerHitReport final : public PhysicsLib::UserControllerHitReport
{
public:
    void onShapeHit(const PhysicsLib::ControllerShapeHit& hit) override;
    void onControllerHit(const PhysicsLib::ControllersHit& hit) override;
    dynamic_array<ControllerHitRecord>& Records() { return m_Records; }

private:
    void Append(const PhysicsLib::Controller& controller, Collider* collider, const PhysicsLib::ExtendedVec3& point, const Vector3f& normal,
        const Vector3f& direction, float length);

    dynamic_array<ControllerHitRecord> m_Records;
};

// Two controllers collide unless the layer matrix or an ignore says not.
class ControllerFilterCallback final : public PhysicsLib::ControllerFilterCallback
{
public:
    bool filter(const PhysicsLib::Controller& a, const PhysicsLib::Controller& b) override;
};

// The pre-filter of a controller's moves: never its own shape, and not what
// the layers, an ignore or its own hierarchy exclude.
class ControllerContactFilter final : public PhysicsLib::QueryFilterCallback
{
public:
    PhysicsLib::QueryHitType preFilter(const PhysicsLib::FilterData& queryData, const PhysicsLib::Shape* shape, const PhysicsLib::RigidActor* actor,
        uint32_t& hitFlags) override;
    PhysicsLib::QueryHitType postFilter(const PhysicsLib::FilterData&, const PhysicsLib::QueryHit&) override { return PhysicsLib::kQueryHitBlock; }

    const PhysicsLib::Shape* ownShape = nullptr;
};

ControllerHitReport& GetControllerHitReport();
ControllerFilterCallback& GetControllerFilterCallback();

// The manager of the physics scene: made with the scene, released before it
// (its controllers' components forget them).
void CreateControllerManager();
void ReleaseControllerManager();
PhysicsLib::ControllerManager* GetControllerManager();
