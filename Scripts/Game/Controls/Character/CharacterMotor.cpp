/*
 * Drives a character controller from a velocity it keeps itself, stepping in Update or FixedUpdate
 * as useFixedUpdate says. StepMotor passes the stored velocity through steering, then gravity and
 * jumping, applies the platform's motion and moves the controller. The hits reported during that
 * move fill in groundNormal and hitPlatform, which the rest of the step reads to settle landing,
 * falling and the platform to ride. The velocity is then measured back from the distance covered,
 * so the order of these steps matters.
 */
#include "Scripts/Game/Controls/Character/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr float kRadiansToDegrees = 57.29578f;
        constexpr float kDegreesToRadians = 0.017453292f;
        // A jump pressed this long before landing is made on landing.
        constexpr float kJumpPressLead = 0.2f;
        // Negative marks that no press is pending, and it lies far enough back that now minus this
        // value exceeds kJumpPressLead.
        constexpr float kNoPress = -100.0f;
        // Normals at or below this are walls, not ground.
        constexpr float kGroundNormalY = 0.01f;
        constexpr float kRiseTolerance = 0.001f;
        // Compared with a squared distance, so the real threshold is about 0.032 units.
        constexpr float kHitPointMovedSquared = 0.001f;

        bool IsZero(TE::Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
    }

    void MotorMovementSettings::Ctor()
    {
        // Full speed on flat ground and downhill, falling to none at a wall.
        const Ref<Array<TE::Keyframe>> keys = Array<TE::Keyframe>::New(3);
        (*keys)[0] = TE::Keyframe{ -90, 1, 0, 0 };
        (*keys)[1] = TE::Keyframe{ 0, 1, 0, -1.0f / 90 };
        (*keys)[2] = TE::Keyframe{ 90, 0, -1.0f / 90, 0 };
        // The -1/90 tangents make the uphill part a straight line: factor 0.5 at 45 degrees.
        slopeSpeedMultiplier = New<TE::AnimationCurve>(keys);
    }

    void CharacterMotor::Ctor()
    {
        movement = New<MotorMovementSettings>();
        jumping = New<MotorJumpSettings>();
        platform = New<MotorPlatformSettings>();
        sliding = New<MotorSlideSettings>();
    }

    void CharacterMotor::Awake()
    {
        motorTransform = get_transform();
        controller = GetComponent<TE::CharacterController>();
    }

    void CharacterMotor::Update()
    {
        if (!useFixedUpdate)
            StepMotor();
    }

    void CharacterMotor::FixedUpdate()
    {
        // Runs in both modes, and before the step, so a jump made in this fixed update carries the
        // newest platform velocity.
        UpdatePlatformVelocity();
        if (useFixedUpdate)
            StepMotor();
    }

    // Follows one local point through the platform's previous and current matrices, so turning
    // counts as well as sliding. A point that went 0.1 units in 0.02 seconds gives 5 units per
    // second.
    void CharacterMotor::UpdatePlatformVelocity()
    {
        if (!platform->enabled)
            return;
        if (!platform->activePlatform)
        {
            platform->platformVelocity = TE::Vector3::get_zero();
            return;
        }
        const TE::Matrix4x4 current = platform->activePlatform->get_localToWorldMatrix();
        const float dt = TE::Time::get_deltaTime();
        // No time passing keeps the velocity it had.
        if (!platform->newPlatform && dt > 0)
            platform->platformVelocity = (current.MultiplyPoint3x4(platform->activeLocalPoint) - platform->lastMatrix.MultiplyPoint3x4(platform->activeLocalPoint)) / dt;
        platform->lastMatrix = current;
        // A new platform goes without a measurement once; from here on lastMatrix and the local
        // point belong to the same platform.
        platform->newPlatform = false;
    }

    bool CharacterMotor::CarriesPlatformVelocity() const
    {
        return platform->enabled && (platform->carryMode == PlatformCarryMode::AddOnLeave || platform->carryMode == PlatformCarryMode::KeepWhileAirborne);
    }

    void CharacterMotor::Tell(const char* message, TE::SendMessageOptions options) { SendMessage(String::NewFromUTF8(message), options); }

    bool CharacterMotor::IsSliding() { return grounded && sliding->enabled && SlopeTooSteep(); }

    // Compares cosines, so a smaller y is steeper. With a limit of 45 degrees (0.707), a 30 degree
    // slope (0.866) is walkable and a 60 degree one (0.5) is not; a slope exactly at the limit
    // counts as too steep.
    bool CharacterMotor::SlopeTooSteep() { return groundNormal.y <= std::cos(controller->get_slopeLimit() * kDegreesToRadians); }

    bool CharacterMotor::PlatformFollows()
    {
        return platform->enabled && (grounded || platform->carryMode == PlatformCarryMode::FollowWhileAirborne) && platform->activePlatform;
    }

    // Solves v * v = 2 * gravity * height: height 1 under gravity 10 needs about 4.47. A negative
    // product would give NaN.
    float CharacterMotor::JumpSpeedForHeight(float height) const { return std::sqrt(2 * height * movement->gravity); }

    // Treats the speed limits as an ellipse. With forward 10 and sideways 5, k is 2: straight
    // ahead gives 10, straight sideways 5, and the diagonal (1, 0, 1) about 6.3. The sideways
    // speed and the forward or backward speed in use must be nonzero, as both end up as divisors.
    float CharacterMotor::SpeedInDirection(TE::Vector3 d) const
    {
        if (d == TE::Vector3::get_zero())
            return 0;
        const float k = (d.z > 0 ? movement->maximumForwardSpeed : movement->maximumBackwardsSpeed) / movement->maximumSidewaysSpeed;
        const TE::Vector3 t = TE::Vector3(d.x, 0, d.z / k).get_normalized();
        return TE::Vector3(t.x, 0, t.z * k).get_magnitude() * movement->maximumSidewaysSpeed;
    }

    // Tilts a horizontal velocity into the ground plane, keeping its heading and length: speed 5
    // stays 5 measured along the slope. A flat normal returns the input unchanged.
    TE::Vector3 CharacterMotor::AlongGround(TE::Vector3 horizontal, TE::Vector3 normal)
    {
        const TE::Vector3 side = TE::Vector3::Cross(TE::Vector3::get_up(), horizontal);
        return TE::Vector3::Cross(side, normal).get_normalized() * horizontal.get_magnitude();
    }

    void CharacterMotor::ForceVelocity(TE::Vector3 velocity)
    {
        // The next step then takes the airborne path, which reads the vertical speed from
        // movement->velocity; the grounded path would cap an upward one at zero.
        grounded = false;
        movement->velocity = velocity;
        movement->frameVelocity = TE::Vector3::get_zero();
        Tell(GameTexts::kMotorExternalVelocityMessage, TE::SendMessageOptions::RequireReceiver);
    }

    TE::Vector3 CharacterMotor::DesiredHorizontalVelocity()
    {
        // The speed limits belong to the character's own axes, so the input is taken into local
        // space and the result back to world space.
        const TE::Vector3 local = motorTransform->InverseTransformDirection(inputMoveDirection);
        float speed = SpeedInDirection(local);
        // The slope is that of the last velocity, not of the ground normal. Climbing at 30 degrees
        // gives a factor of about 0.67 on the default curve, descending gives 1. The clamp keeps
        // rounding from pushing asin out of its domain.
        if (grounded)
        {
            // A zero velocity normalises to zero: the flat ground's factor.
            const float slope = std::asin(std::clamp(movement->velocity.get_normalized().y, -1.0f, 1.0f)) * kRadiansToDegrees;
            speed *= movement->slopeSpeedMultiplier->Evaluate(slope);
        }
        return motorTransform->TransformDirection(local * speed);
    }

    TE::Vector3 CharacterMotor::SteerVelocity(TE::Vector3 v)
    {
        if (!canControl)
            inputMoveDirection = TE::Vector3::get_zero();
        TE::Vector3 desired;
        if (grounded && SlopeTooSteep())
        {
            // The horizontal part of a slope's normal points downhill.
            const TE::Vector3 down = TE::Vector3(groundNormal.x, 0, groundNormal.z).get_normalized();
            // Input is split into a part along the slide and a part across it, each with its own
            // control factor. With speedControl 0.4 and slidingSpeed 15, full input uphill slows
            // the slide to (1 - 0.4) * 15 = 9.
            const TE::Vector3 along = TE::Vector3::Project(inputMoveDirection, down);
            desired = (down + along * sliding->speedControl + (inputMoveDirection - along) * sliding->sidewaysControl) * sliding->slidingSpeed;
        }
        else
            desired = DesiredHorizontalVelocity();
        // In this mode the platform velocity kept at take-off is part of the target; without it,
        // air steering would brake the character back to its own speed.
        if (platform->enabled && platform->carryMode == PlatformCarryMode::KeepWhileAirborne)
        {
            desired = desired + movement->frameVelocity;
            desired.y = 0;
        }
        // In the air the vertical part is zeroed so that falling does not use up the acceleration
        // limit; ApplyVerticalMotion restores it from movement->velocity.
        if (grounded)
            desired = AlongGround(desired, groundNormal);
        else
            v.y = 0;
        // The limit applies to the whole change in one step: an acceleration of 30 over 0.02
        // seconds allows 0.6.
        const float maximum = (grounded ? movement->maximumGroundAcceleration : movement->maximumAirAcceleration) * TE::Time::get_deltaTime();
        TE::Vector3 change = desired - v;
        if (change.get_sqrMagnitude() > maximum * maximum)
            change = change.get_normalized() * maximum;
        // Airborne without control, the horizontal momentum is left as it was.
        if (grounded || canControl)
            v = v + change;
        // Climbing is left to the controller's own slope handling; an upward velocity here could
        // lift the character off the ground. The downward part stays for going downhill.
        if (grounded)
            v.y = std::min(v.y, 0.0f);
        return v;
    }

    TE::Vector3 CharacterMotor::ApplyVerticalMotion(TE::Vector3 v)
    {
        const float now = TE::Time::get_time();
        const float dt = TE::Time::get_deltaTime();
        if (!inputJump || !canControl)
        {
            jumping->holdingJumpButton = false;
            jumping->lastButtonDownTime = kNoPress;
        }
        // The time is taken once per press and not refreshed while the button is held, so holding
        // it through a long flight does not cause another jump on landing.
        if (inputJump && jumping->lastButtonDownTime < 0 && canControl)
            jumping->lastButtonDownTime = now;
        if (grounded)
            v.y = std::min(0.0f, v.y) - movement->gravity * dt;
        else
        {
            v.y = movement->velocity.y - movement->gravity * dt;
            // While the button is held, this cancels gravity along the jump direction for
            // extraHeight / jump speed seconds. With an upward speed of 4.47 and an extra height
            // of 2, that is about 0.45 seconds at constant speed, which adds the 2 units.
            if (jumping->jumping && jumping->holdingJumpButton && now < jumping->lastStartTime + jumping->extraHeight / JumpSpeedForHeight(jumping->baseHeight))
                v = v + jumping->jumpDirection * movement->gravity * dt;
            v.y = std::max(v.y, -movement->maximumFallSpeed);
        }
        if (!grounded)
            return v;
        if (jumping->enabled && canControl && now - jumping->lastButtonDownTime < kJumpPressLead)
        {
            // Cleared before the move, so StepMotor does not push the character back down in the
            // step where it jumps.
            grounded = false;
            jumping->jumping = true;
            jumping->lastStartTime = now;
            jumping->lastButtonDownTime = kNoPress;
            jumping->holdingJumpButton = true;
            // An amount of 0 jumps straight up, 1 along the ground normal.
            jumping->jumpDirection = TE::Vector3::Slerp(TE::Vector3::get_up(), groundNormal, SlopeTooSteep() ? jumping->steepPerpendicularAmount : jumping->perpendicularAmount);
            // Drops the gravity added above, so the jump starts with the full speed for
            // baseHeight.
            v.y = 0;
            v = v + jumping->jumpDirection * JumpSpeedForHeight(jumping->baseHeight);
            if (CarriesPlatformVelocity())
            {
                movement->frameVelocity = platform->platformVelocity;
                v = v + platform->platformVelocity;
            }
            Tell(GameTexts::kMotorJumpMessage, TE::SendMessageOptions::DontRequireReceiver);
        }
        else
            jumping->holdingJumpButton = false;
        return v;
    }

    // Runs one whole step. Velocity and grounded must be settled before the main move, ground
    // contact is judged after it, and the platform anchor comes last because it depends on both
    // the final position and the new grounded state.
    void CharacterMotor::StepMotor()
    {
        const float dt = TE::Time::get_deltaTime();
        // Paused: no time to move in, and a velocity of 0 / 0 otherwise.
        if (dt <= 0 || !controller)
            return;
        TE::Vector3 v = movement->velocity;
        v = SteerVelocity(v);
        v = ApplyVerticalMotion(v);
        if (PlatformFollows())
        {
            // How far the anchor point has travelled with the platform since the end of the last
            // step.
            const TE::Vector3 carried = platform->activePlatform->TransformPoint(platform->activeLocalPoint) - platform->activeGlobalPoint;
            if (!IsZero(carried))
                controller->Move(carried);
            // The rotation the platform has made since the anchor was stored. Just its yaw is
            // applied, so a tilting platform does not tip the character over.
            const TE::Quaternion turn = platform->activePlatform->get_rotation() * platform->activeLocalRotation * TE::Quaternion::Inverse(platform->activeGlobalRotation);
            const float yaw = turn.get_eulerAngles().y;
            if (yaw != 0)
                motorTransform->Rotate(0, yaw, 0);
        }
        // Read after the platform's carry, so the velocity measured below leaves that motion out.
        const TE::Vector3 lastPosition = motorTransform->get_position();
        TE::Vector3 offset = v * dt;
        // Pushing down at least as far as the horizontal travel keeps contact on descents of up to
        // 45 degrees: a step of 0.5 forward is pushed down 0.5, or by the step offset if that is
        // larger.
        const float push = std::max(controller->get_stepOffset(), TE::Vector3(offset.x, 0, offset.z).get_magnitude());
        if (grounded)
            offset = offset - TE::Vector3(0, push, 0);
        // Both must be empty before Move, because OnControllerColliderHit fills them during the
        // call and what remains empty means no ground was found.
        platform->hitPlatform = Ref<TE::Transform>();
        groundNormal = TE::Vector3::get_zero();
        movement->collisionFlags = int32_t(controller->Move(offset));
        movement->lastHitPoint = movement->hitPoint;
        lastGroundNormal = groundNormal;
        // Starting lastMatrix at the new platform's present pose keeps the old platform's matrix
        // out of the next velocity measurement.
        if (platform->enabled && platform->hitPlatform && platform->activePlatform.GetObject() != platform->hitPlatform.GetObject())
        {
            platform->activePlatform = platform->hitPlatform;
            platform->lastMatrix = platform->hitPlatform->get_localToWorldMatrix();
            platform->newPlatform = true;
        }

        // Obstacles can slow the horizontal velocity, never turn or raise it.
        const TE::Vector3 old(v.x, 0, v.z);
        TE::Vector3 velocity = (motorTransform->get_position() - lastPosition) / dt;
        const TE::Vector3 moved(velocity.x, 0, velocity.z);
        // The branch avoids dividing by zero when no horizontal motion was asked for. Otherwise
        // the asked velocity is scaled by how much of it was achieved: asked (4, 0, 0) and moved
        // (3, 0, 1) gives 12 / 16 = 0.75, so (3, 0, 0).
        if (IsZero(old))
            velocity = TE::Vector3(0, velocity.y, 0);
        else
            velocity = old * TE::Mathf::Clamp01(TE::Vector3::Dot(moved, old) / old.get_sqrMagnitude()) + TE::Vector3(0, velocity.y, 0);
        // The move ended lower than asked. If it did not go down, something cut the rise short and
        // the held jump ends; if it did, as the ground push causes, the asked speed is kept so the
        // push does not build up as falling speed.
        if (velocity.y < v.y - kRiseTolerance)
        {
            if (velocity.y >= 0)
                jumping->holdingJumpButton = false;
            else
                velocity.y = v.y;
        }
        movement->velocity = velocity;

        if (grounded && groundNormal.y <= kGroundNormalY)
        {
            grounded = false;
            if (CarriesPlatformVelocity())
            {
                movement->frameVelocity = platform->platformVelocity;
                movement->velocity = movement->velocity + platform->platformVelocity;
            }
            Tell(GameTexts::kMotorFallMessage, TE::SendMessageOptions::DontRequireReceiver);
            // Nothing stopped the downward push, so it is taken back and the fall starts from the
            // height the character walked off at.
            motorTransform->set_position(motorTransform->get_position() + TE::Vector3(0, push, 0));
        }
        else if (!grounded && groundNormal.y > kGroundNormalY)
        {
            grounded = true;
            jumping->jumping = false;
            StartCoroutine(PlatformLeaveRoutine());
            Tell(GameTexts::kMotorLandMessage, TE::SendMessageOptions::DontRequireReceiver);
        }

        if (PlatformFollows())
        {
            // The anchor is the centre of the capsule's lower sphere: with centre 0, height 2 and
            // radius 0.5 it lies 0.5 below the position.
            platform->activeGlobalPoint =
                motorTransform->get_position() + TE::Vector3(0, controller->get_center().y - controller->get_height() * 0.5f + controller->get_radius(), 0);
            // Stored in both spaces: the local point moves with the platform, and the next step
            // compares it with the global one to find the carry.
            platform->activeLocalPoint = platform->activePlatform->InverseTransformPoint(platform->activeGlobalPoint);
            platform->activeGlobalRotation = motorTransform->get_rotation();
            platform->activeLocalRotation = TE::Quaternion::Inverse(platform->activePlatform->get_rotation()) * platform->activeGlobalRotation;
        }
    }

    // Called for the hits of a move. Of the surfaces touched while moving down, the one facing
    // most upward wins, as groundNormal starts each main move at zero and is replaced by a larger
    // y.
    void CharacterMotor::OnControllerColliderHit(const Ref<TE::ControllerColliderHit>& hit)
    {
        const TE::Vector3 normal = hit->get_normal();
        if (!(normal.y > 0 && normal.y > groundNormal.y && hit->get_moveDirection().y < 0))
            return;
        // A hit point that barely moved keeps the last ground normal.
        if ((hit->get_point() - movement->lastHitPoint).get_sqrMagnitude() > kHitPointMovedSquared || lastGroundNormal == TE::Vector3::get_zero())
            groundNormal = normal;
        else
            groundNormal = lastGroundNormal;
        platform->hitPlatform = hit->get_collider()->get_transform();
        movement->hitPoint = hit->get_point();
        // On the ground the platform moves the character directly, so the velocity kept from
        // take-off must not be added as well.
        movement->frameVelocity = TE::Vector3::get_zero();
    }

    // Started on landing, it takes the platform's velocity out of the character's, which from then
    // on is relative to the platform.
    Ref<IEnumerator> CharacterMotor::PlatformLeaveRoutine()
    {
        if (!CarriesPlatformVelocity())
            co_return;
        // platformVelocity is not measured while newPlatform is set and may still describe the
        // last platform, so the subtraction is put off.
        if (platform->newPlatform)
        {
            const Ref<TE::Transform> landedOn = platform->activePlatform;
            co_yield New<TE::WaitForFixedUpdate>();
            co_yield New<TE::WaitForFixedUpdate>();
            if (grounded && landedOn.GetObject() == platform->activePlatform.GetObject())
                co_yield nullptr;
        }
        // Landing at 5 on a platform moving at 3 the same way leaves 2, and the carry in StepMotor
        // supplies the other 3.
        movement->velocity = movement->velocity - platform->platformVelocity;
    }
}
