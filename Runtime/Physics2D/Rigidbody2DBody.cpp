// Rigidbody2D's library body: creation and removal, the body type, the
// freeze joints, Transform changes and root motion.
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Transform change bits the body follows.
const uint32_t kBodyPositionChanged = 0x1;
const uint32_t kBodyRotationChanged = 0x2;
// A change with this bit still moves a non-static body, but it leaves the pose history and a
// running rotation move alone. TransformChanged ignores the bit on a static body.
const uint32_t kBodyChangeWithoutHistory = 0x40;
const uint32_t kBodyParentChanged = 0x80;
// An interpolating body's own writes land within this of the known pose.
const float kInterpolatedWriteTolerance = 0.0001f;

b2BodyType ToLibraryBodyType(int32_t type)
{
    switch (type)
    {
        case kRigidbodyKinematic2D: return b2_kinematicBody;
        case kRigidbodyStatic2D: return b2_staticBody;
        // Any value outside the enum ends up dynamic, so the library gets a valid type whatever
        // was stored.
        default: return b2_dynamicBody;
    }
}

// Z is left out because the 2D body takes only x, y and the angle from a pose.
bool IsFinitePose2D(const Vector3f& position, float angle)
{
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(angle);
}

// Both poses of the Transform.
Pose2D ReadWorldPose(const Transform& transform)
{
    Pose2D pose;
    transform.GetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}
}

// An awake body is left untouched, so its sleep timer keeps running and repeated calls do not put
// off its falling asleep.
void WakeBody2D(b2Body& body)
{
    // The library keeps a static body asleep with zero velocities itself.
    if (!body.IsAwake())
        body.SetAwake(true);
}

float AngleAboutZ(const Quaternionf& rotation)
{
    // q and -q are the same rotation, but the formula gives different angles for them. For 90
    // degrees, z = w = 0.707 gives 1.571, while z = w = -0.707 would give -4.712. Flipping to w >=
    // 0 keeps the result between -pi and pi.
    const Quaternionf q = rotation.w < 0.0f ? -rotation : rotation;
    return 2.0f * std::atan2(q.z, q.w);
}

Quaternionf ReplaceRotationAboutZ(const Quaternionf& rotation, float angle)
{
    const Quaternionf q = rotation.w < 0.0f ? -rotation : rotation;
    // Half the missing turn, as a quaternion stores half angles. From 30 to 90 degrees 60 are
    // missing, so the left factor is (0, 0, sin 30, cos 30) = (0, 0, 0.5, 0.866).
    const float half = 0.5f * (angle - 2.0f * std::atan2(q.z, q.w));
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)) * q;
}

