/*
 * Drives a character once per Update by turning the input axes into a heading and a speed, working
 * out a vertical speed, and handing the sum to the CharacterController as one move. The flags that
 * move returns are what IsGrounded reads, so the steps before it work with the ground contact of
 * the previous move and the steps after it with the new one. A jump starts through a message the
 * walker sends to itself, which sets characterState; Animate then chooses a clip from that state
 * and the controller's velocity.
 */
#include "Scripts/Game/Controls/Character/ThirdPersonWalker.h"

#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr float kWalkerDegreesToRadians = 0.017453292f;

        // Wraps a C string for the engine calls, which take script strings.
        Ref<String> WalkerText(const char* text) { return String::NewFromUTF8(text); }
        float WalkerAxis(const char* name) { return TE::Input::GetAxisRaw(WalkerText(name)); }

        void SendWalkerMessage(TE::Component& self, const char* name) { self.SendMessage(WalkerText(name), TE::SendMessageOptions::DontRequireReceiver); }

        // A cross-fade to the clip, at its speed and wrap mode when given.
        void WalkerCrossFade(TE::Animation& animation, const Ref<TE::AnimationClip>& clip, float speed, bool setSpeed, TE::WrapMode wrap, bool setWrap)
        {
            // The clip is dereferenced unchecked; Awake switches animation off when a needed clip
            // is missing.
            const Ref<String> name = clip->get_name();
            // A clip the component does not know has no state to adjust, so speed and wrap mode
            // are skipped.
            if (Ref<TE::AnimationState> state = animation.get_Item(name))
            {
                if (setSpeed)
                    state->set_speed(speed);
                if (setWrap)
                    state->set_wrapMode(wrap);
            }
            animation.CrossFade(name);
        }
    }

    bool ThirdPersonWalker::IsMoving() const
    {
        // Reads the axes afresh and is stricter than the isMoving field: 0.3 on one axis sets the
        // field but leaves this false.
        return std::fabs(WalkerAxis(GameTexts::kVerticalAxisName)) + std::fabs(WalkerAxis(GameTexts::kHorizontalAxisName)) > 0.5f;
    }

    // Stays true for groundedTimeout seconds after the last grounded Update, bridging short gaps
    // in ground contact.
    bool ThirdPersonWalker::IsGroundedWithTimeout() const { return lastGroundedTime + groundedTimeout > TE::Time::get_time(); }

    void ThirdPersonWalker::Reset() { get_gameObject()->set_tag(WalkerText(GameTexts::kWalkerTag)); }

    void ThirdPersonWalker::DidJump()
    {
        jumping = true;
        jumpingReachedApex = false;
        lastJumpTime = TE::Time::get_time();
        lastJumpStartHeight = get_transform()->get_position().y;
        // Spends the button press, so that the same press cannot start a second jump inside the
        // jumpTimeout window.
        lastJumpButtonTime = -10.0f;
        characterState = WalkerState::Jumping;
    }

    void ThirdPersonWalker::Awake()
    {
        // Gives Update a heading to turn towards before any input has arrived.
        moveDirection = get_transform()->get_forward();
        animationComponent = GetComponent<TE::Animation>();
        if (animationComponent == nullptr)
            TE::Debug::Log(WalkerText(GameTexts::kWalkerNoAnimationLog));
        const struct
        {
            const Ref<TE::AnimationClip>& clip;
            const char* name;
            bool needed;
        } clips[] = { { idleAnimation, "idle", true }, { walkAnimation, "walk", true }, { runAnimation, "run", true },
            { jumpPoseAnimation, "jump pose", canJump } };
        // Does not stop at the first gap, so each missing clip gets its own log line. The jump
        // pose counts only if canJump is set at this moment.
        for (const auto& entry : clips)
            if (entry.needed && entry.clip == nullptr)
            {
                // Turns off animation alone: Animate returns early on null, while movement carries
                // on.
                animationComponent = nullptr;
                TE::Debug::Log(Strings::Format(WalkerText(GameTexts::kWalkerMissingClipLogFormat), WalkerText(entry.name)));
            }
    }

    // Turns input into moveDirection and moveSpeed on the ground. In the air both keep their last
    // values and input only adds to inAirVelocity.
    void ThirdPersonWalker::UpdateSmoothedMovementDirection()
    {
        const Ref<TE::Camera> camera = TE::Camera::get_main();
        TE::Vector3 forward = camera != nullptr ? camera->get_transform()->get_forward() : TE::Vector3(0, 0, 1);
        // Flattened and normalised again so that a tilted camera does not slow the walk. The right
        // vector is this one turned a quarter: (0, 0, 1) gives (1, 0, 0).
        forward.y = 0;
        forward = forward.get_normalized();
        const TE::Vector3 right(forward.z, 0, -forward.x);
        const float v = WalkerAxis(GameTexts::kVerticalAxisName);
        const float h = WalkerAxis(GameTexts::kHorizontalAxisName);
        movingBack = v < -0.2f;
        const bool wasMoving = isMoving;
        isMoving = std::fabs(h) > 0.1f || std::fabs(v) > 0.1f;
        const TE::Vector3 target = right * h + forward * v;
        const float now = TE::Time::get_time();
        const float delta = TE::Time::get_deltaTime();
        if (!IsGrounded())
        {
            if (jumping)
                lockCameraTimer = 0.0f;
            if (isMoving)
                inAirVelocity = inAirVelocity + target.get_normalized() * delta * inAirControlAcceleration;
            // Leaving here also keeps characterState at Jumping until the character is grounded
            // again.
            return;
        }
        lockCameraTimer = isMoving != wasMoving ? 0.0f : lockCameraTimer + delta;
        if (target != TE::Vector3::get_zero())
        {
            // Below 1.8 with the defaults the heading snaps to the input; above it the turn is
            // limited to 500 degrees a second, or 10 degrees in a 0.02 s frame.
            if (moveSpeed < walkSpeed * 0.9f)
                moveDirection = target.get_normalized();
            else
                moveDirection = TE::Vector3::RotateTowards(moveDirection, target, rotateSpeed * kWalkerDegreesToRadians * delta, 1000.0f).get_normalized();
        }
        characterState = WalkerState::Idle;
        // Full input on both axes has length 1.41, so the cap keeps diagonals from being faster.
        float targetSpeed = std::fmin(target.get_magnitude(), 1.0f);
        if (TE::Input::GetKey(TE::KeyCode::LeftShift) || TE::Input::GetKey(TE::KeyCode::RightShift))
        {
            targetSpeed *= runSpeed;
            characterState = WalkerState::Running;
        }
        else if (walkTimeStart < now - trotAfterSeconds)
        {
            targetSpeed *= trotSpeed;
            characterState = WalkerState::Trotting;
        }
        else
        {
            targetSpeed *= walkSpeed;
            characterState = WalkerState::Walking;
        }
        // Closes a share of the gap each frame: 10 * 0.02 s is a fifth of it.
        moveSpeed = TE::Mathf::Lerp(moveSpeed, targetSpeed, speedSmoothing * delta);
        // Restarting the clock below 0.6 means the trot begins only after more than
        // trotAfterSeconds of uninterrupted movement above that speed.
        if (moveSpeed < walkSpeed * 0.3f)
            walkTimeStart = now;
    }

    void ThirdPersonWalker::ApplyGravity()
    {
        // Tests the speed left by the previous frame; jumpingReachedApex limits the message to one
        // per jump.
        if (isControllable && jumping && !jumpingReachedApex && verticalSpeed <= 0.0f)
        {
            jumpingReachedApex = true;
            SendWalkerMessage(*this, GameTexts::kWalkerApexMessage);
        }
        verticalSpeed = IsGrounded() ? 0.0f : verticalSpeed - gravity * TE::Time::get_deltaTime();
    }

    void ThirdPersonWalker::ApplyJumping()
    {
        const float now = TE::Time::get_time();
        // A press is remembered for jumpTimeout: pressed in the air at 10.00 s, it still works on
        // the ground at 10.10 s but not at 10.15 s.
        if (lastJumpTime + jumpRepeatTime > now || !IsGrounded() || !canJump || now >= lastJumpButtonTime + jumpTimeout)
            return;
        // Launch speed for the wanted height: 2 * 0.5 * 20 is 20, whose root is about 4.47 units a
        // second.
        verticalSpeed = std::sqrt(2.0f * jumpHeight * gravity);
        SendWalkerMessage(*this, GameTexts::kWalkerJumpMessage);
    }

    void ThirdPersonWalker::Animate(const TE::Vector3& movement)
    {
        (void)movement;
        if (animationComponent == nullptr)
            return;
        TE::Animation& animation = *animationComponent;
        if (characterState == WalkerState::Jumping)
        {
            // After the apex the same pose clip runs backwards as the landing.
            const float speed = jumpingReachedApex ? -landAnimationSpeed : jumpAnimationSpeed;
            WalkerCrossFade(animation, jumpPoseAnimation, speed, true, TE::WrapMode::ClampForever, true);
            return;
        }
        const Ref<TE::CharacterController> controller = GetComponent<TE::CharacterController>();
        const float velocity = controller != nullptr ? controller->get_velocity().get_magnitude() : 0.0f;
        // Compares the squared speed, so anything slower than about 0.32 units a second shows the
        // idle clip.
        if (velocity * velocity < 0.1f)
            WalkerCrossFade(animation, idleAnimation, 0.0f, false, TE::WrapMode::Default, false);
        else if (characterState == WalkerState::Running)
            WalkerCrossFade(animation, runAnimation, TE::Mathf::Clamp(velocity, 0.0f, runMaxAnimationSpeed), true, TE::WrapMode::Default, false);
        else if (characterState == WalkerState::Trotting)
            WalkerCrossFade(animation, walkAnimation, TE::Mathf::Clamp(velocity, 0.0f, trotMaxAnimationSpeed), true, TE::WrapMode::Default, false);
        else if (characterState == WalkerState::Walking)
            WalkerCrossFade(animation, walkAnimation, TE::Mathf::Clamp(velocity, 0.0f, walkMaxAnimationSpeed), true, TE::WrapMode::Default, false);
    }

    void ThirdPersonWalker::Update()
    {
        // Clears the input before it is read below; gravity and the move still run without
        // control.
        if (!isControllable)
            TE::Input::ResetInputAxes();
        if (TE::Input::GetButtonDown(WalkerText(GameTexts::kJumpButtonName)))
            lastJumpButtonTime = TE::Time::get_time();
        UpdateSmoothedMovementDirection();
        // Must precede ApplyJumping: on the ground it zeroes verticalSpeed and would wipe out a
        // launch speed set earlier in the frame.
        ApplyGravity();
        ApplyJumping();
        const float delta = TE::Time::get_deltaTime();
        const TE::Vector3 movement = (moveDirection * moveSpeed + TE::Vector3(0, verticalSpeed, 0) + inAirVelocity) * delta;
        if (const Ref<TE::CharacterController> controller = GetComponent<TE::CharacterController>())
            collisionFlags = int32_t(controller->Move(movement));
        Animate(movement);
        const Ref<TE::Transform> self = get_transform();
        if (IsGrounded())
            self->set_rotation(TE::Quaternion::LookRotation(moveDirection));
        else
        {
            const TE::Vector3 flat(movement.x, 0, movement.z);
            // A nearly vertical fall has no usable heading, so the old rotation stays.
            if (flat.get_sqrMagnitude() > 0.001f)
                self->set_rotation(TE::Quaternion::LookRotation(flat));
        }
        if (IsGrounded())
        {
            lastGroundedTime = TE::Time::get_time();
            inAirVelocity = TE::Vector3::get_zero();
            // Walking off a ledge never sets jumping, so that landing sends no message.
            if (jumping)
            {
                jumping = false;
                SendWalkerMessage(*this, GameTexts::kWalkerLandMessage);
            }
        }
    }
}
