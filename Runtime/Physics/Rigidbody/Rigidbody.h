#pragma once
// Rigidbody (class ID 54): puts its GameObject under the simulation. It owns
// one dynamic actor from its first awake until it is destroyed; the colliders
// on its GameObject and below it (without a body of their own) hang their
// shapes on that actor. The fields the physics world reads live in the body's
// depth-list record. Main thread only, between simulation steps.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Physics/Rigidbody/RigidbodyForce.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

struct RootMotionData;

class Rigidbody : public Tarvo::Component
{
public:
    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Releases the actor without moving the colliders elsewhere; the
    // attached-collider list is emptied.
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // A mass at or below 1e-7 becomes 1e-7.
    void CheckConsistency() override;
    void Reset() override;
    void OnMessageMaskChanged(uint32_t mask) override;
    // Except while its GameObject is destroyed, the body keeps its state on
    // an actor outside the scene.
    void Deactivate(DeactivateMode mode) override;

    // Version 2; version 1 stored m_FreezeRotation instead of
    // m_Constraints.
    DECLARE_OBJECT_SERIALIZE()

    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetConstraints(uint32_t constraints);
    uint32_t GetConstraints() const { return m_Record.m_Constraints; }
    void SetFreezeRotation(bool freeze);
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_Record.m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetCollisionDetectionMode(int32_t mode);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetInterpolation(int32_t mode);
    int32_t GetInterpolation() const { return m_Record.m_Interpolate; }

    // Frozen position axes are zeroed; the actor wakes. Inline: a per-frame
    // call.
    void SetVelocity(const Vector3f& velocity)
    {
        const uint32_t frozen = m_Record.m_Constraints;
        if (m_Record.actor != nullptr)
            m_Record.actor->setLinearVelocity(Vector3f((frozen & kFreezePositionX) != 0 ? 0.0f : velocity.x,
                (frozen & kFreezePositionY) != 0 ? 0.0f : velocity.y, (frozen & kFreezePositionZ) != 0 ? 0.0f : velocity.z), true);
    }
    // Zero without an actor. Out of line on purpose: here the library's read
    // ends the call as a jump, where inlined the null case's zero made the
    // caller pass each read through the stack.
    Vector3f GetVelocity() const;
    // Frozen rotation axes are zeroed; the actor wakes.
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    // Nothing outside the scene, for a zero vector or on a kinematic body.
    // Inline: a per-frame call, and where the caller knows the mode its
    // conversion folds away. An unscaled force is handed on as given.
    void AddForce(const Vector3f& force, int32_t mode)
    {
        PhysicsLib::RigidDynamic* actor = ForceTarget(force);
        if (actor == nullptr)
            return;
        if (ForceModeScalesByMass(mode))
            actor->addForce(force * m_Mass, LibraryForceMode(mode), true);
        else
            actor->addForce(force, LibraryForceMode(mode), true);
    }
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int32_t mode);
    void SetCenterOfMass(const Vector3f& center);
    void SetInertiaTensor(const Vector3f& inertia);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    // Teleports; a kinematic body also gets the pose as target.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MoveRotation(const Quaternionf& rotation);
    Vector3f GetWorldCenterOfMass() const;
    // The closest point of the shapes' bounds (or the centre of mass
    // without shapes) and its squared distance.
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& distanceSquared) const;

    // Makes the actor (nothing when it exists and its scene state matches),
    // carrying an old actor's state over.
    void CreateActor(bool inScene);
    void UpdateMassProperties();
    void AddAttachedCollider(ColliderListNode& node);
    void TransformChanged(uint32_t mask);
    void ApplyRootMotion(RootMotionData& motion);
    void UpdateContactReportFlags(uint32_t mask);

    PhysicsLib::RigidDynamic* GetActor() const { return m_Record.actor; }
    bool IsInScene() const { return m_Record.inScene; }
    const RigidbodyRecord& GetRecord() const { return m_Record; }

    static void InitializeClass();

private:
    void ReleaseActor(bool reattach);
    // The actor a force acts on; null outside the scene, without an actor,
    // for a zero force or on a kinematic body. The kinematic flag kept
    // beside the actor pointer is the actor's own, read back whenever it is
    // set, so the test asks nothing of the library and the force's call
    // stays the only one.
    PhysicsLib::RigidDynamic* ForceTarget(const Vector3f& force) const
    {
        if (!m_Record.inScene || m_Record.m_IsKinematic || IsZeroForce(force))
            return nullptr;
        return m_Record.actor;
    }
    void UpdateInterpolationRegistration();
    void UpdateDepthListMembership();
    void SyncActorToTransform();
    void SetKinematicTargetPosition(const Vector3f& position);
    void SetKinematicTargetRotation(const Quaternionf& rotation);
    void MarkMovedThisFrame();
    // A teleport (a kinematic body also targets the rotation) or, without
    // teleport, a move: a kinematic body's target only, a dynamic body's
    // pose without marking it moved.
    void ApplyRotation(const Quaternionf& rotation, bool teleport);
    void PushProperties();
    void SetStoredDefaults();

    RigidbodyRecord m_Record;
    // Beside the record: a scaled force reads it after the record's tests.
    float m_Mass;
    IntrusiveList<ColliderListNode> m_AttachedColliders;
    float m_Drag;
    float m_AngularDrag;
    bool m_AutomaticInertia;
    bool m_AutomaticCenterOfMass;
    bool m_UseGravity;
    int32_t m_CollisionDetection;
    int32_t m_AppliedCollisionDetection;
    bool m_DetectCollisions;
    bool m_AppliedDetectCollisions;
};

// Wakes a dynamic, non-kinematic actor that sleeps in a scene.
void WakeUpIfSleeping(PhysicsLib::RigidDynamic& actor);
// Valid when finite and within 0.01 of unit length.
bool IsValidRotation(const Quaternionf& rotation);

void RegisterRigidbodyClass();
