#pragma once
// The seam to the 3D physics module: the operations the object model asks of
// physics components. Until the physics module installs itself there is no
// physics and callers skip the step.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class GameObject;
class Mesh;
class Matrix4x4f;
namespace Tarvo { class Component; }
namespace PhysicsLib
{
class ConvexMesh;
class TriangleMesh;
class HeightField;
struct HeightFieldDesc;
}

// A collider's world-space shape: kind 0 mesh, 1 box, 2 sphere, 3 capsule.
struct ColliderShapeRecord
{
    Tarvo::Component* collider = nullptr;
    int32_t kind = 0;
    Vector3f center;
    Quaternionf rotation;
    Vector3f size;
    // The mesh's instance ID (kind 0).
    int32_t mesh = 0;
};

struct RigidbodyStateRecord
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

class IPhysics
{
public:
    virtual ~IPhysics() = default;

    // The physics settings' scene gravity.
    virtual Vector3f GetGravity() = 0;
    // CapsuleCollider::SetHeight: stores the height of the capsule collider
    // (a component of class CapsuleCollider) and updates its shape.
    virtual void SetCapsuleHeight(Tarvo::Component& capsuleCollider, float height) = 0;
    // The script collision object of the native contact data a collision
    // message carries.
    virtual ScriptingObjectPtr BuildScriptCollision(void* contact) = 0;
    // Frees a block the module handed out; nothing for null.
    virtual void FreeModuleMemory(void* block) = 0;

    // The operations below reach rigid bodies (class Rigidbody) and
    // colliders (classes derived from Collider); their defaults answer as if
    // neither existed.
    // The collider's world-space shape; false for a class without one.
    virtual bool GetColliderShape(Tarvo::Component& collider, ColliderShapeRecord& out);
    // The colliders of the GameObject and its descendants; without
    // includeInactive only enabled ones of active GameObjects.
    virtual void GetColliders(GameObject& gameObject, bool includeInactive, dynamic_array<Tarvo::Component*>& out);
    virtual void SetRigidbodyState(Tarvo::Component& rigidbody, const RigidbodyStateRecord& state);
    virtual void GetRigidbodyState(Tarvo::Component& rigidbody, RigidbodyStateRecord& out);
    virtual Vector3f GetRigidbodyVelocity(Tarvo::Component& rigidbody);
    virtual bool IsRigidbodyKinematic(Tarvo::Component& rigidbody);
    // The material's instance ID; 0 for none.
    virtual int32_t GetColliderMaterial(Tarvo::Component& collider);
    // Hands every collider a box (centre, half extents, rotation) overlaps
    // to the collector: layer mask, trigger interaction 0 the settings', 1
    // no triggers, 2 triggers too.
    virtual void OverlapBox(const Vector3f& centre, const Vector3f& halfExtents, const Quaternionf& rotation, int32_t layerMask,
        int32_t triggerInteraction, void (*collector)(Tarvo::Component& collider, void* context), void* context);

    // Physics meshes: a PhysicsLib::ConvexMesh when convex, else a
    // PhysicsLib::TriangleMesh; creation answers null without physics.
    // The MeshCollider's mesh instance ID; 0 for another class.
    virtual int32_t GetMeshColliderMesh(Tarvo::Component& collider);
    // Cooks the mesh (its vertices through the transform's 3x3 part unless
    // transformType is 0) with the skin width and makes the physics mesh.
    virtual void* CreatePhysicsMeshFromSource(Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, uint32_t transformType, float skinWidth);
    // The cooked bytes; empty on failure.
    virtual void CookMeshToBytes(Mesh& mesh, bool convex, bool inflate, bool platformFlag, dynamic_array<uint8_t>& bytes);
    virtual void ReleaseHeightField(PhysicsLib::HeightField* field);
    // Null without physics or for an invalid description.
    virtual PhysicsLib::HeightField* CreateHeightField(const PhysicsLib::HeightFieldDesc& desc);
    virtual void ReleaseTriangleMesh(PhysicsLib::TriangleMesh* mesh);
    virtual void ReleaseConvexMesh(PhysicsLib::ConvexMesh* mesh);
    virtual void* CreateMeshFromCookedBytes(bool convex, const uint8_t* bytes, uint32_t length);
};

// Null until the physics module installs itself.
IPhysics* GetIPhysics();
// Installs (or, with null, removes) the physics module; main thread.
void SetIPhysics(IPhysics* physics);
