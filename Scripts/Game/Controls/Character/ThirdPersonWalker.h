#pragma once
// "TarvoGame.ThirdPersonWalker": moves an animated character with a
// CharacterController from the input axes relative to the main camera (walk,
// trot after a while, run with a shift key, jump with a gravity of its own)
// and cross-fades its idle, walk, run and jump-pose clips.
#include "Scripts/Engine/Animation/AnimationClip.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    enum class WalkerState : int32_t
    {
        Idle = 0,
        Walking = 1,
        Trotting = 2,
        Running = 3,
        Jumping = 4
    };

    class ThirdPersonWalker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ThirdPersonWalker, TarvoEngine::MonoBehaviour, "ThirdPersonWalker", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();
        void Reset();

        float GetSpeed() const { return moveSpeed; }
        bool IsJumping() const { return jumping; }
        // The controller's last move touched the ground ("below").
        bool IsGrounded() const { return (collisionFlags & 4) != 0; }
        TarvoEngine::Vector3 GetDirection() const { return moveDirection; }
        bool IsMovingBackwards() const { return movingBack; }
        float GetLockCameraTimer() const { return lockCameraTimer; }
        // |raw vertical| + |raw horizontal| above a half.
        bool IsMoving() const;
        bool HasJumpReachedApex() const { return jumpingReachedApex; }
        bool IsGroundedWithTimeout() const;
        // The jump's start; nothing calls it directly: the jump message the
        // walker sends itself names it.
        void DidJump();

        Ref<TarvoEngine::AnimationClip> idleAnimation;
        Ref<TarvoEngine::AnimationClip> walkAnimation;
        Ref<TarvoEngine::AnimationClip> runAnimation;
        Ref<TarvoEngine::AnimationClip> jumpPoseAnimation;
        float walkMaxAnimationSpeed = 0.75f;
        float trotMaxAnimationSpeed = 1.0f;
        float runMaxAnimationSpeed = 1.0f;
        float jumpAnimationSpeed = 1.15f;
        float landAnimationSpeed = 1.0f;
        Ref<TarvoEngine::Animation> animationComponent;
        WalkerState characterState = WalkerState::Idle;
        float walkSpeed = 2.0f;
        float trotSpeed = 4.0f;
        float runSpeed = 6.0f;
        float inAirControlAcceleration = 3.0f;
        float jumpHeight = 0.5f;
        float gravity = 20.0f;
        float speedSmoothing = 10.0f;
        // Degrees a second.
        float rotateSpeed = 500.0f;
        float trotAfterSeconds = 3.0f;
        bool canJump = true;
        float jumpRepeatTime = 0.05f;
        float jumpTimeout = 0.15f;
        float groundedTimeout = 0.25f;
        float lockCameraTimer = 0.0f;
        TarvoEngine::Vector3 moveDirection;
        float verticalSpeed = 0.0f;
        float moveSpeed = 0.0f;
        int32_t collisionFlags = 0;
        bool jumping = false;
        bool jumpingReachedApex = false;
        bool movingBack = false;
        bool isMoving = false;
        float walkTimeStart = 0.0f;
        float lastJumpButtonTime = -10.0f;
        float lastJumpTime = -1.0f;
        float lastJumpStartHeight = 0.0f;
        TarvoEngine::Vector3 inAirVelocity;
        float lastGroundedTime = 0.0f;
        bool isControllable = true;

    private:
        void UpdateSmoothedMovementDirection();
        void ApplyGravity();
        void ApplyJumping();
        void Animate(const TarvoEngine::Vector3& movement);
    };
}
