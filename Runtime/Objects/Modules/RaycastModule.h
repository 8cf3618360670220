#pragma once
// The seam to the 3D physics module's scene queries. Null until the physics
// module's initialise callback installs it and again after its cleanup
// callback; callers skip the step.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

class Collider;

// Trigger interaction: 0 follows the settings' m_QueriesHitTriggers, 1
// never hits triggers, 2 always does.
enum QueryTriggerInteraction : int32_t
{
    kQueryTriggerUseGlobal = 0,
    kQueryTriggerIgnore = 1,
    kQueryTriggerCollide = 2
};

// One hit of a physics query. The face ID is the source mesh's triangle for
// a mesh shape and -1 for every other shape; the UV are the hit's
// barycentric coordinates on a mesh face and 0 elsewhere. The script twin
// shares this layout.
struct RaycastHit
{
    Vector3f m_Point;
    Vector3f m_Normal;
    int32_t m_FaceID;
    float m_Distance;
    Vector2f m_UV;
    Collider* m_Collider;
};
static_assert(offsetof(RaycastHit, m_Point) == 0 && offsetof(RaycastHit, m_Normal) == 12 && offsetof(RaycastHit, m_FaceID) == 24 &&
                  offsetof(RaycastHit, m_Distance) == 28 && offsetof(RaycastHit, m_UV) == 32 && offsetof(RaycastHit, m_Collider) == 40,
    "RaycastHit keeps the layout its script twin shares");

// Four sphere casts side by side: lane indices, origins, ends and radii.
struct RayPacket
{
    int32_t laneIndex[4];
    float originX[4], originY[4], originZ[4];
    float endX[4], endY[4], endZ[4];
    float radius[4];
};
static_assert(sizeof(RayPacket) == 128, "a ray packet is eight rows of four lanes");

// A packet of the any-hit cast with its row of results (1 hit, 0 none).
struct RayPacketWithResults
{
    RayPacket rays;
    int32_t result[4];
};
static_assert(sizeof(RayPacketWithResults) == 144, "the result row follows the packet");

// One lane's nearest hit: the lane, its cast, the surface normal, the point
// where the sphere's centre would rest and the instance IDs of the collider
// and of its body (the collider's own without one).
struct BatchCastResult
{
    int32_t laneIndex;
    Vector3f origin;
    Vector3f direction;
    Vector3f normal;
    Vector3f point;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};
static_assert(sizeof(BatchCastResult) == 60, "a batch cast result is 60 bytes");

class GameObject;

class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // The nearest hit of each lane below laneCount (packets of four) among
    // at most candidateCapacity colliders of the mask near all the casts
    // (moving bodies' colliders only with dynamicActors); triggers never
    // count. With initialOverlap a cast starting inside a collider hits it.
    virtual void BatchSphereCast(const RayPacket* packets, int32_t laneCount, dynamic_array<BatchCastResult>& out, int32_t layerMask,
        bool dynamicActors, int32_t candidateCapacity, int32_t triggerInteraction, bool initialOverlap) = 0;
    // For every packet near one of the listed colliders (of active
    // GameObjects), each lane's result: 1 when its cast touches one of them,
    // else 0; other packets keep their results.
    virtual void BatchSphereCastAny(RayPacketWithResults* packets, size_t packetCount, Collider* const* colliders, size_t colliderCount) = 0;
    // The closest hit along the ray (direction taken as given); +infinity
    // acts as the largest float. Safe from jobs between steps.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction, RaycastHit& out,
        float maxDistance) = 0;
    // Appends every hit in the library's order.
    virtual void RaycastAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction,
        dynamic_array<RaycastHit>& out, float maxDistance) = 0;
    // The GameObject of the hit collider's body, else of the collider; null
    // without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit& hit) = 0;
};

IRaycast* GetIRaycast();
// Installs (or, with null, removes) the interface; main thread.
void SetIRaycast(IRaycast* raycast);
