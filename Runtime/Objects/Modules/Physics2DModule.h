#pragma once
// The seam to the 2D physics module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class Collider2D;
class GameObject;
class Rigidbody2D;
struct Ray;
struct RaycastHit2D;
namespace Tarvo { class Component; }

// Four particles of a particle system, structure of arrays, as the 2D
// collision query reads them.
struct ParticleQueryGroup
{
    int32_t index[4];
    float previousX[4];
    float previousY[4];
    float z[4];
    float currentX[4];
    float currentY[4];
    float radius[4];
};

// Four particles as the 2D trigger query reads them; it sets inside to 1.
struct ParticleTriggerQueryGroup
{
    float previousX[4];
    float previousY[4];
    float currentX[4];
    float currentY[4];
    int32_t inside[4];
};

// One particle collision a physics query reports to the particle system's
// collision module, in world space: the particle, where its segment starts,
// the segment's unit direction, the surface normal, the point where the
// particle's centre rests on the surface, and the instance IDs of the
// collider and of its body (the collider's own without one).
struct ParticleCollisionRecord
{
    int32_t particleIndex;
    Vector3f start;
    Vector3f travel;
    Vector3f normal;
    Vector3f hitPoint;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // The fixed step: simulate, then write moved bodies to their Transforms.
    virtual void FixedUpdate() = 0;
    // After the fixed steps: interpolate or extrapolate the Transforms of
    // the interpolated bodies.
    virtual void Update() = 0;
    // The script "Collision2D" of the report a 2D collision message
    // carries, oriented for the report's receiving collider.
    virtual ScriptingObjectPtr ConvertCollisionToScript(void* report) = 0;
    // The nearest collider plane the ray crosses inside its collider; true
    // when one hit was written.
    virtual bool GetRayIntersection(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance) = 0;
    // Null without a collider; else the game object of its rigid body, or
    // its own.
    virtual GameObject* GetHitGameObject(const RaycastHit2D& hit) = 0;
    // Moves colliding particles (count live of the groups' lanes) to their
    // first contact, pushed out of the shape, and appends one record each.
    // At most maxCandidates shapes are considered; none below 1.
    virtual void ParticleCollisionQuery(const ParticleQueryGroup* groups, int32_t particleCount, int32_t layerMask, int32_t maxCandidates,
        dynamic_array<ParticleCollisionRecord>& output) = 0;
    // For each ID naming a live component (looked up, never loaded), the
    // first 2D collider on its game object; IDs without one are skipped.
    // The output has room for count entries; answers the number written.
    virtual int32_t GetCollidersFromComponents(const int32_t* instanceIDs, int32_t count, Tarvo::Component** colliders) const = 0;
    // Sets the inside flag of every particle that starts in or passes
    // through one of the colliders; flags are never cleared.
    virtual void ParticleTriggerQuery(ParticleTriggerQueryGroup* groups, int32_t particleCount, Collider2D* const* colliders, int32_t colliderCount) = 0;
    // (0, 0) without a body and for a static one.
    virtual Vector2f GetRigidbodyVelocity(const Rigidbody2D& body) const = 0;
    virtual bool IsRigidbodyKinematic(const Rigidbody2D& body) const = 0;
};

IPhysics2D* GetIPhysics2D();
// Installs (or, with null, removes) the module; main thread.
void SetIPhysics2D(IPhysics2D* physics2D);
