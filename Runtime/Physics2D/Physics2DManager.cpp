/*
 * Steps the physics world and carries poses from the library's bodies to their Transforms. A fixed
 * step saves the poses of interpolated bodies, steps the world, then writes bodies back from depth
 * 0 downwards, relinking the interpolation list if bodies were added or removed. Between steps,
 * Update blends or projects from the poses the last step stored, so the pose fields in each body
 * are the state both paths share. Collider notifications are off during both kinds of write and on
 * again afterwards.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Physics2D/Physics2DConstants.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorldState.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// In degrees per second; a body turning no faster than this keeps its written rotation when
// extrapolated.
const float kExtrapolatedTurnThreshold = 1e-5f;
const float kFallbackFixedDeltaTime2D = 0.02f;

// Null for a body without a GameObject: AddBody then files it at depth 0, and the pose writers
// return without writing.
Transform* BodyTransform(const Rigidbody2D& body)
{
    GameObject* gameObject = body.GetGameObject();
    return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
}

float FixedDeltaTime2D()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFixedDeltaTime() : kFallbackFixedDeltaTime2D;
}

// The pose goes to the Transform in one notification; the body's own
// handling ignores it.
void WritePoseToTransform(Rigidbody2D& body, Transform& transform, const Pose2D& pose)
{
    // The flag must be up before the Transform changes, because a kinematic body would otherwise
    // take the write as a move of its own.
    body.m_WritingTransform = true;
    transform.SetPositionAndRotation(pose.position, pose.rotation);
    body.m_CurrentPose = pose;
    body.m_WritingTransform = false;
}
}

Physics2DManager::Physics2DManager()
    : m_ColliderTypes(kMemPhysics)
    , m_TransformNotificationsEnabled(true)
    , m_ListsChanged(true)
{
    // The switch of collider notifications walks this list, so a class registered after
    // construction would not be reached by it.
    GetTypeRegistry().FindAllDerivedTypes(&TypeRecords::Collider2D, m_ColliderTypes, true);
}

Physics2DManager::~Physics2DManager() = default;

// Each ID is resolved to its component's GameObject and from there to a Collider2D on it. Results
// are packed without gaps in the order of the IDs: if the second of three IDs has no object, the
// result is 2 and slots 0 and 1 are filled. Two components of one GameObject give its collider
// twice, so the output needs room for count entries.
int32_t Physics2DManager::GetCollidersFromComponents(const int32_t* instanceIDs, int32_t count, Tarvo::Component** colliders) const
{
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // A map lookup: nothing is loaded for an ID without an object.
        Object* object = Object::IDToPointerThreadSafe(instanceIDs[i], 1);
        if (object == nullptr || !object->GetTypeRecord()->IsDerivedFrom(&TypeRecords::Component))
            continue;
        GameObject* gameObject = static_cast<Tarvo::Component*>(object)->GetGameObject();
        if (Tarvo::Component* collider = gameObject != nullptr ? gameObject->FindComponentOfType(&TypeRecords::Collider2D) : nullptr)
            colliders[written++] = collider;
    }
    return written;
}

Vector2f Physics2DManager::GetRigidbodyVelocity(const Rigidbody2D& body) const
{
    return body.GetVelocity();
}

bool Physics2DManager::IsRigidbodyKinematic(const Rigidbody2D& body) const
{
    return body.m_BodyType == kRigidbodyKinematic2D;
}

// A Transform at depth 70 is filed in list 63. Inside one list the newest body comes first, so the
// parents-first order comes from walking the lists by rising depth.
void Physics2DManager::AddBody(Rigidbody2D& body)
{
    const Transform* transform = BodyTransform(body);
    const int32_t depth = std::min(transform != nullptr ? transform->GetDepth() : 0, int32_t(kDepthListCount - 1));
    m_DepthLists[depth].push_front(body.m_DepthNode);
    body.m_DepthListIndex = depth;
    // The body joins the interpolation list during the next fixed step's write-back, not here.
    m_ListsChanged = true;
}

void Physics2DManager::RemoveBody(Rigidbody2D& body)
{
    body.m_DepthNode.RemoveFromList();
    body.m_InterpolationNode.RemoveFromList();
    body.m_DepthListIndex = -1;
    m_ListsChanged = true;
}

// A plain switch without nesting: the last call wins, and both FixedUpdate and InterpolatePoses
// leave it on when they finish.
void Physics2DManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    for (const TypeRecord* type : m_ColliderTypes)
        handler.SetMessageCallbackEnabled(type->runtimeTypeIndex, EngineMessages::OnTransformChanged, enabled);
    m_TransformNotificationsEnabled = enabled;
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    const float dt = FixedDeltaTime2D();
    // The last written pose becomes the start of the next interpolation before this step
    // overwrites it. A body still linked after its mode went to none loses its history here.
    for (Rigidbody2DList::RemovalSafeIterator it(m_InterpolationList); it.Next();)
    {
        Rigidbody2D& body = *it->GetOwner();
        if (!body.m_Simulated)
            continue;
        const bool interpolated = body.m_Interpolate != kInterpolateNone2D;
        if (interpolated)
            body.m_PreviousPose = body.m_WrittenPose;
        body.m_HasPreviousPose = interpolated;
    }

    // Recorded before the step, because a step can move a body and put it to sleep at once;
    // afterwards IsAwake alone would miss that last move.
    for (int32_t depth = 0; depth < kDepthListCount; ++depth)
        for (Rigidbody2DList::RemovalSafeIterator it(m_DepthLists[depth]); it.Next();)
        {
            Rigidbody2D& body = *it->GetOwner();
            body.m_AwakeAtStepStart = body.GetBody() != nullptr && body.GetBody()->IsAwake();
        }

    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    world->Step(dt, settings != nullptr ? settings->m_VelocityIterations : 8, settings != nullptr ? settings->m_PositionIterations : 3);
    RunKinematicContactSweep2D();

    SetColliderTransformMessagesEnabled(false);
    // The list is emptied only now, since the loop that saved the previous poses still needed the
    // old links.
    const bool relink = m_ListsChanged;
    if (relink)
        m_InterpolationList.clear();
    for (int32_t depth = 0; depth < kDepthListCount; ++depth)
    {
        for (Rigidbody2DList::RemovalSafeIterator it(m_DepthLists[depth]); it.Next();)
        {
            Rigidbody2D& body = *it->GetOwner();
            if (!body.m_Simulated)
                continue;
            body.ApplyPendingAngularRestore();
            if (relink && body.m_Interpolate != kInterpolateNone2D)
                m_InterpolationList.push_front(body.m_InterpolationNode);
            // Written are bodies awake now, bodies that fell asleep in this step, and static
            // bodies below the root, whose Transforms a parent's write has just dragged along.
            b2Body* library = body.GetBody();
            // A static child of a moving body is forced back to its pose.
            if (library != nullptr && (library->IsAwake() || body.m_AwakeAtStepStart || (library->GetType() == b2_staticBody && depth >= 1)))
                WriteBodyPose(body);
        }
    }
    m_ListsChanged = false;
    SetColliderTransformMessagesEnabled(true);
    // Contacts are reported once all poses are written and notifications are on again, so a
    // receiver sees the Transforms as the step left them.
    if (CollisionListener2D* listener = GetPhysics2DCollisionListener())
        listener->ReportContacts(nullptr, true);
}

void Physics2DManager::ReportColliderContacts(const Collider2D& collider, bool send)
{
    if (CollisionListener2D* listener = GetPhysics2DCollisionListener())
        listener->ReportContacts(&collider, send);
}

void Physics2DManager::DropColliderContacts(const Collider2D& collider)
{
    if (CollisionListener2D* listener = GetPhysics2DCollisionListener())
        listener->RemoveColliderPairs(&collider);
}

void Physics2DManager::EndColliderContacts(const Collider2D& collider)
{
    if (CollisionListener2D* listener = GetPhysics2DCollisionListener())
        listener->MarkColliderPairsRebuilding(&collider);
}

// The library body must exist, which FixedUpdate checks before calling.
void Physics2DManager::WriteBodyPose(Rigidbody2D& body)
{
    Transform* transform = BodyTransform(body);
    if (transform == nullptr)
        return;
    b2Body& library = *body.GetBody();
    if (!std::isfinite(library.GetPosition().x) || !std::isfinite(library.GetPosition().y) || !std::isfinite(library.GetAngle()))
        ResetNonFiniteBody2D(library);
    Pose2D pose;
    // Starting from the Transform's current pose keeps its z and tilt; the library supplies x, y
    // and the turn about z.
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    pose.position.x = library.GetPosition().x;
    pose.position.y = library.GetPosition().y;
    pose.rotation = ReplaceRotationAboutZ(pose.rotation, library.GetAngle());
    WritePoseToTransform(body, *transform, pose);
    // Interpolated writes change the current pose but not this one, so it stays the fixed
    // reference until the next step.
    body.m_WrittenPose = pose;
}

void Physics2DManager::Update()
{
    const TimeManager* time = GetTimeManager();
    InterpolatePoses(time != nullptr ? time->GetCurTime() - time->GetFixedTime() : 0.0);
}

void Physics2DManager::InterpolatePoses(double elapsed)
{
    if (m_InterpolationList.empty())
        return;
    SetColliderTransformMessagesEnabled(false);
    MessageHandler& handler = GetMessageHandler();
    const uint32_t bodyType = TypeRecords::Rigidbody2D.runtimeTypeIndex;
    // The writing flag shields just the body being written. With the whole class muted, child
    // bodies moved along with a parent ignore the in-between pose too.
    handler.SetMessageCallbackEnabled(bodyType, EngineMessages::OnTransformChanged, false);

    const double quotient = elapsed / FixedDeltaTime2D();
    // With a step of 0.02, 0.01 seconds give 0.5, 0.05 gives 1 and -0.01 gives 0. A NaN quotient
    // fails the comparison and also gives 0.
    const float fraction = quotient > 0.0 ? static_cast<float>(std::min(quotient, 1.0)) : 0.0f;
    for (Rigidbody2DList::RemovalSafeIterator it(m_InterpolationList); it.Next();)
    {
        Rigidbody2D& body = *it->GetOwner();
        if (!body.m_Simulated || body.m_Interpolate == kInterpolateNone2D || !body.m_HasPreviousPose)
            continue;
        if (body.GetBody() != nullptr && !body.GetBody()->IsAwake())
            continue;
        WriteInterpolatedPose(body, fraction, static_cast<float>(elapsed));
    }

    handler.SetMessageCallbackEnabled(bodyType, EngineMessages::OnTransformChanged, true);
    SetColliderTransformMessagesEnabled(true);
}

// Interpolation uses the clamped fraction, while extrapolation uses the elapsed seconds, which are
// not clamped.
void Physics2DManager::WriteInterpolatedPose(Rigidbody2D& body, float fraction, float elapsed)
{
    Transform* transform = BodyTransform(body);
    if (transform == nullptr)
        return;
    const Pose2D& written = body.m_WrittenPose;
    Pose2D pose;
    if (body.m_Interpolate == kInterpolate2D)
    {
        const Pose2D& previous = body.m_PreviousPose;
        pose.position = fraction * written.position + (1.0f - fraction) * previous.position;
        pose.rotation = QuaternionSlerp(previous.rotation, written.rotation, fraction);
    }
    else
    {
        const b2Body* library = body.GetBody();
        const bool moving = library != nullptr && library->GetType() != b2_staticBody;
        const b2Vec2 velocity = moving ? library->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
        const float degreesPerSecond = moving ? library->GetAngularVelocity() * kPhysics2DRadiansToDegrees : 0.0f;
        // Measured from the written pose rather than the Transform, so several frames within one
        // step do not add up. At 10 units per second, 0.01 seconds lead by 0.1.
        pose.position = written.position + Vector3f(velocity.x * elapsed, velocity.y * elapsed, 0.0f);
        pose.rotation = written.rotation;
        if (std::fabs(degreesPerSecond) > kExtrapolatedTurnThreshold)
        {
            // A quaternion holds half the angle: one radian per second over 0.01 seconds gives a
            // half angle of 0.005. Multiplying on the left turns about the world z axis, which
            // keeps the tilt.
            const float half = 0.5f * degreesPerSecond * elapsed * kPhysics2DDegreesToRadians;
            pose.rotation = Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)) * written.rotation;
        }
    }
    // The simulation has no z, so a change of z made between steps survives.
    pose.position.z = transform->GetPosition().z;
    WritePoseToTransform(body, *transform, pose);
}
