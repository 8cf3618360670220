#pragma once
// The engine's scene queries over the physics scene: the layer mask, the
// trigger rule, the body's detect-collisions switch and the zero-distance
// rule applied to the library's raycasts and overlaps, hits converted into
// RaycastHit records. Result lists live in shared buffers made with the
// physics world: a list stays valid until the next query of its kind.
// Main thread, between steps.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/Physics/Library/SceneQuery.h"

class Collider;

// The library's filter of the engine's queries. Before the exact test a
// shape passes when it is no trigger (or triggers are hit), its body (if
// any) detects collisions and its layer is in the mask; after it, a hit at
// distance 0 or less (a ray starting inside a shape) is dropped.
class CastFilter : public PhysicsLib::QueryFilterCallback
{
public:
    CastFilter(PhysicsLib::QueryHitType hitType, int32_t layerMask, int32_t triggerInteraction);

    PhysicsLib::QueryHitType preFilter(const PhysicsLib::FilterData& queryData, const PhysicsLib::Shape* shape, const PhysicsLib::RigidActor* actor,
        uint32_t& hitFlags) override;
    PhysicsLib::QueryHitType postFilter(const PhysicsLib::FilterData& queryData, const PhysicsLib::QueryHit& hit) override;

    bool AcceptsShape(const PhysicsLib::Shape& shape, const PhysicsLib::RigidActor* actor) const;

protected:
    PhysicsLib::QueryHitType m_HitType;
    int32_t m_LayerMask;
    bool m_HitTriggers;
};

// The world's reusable result space: library touch buffers of 128 hits and
// the result lists, reserved to 128 and never shrunk.
struct PhysicsQueryBuffers
{
    PhysicsQueryBuffers();

    PhysicsLib::RaycastHit raycastTouches[128];
    PhysicsLib::OverlapHit overlapTouches[128];
    dynamic_array<Collider*> colliders;
    dynamic_array<RaycastHit> raycastHits;
};

// Made by the physics world's start-up, released by its shutdown.
void CreatePhysicsQueryBuffers();
void ReleasePhysicsQueryBuffers();
// Null while the physics world does not run.
PhysicsQueryBuffers* GetPhysicsQueryBuffers();

// +infinity as the largest float, other distances unchanged.
float LibraryQueryDistance(float maxDistance);
// Position, normal, distance and UV; mesh back faces too when the settings'
// m_QueriesHitBackfaces is on.
uint32_t RaycastHitFlags();

// Point, normal, distance, UV and collider (the shape's user data); face ID
// -1 (every shape is a primitive).
void ConvertRaycastHit(const PhysicsLib::RaycastHit& hit, RaycastHit& out);

// A max distance of +infinity reaches the library as the largest float.
bool RaycastClosest(const Vector3f& origin, const Vector3f& direction, RaycastHit& out, int32_t layerMask, int32_t triggerInteraction,
    float maxDistance);
bool RaycastAny(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction, float maxDistance);
// Every hit in the library's order (not sorted by distance); empty without
// a scene.
const dynamic_array<RaycastHit>& RaycastAllInto(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction,
    float maxDistance);
// One collider per overlapping shape in the library's order; the radius is
// clamped to 9.2233715e18.
const dynamic_array<Collider*>& OverlapSphereInto(const Vector3f& centre, float radius, int32_t layerMask, int32_t triggerInteraction);

namespace Tarvo { class Component; }
typedef void (*OverlapCollectorFunction)(Tarvo::Component& collider, void* context);
// Hands every collider overlapping the box (mask and trigger rule applied)
// to the collector; the library keeps nothing.
void OverlapBoxWithCollector(const Vector3f& centre, const Vector3f& halfExtents, const Quaternionf& rotation, int32_t layerMask,
    int32_t triggerInteraction, OverlapCollectorFunction collector, void* context);
