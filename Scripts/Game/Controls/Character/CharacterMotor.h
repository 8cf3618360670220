#pragma once
// "TarvoGame.CharacterMotor": moves a character through the character
// controller on its object: a requested move direction and a held jump
// become a velocity within ground and air acceleration limits, with
// gravity, jumps whose height grows while the button is held, sliding down
// slopes too steep to stand on, and riding moving platforms. It steps in
// the fixed update (or in the frame update), and tells its object when it
// falls, lands or jumps, and when a velocity is forced on it. A step with
// no time passing (the game paused) moves nothing.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Controls/Character/MotorSettings.h"

namespace TarvoGame
{
    class CharacterMotor : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CharacterMotor, TarvoEngine::MonoBehaviour, "CharacterMotor", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Awake();
        void Update();
        void FixedUpdate();
        void OnControllerColliderHit(const Ref<TarvoEngine::ControllerColliderHit>& hit);

        bool IsJumping() const { return jumping->jumping; }
        bool IsSliding();
        bool IsTouchingCeiling() const { return (movement->collisionFlags & int32_t(TarvoEngine::CollisionFlags::Above)) != 0; }
        bool IsGrounded() const { return grounded; }
        bool SlopeTooSteep();
        TarvoEngine::Vector3 Direction() const { return inputMoveDirection; }
        void SetControllable(bool controllable) { canControl = controllable; }
        // The largest speed in a local direction: an ellipse through the
        // forward, sideways and backwards speeds; 0 for no direction.
        float SpeedInDirection(TarvoEngine::Vector3 direction) const;
        void ForceVelocity(TarvoEngine::Vector3 velocity);

        void StepMotor();
        TarvoEngine::Vector3 SteerVelocity(TarvoEngine::Vector3 velocity);
        TarvoEngine::Vector3 ApplyVerticalMotion(TarvoEngine::Vector3 velocity);
        TarvoEngine::Vector3 DesiredHorizontalVelocity();
        static TarvoEngine::Vector3 AlongGround(TarvoEngine::Vector3 horizontal, TarvoEngine::Vector3 normal);
        bool PlatformFollows();
        float JumpSpeedForHeight(float height) const;
        Ref<IEnumerator> PlatformLeaveRoutine();

        bool canControl = true;
        bool useFixedUpdate = true;
        TarvoEngine::Vector3 inputMoveDirection;
        bool inputJump = false;
        Ref<MotorMovementSettings> movement;
        Ref<MotorJumpSettings> jumping;
        Ref<MotorPlatformSettings> platform;
        Ref<MotorSlideSettings> sliding;
        bool grounded = true;
        TarvoEngine::Vector3 groundNormal;
        TarvoEngine::Vector3 lastGroundNormal;
        Ref<TarvoEngine::Transform> motorTransform;
        Ref<TarvoEngine::CharacterController> controller;

    private:
        // Carry modes 1 and 2 hand the platform's velocity over on leaving.
        bool CarriesPlatformVelocity() const;
        void Tell(const char* message, TarvoEngine::SendMessageOptions options);
        void UpdatePlatformVelocity();
    };
}
