// Interpolated bodies between fixed steps: before the fixed steps their
// transforms take the simulated pose again, after them the pose between the
// last two steps (interpolation) or ahead of the last one (extrapolation).
#include <cmath>
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeDispatch.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Below this an angular speed, or a rotation's length, counts as none.
const float kSmallestRotation = 1e-5f;

// The body's pose after turning at its angular velocity for elapsed seconds
// and moving at its linear velocity.
void ExtrapolatePose(const PhysicsLib::RigidDynamic& actor, float elapsed, Vector3f& position, Quaternionf& rotation)
{
    const PhysicsLib::Pose pose = actor.getGlobalPose();
    position = pose.p + elapsed * actor.getLinearVelocity();
    rotation = pose.q;
    const Vector3f angular = actor.getAngularVelocity();
    const float speed = Magnitude(angular);
    if (!(speed > kSmallestRotation))
        return;
    const float halfAngle = 0.5f * elapsed * speed;
    const Vector3f axis = angular / speed * std::sin(halfAngle);
    Quaternionf turn(axis.x, axis.y, axis.z, std::cos(halfAngle));
    const float length = Magnitude(turn);
    turn = length < kSmallestRotation ? Quaternionf() : turn / length;
    rotation = turn * pose.q;
}

bool IsAwake(const RigidbodyRecord* body)
{
    return body != nullptr && body->actor != nullptr && !body->actor->isSleeping();
}

void SetRigidbodyTransformMessage(bool enabled)
{
    GetMessageHandler().SetMessageCallbackEnabled(TypeRecords::Rigidbody.runtimeTypeIndex, EngineMessages::OnTransformChanged, enabled);
}
}

void PhysicsManager::ResetInterpolatedTransforms()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    for (RigidbodyInterpolationInfo& info : m_InterpolationInfos)
    {
        RigidbodyRecord* body = info.body;
        Transform* transform = IsAwake(body) ? GetTransformOf(body->owner) : nullptr;
        if (transform == nullptr)
            continue;
        const PhysicsLib::Pose pose = body->actor->getGlobalPose();
        transform->SetPositionAndRotationWithoutNotification(pose.p, pose.q);
        if (dispatch != nullptr && transform->GetHierarchyInternal() != nullptr)
            dispatch->QueueHierarchy(*transform->GetHierarchyInternal());
    }
}

void PhysicsManager::UpdateInterpolation()
{
    const TimeManager* time = GetTimeManager();
    if (!m_InterpolationEnabled || time == nullptr)
        return;
    SetColliderTransformMessagesEnabled(false);
    SetRigidbodyTransformMessage(false);
    const double elapsed = time->GetFrameTime() - time->GetFixedTime();
    // No upper bound: frames that lag behind the fixed steps run ahead.
    const double alpha = elapsed > 0.0 ? elapsed / double(time->GetFixedDeltaTime()) : 0.0;
    for (RigidbodyInterpolationInfo& info : m_InterpolationInfos)
    {
        RigidbodyRecord* body = info.body;
        Transform* transform = info.movedThisFrame == 0 && IsAwake(body) ? GetTransformOf(body->owner) : nullptr;
        if (transform == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        if (body->m_Interpolate == kRigidbodyExtrapolate)
        {
            ExtrapolatePose(*body->actor, float(elapsed), position, rotation);
        }
        else if (body->m_Interpolate == kRigidbodyInterpolate)
        {
            const PhysicsLib::Pose pose = body->actor->getGlobalPose();
            const float weight = float(alpha);
            position = (1.0f - weight) * info.position + weight * pose.p;
            rotation = QuaternionSlerp(info.rotation, pose.q, weight);
        }
        else
        {
            continue;
        }
        transform->SetPositionAndRotation(position, rotation);
    }
    SetColliderTransformMessagesEnabled(true);
    SetRigidbodyTransformMessage(true);
}
