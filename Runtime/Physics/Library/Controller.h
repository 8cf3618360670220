#pragma once
// Character controllers: upright capsules that move by sweeps of the scene,
// slide along what blocks them, climb steps and refuse steep slopes. Each
// has a kinematic proxy actor (a capsule scaled by the scale coefficient)
// that follows it, so bodies collide with it and triggers see it; the
// controller itself pushes nothing. A manager per scene makes them.
#include <cstdint>
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Physics/Library/SceneQuery.h"

namespace PhysicsLib
{

class Controller;
class Material;
class RigidDynamic;
class Scene;

// A position in double precision.
struct ExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
};

enum ControllerCollisionFlag : uint8_t
{
    kControllerCollisionSides = 1,
    kControllerCollisionUp = 2,
    kControllerCollisionDown = 4
};

enum ControllerNonWalkableMode : int32_t
{
    kNonWalkablePreventClimbing = 0,
    kNonWalkablePreventClimbingAndForceSliding = 1
};

enum CapsuleClimbingMode : int32_t
{
    kClimbingEasy = 0,
    kClimbingConstrained = 1
};

// What a move hit: a shape, or another controller.
struct ControllerShapeHit
{
    Controller* controller = nullptr;
    ExtendedVec3 worldPos;
    Vector3f worldNormal;
    Vector3f dir;
    float length = 0.0f;
    Shape* shape = nullptr;
    RigidActor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFFu;
};

struct ControllersHit
{
    Controller* controller = nullptr;
    ExtendedVec3 worldPos;
    Vector3f worldNormal;
    Vector3f dir;
    float length = 0.0f;
    Controller* other = nullptr;
};

// Told of every blocking hit of a move, during the move.
class UserControllerHitReport
{
public:
    virtual ~UserControllerHitReport() {}
    virtual void onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const ControllersHit& hit) = 0;
};

// Whether two controllers block each other.
class ControllerFilterCallback
{
public:
    virtual ~ControllerFilterCallback() {}
    virtual bool filter(const Controller& a, const Controller& b) = 0;
};

struct ControllerFilters
{
    const FilterData* filterData = nullptr;
    QueryFilterCallback* filterCallback = nullptr;
    uint32_t filterFlags = kQueryStatic | kQueryDynamic;  // with kQueryPreFilter / kQueryPostFilter for the callback
    ControllerFilterCallback* cctFilterCallback = nullptr;
};

struct CapsuleControllerDesc
{
    ExtendedVec3 position;
    Vector3f upDirection = Vector3f(0.0f, 1.0f, 0.0f);
    // The cosine of the steepest walkable slope.
    float slopeLimit = 0.707f;
    float invisibleWallHeight = 0.0f;
    float maxJumpHeight = 0.0f;
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    float density = 10.0f;
    float scaleCoeff = 0.8f;
    float volumeGrowth = 1.5f;
    UserControllerHitReport* reportCallback = nullptr;
    int32_t nonWalkableMode = kNonWalkablePreventClimbing;
    Material* material = nullptr;
    void* userData = nullptr;
    float radius = 0.0f;
    float height = 0.0f;  // of the cylinder between the hemispheres
    int32_t climbingMode = kClimbingEasy;

    bool isValid() const;
};

class Controller
{
public:
    // Moves by the displacement; returns the collision flags. A non-finite
    // displacement is refused (code 4): no move, 0.
    uint8_t move(const Vector3f& displacement, float minDistance, float elapsedTime, const ControllerFilters& filters);
    // The capsule's centre.
    ExtendedVec3 getPosition() const;
    // A teleport of the controller and its proxy.
    bool setPosition(const ExtendedVec3& position);
    // Nothing is cached between moves: a no-op.
    void invalidateCache();
    RigidDynamic* getActor() const;
    void setRadius(float radius);
    float getRadius() const;
    void setHeight(float height);
    float getHeight() const;
    float getContactOffset() const;
    float getStepOffset() const;
    void* getUserData() const;
    // Releases the controller with its proxy actor.
    void release();

protected:
    Controller() = default;
    ~Controller() = default;
};

class ControllerManager
{
public:
    // Null for an invalid description (or no proxy actor).
    Controller* createController(const CapsuleControllerDesc& desc);
    uint32_t getNbControllers() const;
    Controller* getController(uint32_t index) const;
    // Releases the manager and its controllers.
    void release();

protected:
    ControllerManager() = default;
    ~ControllerManager() = default;
};

ControllerManager* CreateControllerManager(Scene& scene);

}
