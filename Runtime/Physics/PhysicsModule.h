#pragma once
// The 3D physics module: its interface for subsystems that do not depend on
// the physics classes, its module callbacks and its class registrations.
#include "Runtime/Objects/Modules/PhysicsModule.h"

class PhysicsModule final : public IPhysics
{
public:
    Vector3f GetGravity() override;
    // Nothing for a component of another class.
    void SetCapsuleHeight(Tarvo::Component& capsuleCollider, float height) override;
    // The receiver's script Collision of the manager's collision record.
    ScriptingObjectPtr BuildScriptCollision(void* contact) override;
    void FreeModuleMemory(void* block) override;
    // Mesh (with a mesh), box, sphere and capsule; false for other classes.
    bool GetColliderShape(Tarvo::Component& collider, ColliderShapeRecord& out) override;
    void GetColliders(GameObject& gameObject, bool includeInactive, dynamic_array<Tarvo::Component*>& out) override;
    // Position, rotation, velocity and angular velocity through the body's
    // setters, in that order.
    void SetRigidbodyState(Tarvo::Component& rigidbody, const RigidbodyStateRecord& state) override;
    void GetRigidbodyState(Tarvo::Component& rigidbody, RigidbodyStateRecord& out) override;
    Vector3f GetRigidbodyVelocity(Tarvo::Component& rigidbody) override;
    bool IsRigidbodyKinematic(Tarvo::Component& rigidbody) override;
    int32_t GetColliderMaterial(Tarvo::Component& collider) override;
    void OverlapBox(const Vector3f& centre, const Vector3f& halfExtents, const Quaternionf& rotation, int32_t layerMask, int32_t triggerInteraction,
        void (*collector)(Tarvo::Component& collider, void* context), void* context) override;
    int32_t GetMeshColliderMesh(Tarvo::Component& collider) override;
    void* CreatePhysicsMeshFromSource(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, float skinWidth) override;
    void CookMeshToBytes(Mesh& mesh, bool convex, bool inflate, bool platformFlag, dynamic_array<uint8_t>& bytes) override;
    // The library's meshes go with their last shape.
    void ReleaseHeightField(PhysicsLib::HeightField* field) override;
    PhysicsLib::HeightField* CreateHeightField(const PhysicsLib::HeightFieldDesc& desc) override;
    void ReleaseTriangleMesh(PhysicsLib::TriangleMesh* mesh) override;
    void ReleaseConvexMesh(PhysicsLib::ConvexMesh* mesh) override;
    void* CreateMeshFromCookedBytes(bool convex, const uint8_t* bytes, uint32_t length) override;
};

// Adds the module's initialise, per-module and cleanup callbacks to the
// module callback registry: initialise publishes a PhysicsModule, cleanup
// withdraws and frees it.
void RegisterPhysicsModule();
void PhysicsModuleInitialize();
void PhysicsModuleCleanup();

// PhysicMaterial, PhysicsManager, the colliders and Rigidbody.
void RegisterPhysicsClasses();