// There is no test of the pose in here: the caller decides that it is not finite. Setting zero
// velocities does not wake a sleeping body.
void ResetNonFiniteBody2D(b2Body& body)
{
    body.SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (body.GetType() == b2_staticBody)
        return;
    body.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!body.IsFixedRotation())
        body.SetAngularVelocity(0.0f);
}

Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, const Rigidbody2D* ignored)
{
    for (GameObject* current = &gameObject; current != nullptr;)
    {
        Rigidbody2D* body = static_cast<Rigidbody2D*>(current->FindComponentOfType(&TypeRecords::Rigidbody2D));
        // An ignored or inactive match does not end the search; the walk goes on to the parent.
        // With the ignored body on the parent and an active one on the grandparent, the
        // grandparent's is returned.
        if (body != nullptr && body != ignored && current->IsActive())
            return body;
        const Transform* transform = current->FindTransform();
        const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

bool IsRigidbody2DSleeping(const Rigidbody2D& body)
{
    // Without a library body the answer is false, not true. A static body counts as sleeping,
    // since its awake flag stays off.
    return body.GetBody() != nullptr && !body.GetBody()->IsAwake();
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr)
        return;
    // Box2D refuses new bodies while it steps. m_Body stays null after this, and the other methods
    // here return early on that, so CreateBody has to be called again later to get a body.
    if (world->IsLocked())
    {
        ErrorString("A 2D body cannot be created during the 2D physics step.", GetInstanceID());
        return;
    }
    b2BodyDef definition;
    definition.type = ToLibraryBodyType(m_BodyType);
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    definition.bullet = m_CollisionDetection == 1;
    definition.fixedRotation = (m_Constraints & kFreezeRotation2D) != 0;
    definition.enabled = m_Simulated;
    if (m_BodyType == kRigidbodyStatic2D)
    {
        definition.allowSleep = true;
        definition.awake = false;
    }
    else
    {
        // Mode 0 gives a body that is awake and may not sleep, mode 1 one that is awake and may
        // sleep, mode 2 one that begins asleep.
        definition.allowSleep = m_SleepingMode != kNeverSleep2D;
        definition.awake = m_SleepingMode != kStartAsleep2D;
    }
    // The way back from the library body to this component. It is a raw pointer, so the body must
    // be destroyed before the component is.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr && gameObject->IsActive() ? gameObject->FindTransform() : nullptr;
    if (transform != nullptr)
    {
        m_CurrentPose = ReadWorldPose(*transform);
        const float angle = AngleAboutZ(m_CurrentPose.rotation);
        // The library aborts on a non-finite pose; such a body starts at the
        // origin, as the step would place it.
        if (IsFinitePose2D(m_CurrentPose.position, angle))
        {
            definition.position.Set(m_CurrentPose.position.x, m_CurrentPose.position.y);
            definition.angle = angle;
        }
    }
    m_Body = world->CreateBody(&definition);
    // The order matters: the mass data needs m_Body, and the pose history is filled from the
    // m_CurrentPose read above. The manager gets the body only once both are set.
    ResetMassData();
    ResetPoseHistory();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddBody(*this);
}

void Rigidbody2D::DestroyBody()
{
    // A rigid body that never had a body (one made on the loading thread
    // among them) leaves the manager alone.
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && (m_DepthNode.IsInList() || m_InterpolationNode.IsInList()))
        manager->RemoveBody(*this);
    // Also done when there was no manager to call, so that no list keeps a node of this component.
    m_DepthNode.RemoveFromList();
    m_InterpolationNode.RemoveFromList();
    if (m_Body == nullptr)
        return;
    // The world destroys the body's joints with it.
    m_FreezeJointX = nullptr;
    m_FreezeJointY = nullptr;
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
}

void Rigidbody2D::Deactivate(DeactivateMode mode)
{
    Component::Deactivate(mode);
    if (m_Body == nullptr)
        return;
    // The colliders move to another body while the game object stays
    // active, else lose their fixtures with it.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // Gathered into a separate list first, because the loop below changes the body's fixtures.
    // Box2D destroys the fixtures left on a body together with it, so the colliders have to let go
    // of theirs before DestroyBody.
    GetAttachedColliders(colliders);
    GameObject* gameObject = GetGameObject();
    const bool stillActive = gameObject != nullptr && gameObject->IsActive();
    for (Collider2D* collider : colliders)
    {
        if (stillActive)
            collider->CreateShapes(this);
        else
            collider->DestroyShapes(kColliderDeactivated2D, mode != kWillDestroyGameObjectDeactivate);
    }
    // Must come before DestroyBody, as it does nothing once m_Body is null.
    UpdateConstraints(1);
    DestroyBody();
}

