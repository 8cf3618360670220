#pragma once
// The physics module's IRaycast: the closest and all-hits raycasts for the
// camera and other libraries, and the batched sphere casts of particles.
// Published by the physics world's start-up, withdrawn by its shutdown.
#include "Runtime/Objects/Modules/RaycastModule.h"

class PhysicsRaycast : public IRaycast
{
public:
    void BatchSphereCast(const RayPacket* packets, int32_t laneCount, dynamic_array<BatchCastResult>& out, int32_t layerMask, bool dynamicActors,
        int32_t candidateCapacity, int32_t triggerInteraction, bool initialOverlap) override;
    void BatchSphereCastAny(RayPacketWithResults* packets, size_t packetCount, Collider* const* colliders, size_t colliderCount) override;
    bool Raycast(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction, RaycastHit& out,
        float maxDistance) override;
    void RaycastAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerInteraction, dynamic_array<RaycastHit>& out,
        float maxDistance) override;
    GameObject* GetHitGameObject(const RaycastHit& hit) override;
};

// Start-up and shutdown of the published interface.
void CreatePhysicsRaycast();
void ReleasePhysicsRaycast();
