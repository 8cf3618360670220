#pragma once
// Rigidbody2D (class ID 50): gives its game object a body in the 2D world.
// While the game object is active the component owns one library body, keeps
// it in step with its serialized settings and its Transform, and carries
// velocity writes and rotation moves into it. The world step, the write-back
// and the interpolation belong to Physics2DManager. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class b2Body;
class Collider2D;
class b2Joint;
class GameObject;
class PhysicsMaterial2D;
struct RootMotionData;

// A world pose as the Transform holds it.
struct Pose2D
{
    Vector3f position;
    Quaternionf rotation;
};

enum RigidbodyType2D : int32_t
{
    kRigidbodyDynamic2D = 0,
    kRigidbodyKinematic2D = 1,
    kRigidbodyStatic2D = 2
};

enum RigidbodyInterpolation2D : int32_t
{
    kInterpolateNone2D = 0,
    kInterpolate2D = 1,
    kExtrapolate2D = 2
};

enum RigidbodySleepMode2D : int32_t
{
    kNeverSleep2D = 0,
    kStartAwake2D = 1,
    kStartAsleep2D = 2
};

enum RigidbodyConstraints2D : int32_t
{
    kFreezePositionX2D = 1,
    kFreezePositionY2D = 2,
    kFreezeRotation2D = 4
};

typedef IntrusiveListOwnedNode<class Rigidbody2D> Rigidbody2DNode;
typedef IntrusiveList<Rigidbody2DNode> Rigidbody2DList;

class Rigidbody2D : public Tarvo::Component
{
public:
    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    // Runs on the deletion thread for batch-deleted objects: it touches
    // neither the world nor the manager.
    ~Rigidbody2D() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The body on an active game object; with none of the mode bits 0x1,
    // 0x2, 0x4 every property is applied to it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // The Component repair, then the enums and clamps, mass before the
    // drags; values that are not finite take their reset values.
    void CheckConsistency() override;
    void Reset() override;
    // Destroys the freeze joints and the body and leaves both lists.
    void Deactivate(DeactivateMode mode) override;
    // The body and the list entries go on the main thread, before the
    // object leaves for deletion (an inactive game object's components are
    // not deactivated when it is destroyed).
    void CleanupBeforeDestroy() override;

    // Version 4; older data upgrades m_FixedAngle (version 1 or less) and
    // m_IsKinematic (version 3 or less).
    DECLARE_OBJECT_SERIALIZE()

    // Builds the library body unless there is one.
    void CreateBody();

    void SetBodyType(int32_t type, bool force);
    // Refused with a warning under auto mass.
    void SetMass(float mass);
    void SetGravityScale(float scale);
    void SetSleepMode(int32_t mode);
    void SetSleeping(bool asleep);
    void SetMaterial(PPtr<PhysicsMaterial2D> material);
    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    Vector2f GetVelocity() const;
    // Refused with a warning on a static body.
    void SetVelocity(const Vector2f& velocity);
    // Turns the body to the angle (degrees) over the next fixed step.
    void MoveRotation(float angle);
    // Mode 0 a force, 1 an impulse; dynamic bodies only.
    void AddForce(const Vector2f& force, int32_t mode);
    // Mode 0 rebuilds the freeze joints the constraints ask for, mode 1
    // only removes them.
    void UpdateConstraints(int32_t mode);
    // Re-filters the attached colliders (and, on a static body, wakes what
    // touches them), then wakes the body.
    void RefreshAttachedColliders();
    // Every added collider on the game object and its active descendants
    // moves onto this body.
    void AttachHierarchyColliders();
    // The distinct colliders with fixtures on the body, by address.
    size_t GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const;
    void TransformChanged(uint32_t mask);
    void AnimatorMove(RootMotionData& motion);
    // The library body's mass data from its fixtures and this component's
    // mass settings, then the constraints.
    void ResetMassData();
    // The end of a rotation move: the saved angular velocity and the
    // angular drag return.
    void ApplyPendingAngularRestore();
    // The previous and written poses take the current one; no interpolation
    // until the next step.
    void ResetPoseHistory();

    b2Body* GetBody() const { return m_Body; }
    // The library body's static flag (the stored type may be changing).
    bool IsBodyStatic() const;

    static void InitializeClass();

    // Serialized.
    int32_t m_BodyType;
    bool m_Simulated;
    bool m_UseFullKinematicContacts;
    bool m_UseAutoMass;
    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    PPtr<PhysicsMaterial2D> m_Material;
    int32_t m_Interpolate;
    int32_t m_SleepingMode;
    int32_t m_CollisionDetection;
    int32_t m_Constraints;

    // Run time.
    b2Body* m_Body;
    b2Joint* m_FreezeJointX;
    b2Joint* m_FreezeJointY;
    // In the manager's list of its hierarchy depth.
    Rigidbody2DNode m_DepthNode;
    int32_t m_DepthListIndex;
    // In the manager's list of interpolated bodies.
    Rigidbody2DNode m_InterpolationNode;
    Pose2D m_PreviousPose;
    Pose2D m_CurrentPose;
    Pose2D m_WrittenPose;
    float m_SavedAngularVelocity;
    bool m_WritingTransform;
    bool m_HasPreviousPose;
    bool m_PendingAngularRestore;
    // Awake when the current fixed step began: the step may have moved it
    // even if it fell asleep at the end.
    bool m_AwakeAtStepStart;

private:
    // Our mass rule over the fixtures, without the constraints.
    void ApplyMassData();
    void CreateFreezeJoint(b2Joint*& joint, float axisX, float axisY);
    void DestroyBody();
    void RepairFields();
};

// The rigid body a collider on the game object attaches to: the game
// object's own unless it is the ignored one, else the nearest on the
// ancestors; only rigid bodies on game objects active in the hierarchy
// count. Null when none qualifies.
Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, const Rigidbody2D* ignored);
// It has a body and the body is not awake.
bool IsRigidbody2DSleeping(const Rigidbody2D& body);

// The wake rule: a static body stays asleep; any other sleeping body gets its
// awake flag and a sleep time of 0.
void WakeBody2D(b2Body& body);
// The angle about Z (radians) of a rotation taken with w >= 0.
float AngleAboutZ(const Quaternionf& rotation);
// The rotation with its turn about Z replaced by the angle, as a world-space
// turn multiplied on the left: any tilt about X or Y remains.
Quaternionf ReplaceRotationAboutZ(const Quaternionf& rotation, float angle);
// Places a body whose pose is not finite at the origin, at rest.
void ResetNonFiniteBody2D(b2Body& body);

void RegisterRigidbody2DClass();