void Rigidbody2D::SetBodyType(int32_t type, bool force)
{
    const bool changed = type != m_BodyType;
    // Stored even when there is no body yet; CreateBody then builds with this type. With force,
    // the whole rebuild below runs for an unchanged type too.
    m_BodyType = type;
    if ((!changed && !force) || m_Body == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    if (Physics2DManager* manager = GetPhysics2DManager())
        for (const Collider2D* collider : colliders)
            manager->EndColliderContacts(*collider);
    // While the shapes are rebuilt, m_BodyType already holds the new type but the library body
    // still has the old one, until SetType below.
    for (Collider2D* collider : colliders)
        collider->CreateShapes(nullptr);
    // The library zeroes a static body's velocities and resets the mass data
    // its own way; ours follows.
    m_Body->SetType(ToLibraryBodyType(type));
    ApplyMassData();
    ResetPoseHistory();
    ApplyPendingAngularRestore();
    // Reads the new m_BodyType: a body turned static loses its freeze joints, and one that stops
    // being static gets them. It follows ApplyMassData because the joints are anchored at the
    // centre of mass.
    UpdateConstraints(0);
    RefreshAttachedColliders();
}

void Rigidbody2D::UpdateConstraints(int32_t mode)
{
    if (m_Body == nullptr)
        return;
    // The constraints are a bit mask. A value of 5 (4 + 1) fixes the rotation through the body's
    // own flag and adds the X joint only. On a change of that flag Box2D also zeroes the angular
    // velocity.
    const bool fixedRotation = (m_Constraints & kFreezeRotation2D) != 0;
    if (m_Body->IsFixedRotation() != fixedRotation)
    {
        // The library resets the mass data on a change; ours is applied
        // again, without coming back here.
        m_Body->SetFixedRotation(fixedRotation);
        ApplyMassData();
    }
    b2World* world = GetPhysics2DWorld();
    // The old joints go in either mode, even if the constraints are unchanged: they are anchored
    // where the body stood when they were made and would pull a moved body back.
    for (b2Joint** joint : { &m_FreezeJointX, &m_FreezeJointY })
    {
        if (*joint != nullptr && world != nullptr)
            world->DestroyJoint(*joint);
        *joint = nullptr;
    }
    if (mode != 0 || m_BodyType == kRigidbodyStatic2D)
        return;
    // The axis is the direction in which the body stays free.
    if ((m_Constraints & kFreezePositionX2D) != 0)
        CreateFreezeJoint(m_FreezeJointX, 0.0f, 1.0f);
    if ((m_Constraints & kFreezePositionY2D) != 0)
        CreateFreezeJoint(m_FreezeJointY, 1.0f, 0.0f);
}

// The joint passed in must be null already, since it is overwritten without being destroyed.
// Without a world or a ground body no joint is made.
void Rigidbody2D::CreateFreezeJoint(b2Joint*& joint, float axisX, float axisY)
{
    b2World* world = GetPhysics2DWorld();
    b2Body* ground = GetPhysics2DGroundBody();
    if (world == nullptr || ground == nullptr)
        return;
    b2WheelJointDef definition;
    // A wheel joint holds its anchor on a line along the axis and leaves rotation free, so
    // freezing X with axis (0, 1) still allows vertical movement and turning.
    definition.Initialize(ground, m_Body, m_Body->GetWorldCenter(), b2Vec2(axisX, axisY));
    definition.collideConnected = true;
    definition.enableMotor = false;
    // No spring: the body moves freely along the axis.
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    joint = world->CreateJoint(&definition);
}

void Rigidbody2D::TransformChanged(uint32_t mask)
{
    if (m_Body == nullptr)
        return;
    const Physics2DManager* manager = GetPhysics2DManager();
    const bool notificationsOn = manager == nullptr || manager->AreTransformNotificationsEnabled();
    if (!notificationsOn)
    {
        // With notifications off, only kinematic bodies and sleeping dynamic ones still follow
        // their Transform, and only when the component is not writing it itself.
        const bool awakeDynamic = m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake();
        if (m_Body->GetType() == b2_staticBody || m_WritingTransform || awakeDynamic)
            return;
    }
    // Files the body again under its new hierarchy depth. It stands before the return below, so a
    // change of parent alone is enough.
    if ((mask & kBodyParentChanged) != 0)
        if (Physics2DManager* filing = GetPhysics2DManager())
            filing->AddBody(*this);
    const bool keepHistory = (mask & kBodyChangeWithoutHistory) != 0 && m_Body->GetType() != b2_staticBody;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (transform == nullptr || (mask & (kBodyPositionChanged | kBodyRotationChanged)) == 0)
        return;

    const Pose2D pose = ReadWorldPose(*transform);
    // Both axes must be within the tolerance for the position to count as unmoved: a shift of
    // 0.00005 is dropped, one of 0.001 moves the body.
    bool positionMoved = (mask & kBodyPositionChanged) != 0;
    if (positionMoved && m_HasPreviousPose && m_Interpolate == kInterpolate2D
        && std::fabs(pose.position.x - m_CurrentPose.position.x) <= kInterpolatedWriteTolerance
        && std::fabs(pose.position.y - m_CurrentPose.position.y) <= kInterpolatedWriteTolerance)
        positionMoved = false;
    // Replaced only now, because the comparison above needs the earlier pose.
    m_CurrentPose = pose;
    const bool moved = (mask & kBodyRotationChanged) != 0 || positionMoved;
    if (moved)
    {
        // The part whose bit is clear keeps the body's own value. This looks at the mask and not
        // at positionMoved, so a rotation change also writes a position that was within the
        // tolerance.
        b2Vec2 position = (mask & kBodyPositionChanged) != 0 ? b2Vec2(pose.position.x, pose.position.y) : m_Body->GetPosition();
        float angle = (mask & kBodyRotationChanged) != 0 ? AngleAboutZ(pose.rotation) : m_Body->GetAngle();
        if (!IsFinitePose2D(Vector3f(position.x, position.y, 0.0f), angle))
        {
            position.SetZero();
            angle = 0.0f;
        }
        m_Body->SetTransform(position, angle);
        RefreshAttachedColliders();
        UpdateConstraints(0);
    }
    if (!notificationsOn || keepHistory)
        return;
    // Without this, interpolation would slide the body from its old place to the new one.
    if (moved)
        ResetPoseHistory();
    // A rotation set from outside ends a MoveRotation still under way.
    if ((mask & kBodyRotationChanged) != 0)
        ApplyPendingAngularRestore();
}

void Rigidbody2D::AnimatorMove(RootMotionData& motion)
{
    if (m_Body == nullptr || m_BodyType == kRigidbodyStatic2D || motion.didApply)
        return;
    if (m_BodyType == kRigidbodyKinematic2D)
    {
        const b2Vec2 position = m_Body->GetPosition() + b2Vec2(motion.deltaPosition.x, motion.deltaPosition.y);
        m_Body->SetTransform(position, AngleAboutZ(motion.targetRotation));
    }
    else
    {
        GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
        const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf();
        const TimeManager* time = GetTimeManager();
        // Without a time manager the root velocity below becomes zero.
        const float inverseDeltaTime = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const float weight = motion.gravityWeight;
        if (m_GravityScale > 0.0f)
            if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            {
                // Cancels the share of gravity that the weight does not ask for. With gravity
                // -9.81, scale 1, mass 2 and weight 0.25 the factor is -1.5 and the force +14.715,
                // three quarters of the pull of 19.62. A weight of 1 adds nothing.
                const float factor = m_GravityScale * m_Mass * -(1.0f - weight);
                AddForce(Vector2f(settings->m_Gravity.x * factor, settings->m_Gravity.y * factor), 0);
            }
        if (!IsBodyStatic())
        {
            const Quaternionf toLocal = Conjugate(rotation);
            const b2Vec2& current = m_Body->GetLinearVelocity();
            const Vector3f rootVelocity = TransformMath::RotateVector(toLocal, motion.deltaPosition * inverseDeltaTime);
            const Vector3f currentVelocity = TransformMath::RotateVector(toLocal, Vector3f(current.x, current.y, 0.0f));
            // The blend is done in the Transform's local axes: x comes from the root motion, y is
            // mixed by weight. With weight 0.25, a current y of 4 and a root y of 8 give 1 + 6 =
            // 7.
            const Vector3f local(rootVelocity.x, weight * currentVelocity.y + (1.0f - weight) * rootVelocity.y, rootVelocity.z);
            const Vector3f velocity = TransformMath::RotateVector(rotation, local);
            if (velocity.x * velocity.x + velocity.y * velocity.y > 0.0f)
                WakeBody2D(*m_Body);
            m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        }
        MoveRotation(AngleAboutZ(motion.targetRotation) * kPhysics2DRadiansToDegrees);
    }
    // Needed for the kinematic case as well, since SetTransform does not wake a body.
    WakeBody2D(*m_Body);
    // A further call with the same motion returns at the top, so the movement is not applied
    // twice.
    motion.didApply = true;
}
