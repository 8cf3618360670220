/*
 * Makes the character control classes known to the script runtime's reflection: their fields, enum
 * values, attributes and the methods that are looked up by name. One public function is the entry
 * point. It registers the motor's settings types, then the motor, then the two input controllers
 * that require it and two small components, and last the third person walker and camera. Two flag
 * sets shared by all of them decide for each field whether it is a public setting or private state
 * that is not serialized. Nothing is created or run here; the calls only describe types.
 */
#include "Scripts/Game/Controls/Character/CharacterRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/Game/Controls/Character/CharacterMotor.h"
#include "Scripts/Game/Controls/Character/MotorInputControllers.h"
#include "Scripts/Game/Controls/Character/TextSelectionBar.h"
#include "Scripts/Game/Controls/Character/ThirdPersonFollowCamera.h"
#include "Scripts/Game/Controls/Character/ThirdPersonWalker.h"
#include "Scripts/Game/Controls/Character/YawSpinner.h"

namespace TarvoGame
{
    namespace
    {
        // Despite their names, both flag sets are used for every class in this file, including the
        // walker and the camera, so changing one changes what is serialized for all of them. The
        // flags are also independent of C++ access: CharacterMotor declares grounded and inputJump
        // public, yet they are registered as private state.
        constexpr uint32_t kMotorSetting = kFieldPublic;
        constexpr uint32_t kMotorState = kFieldPrivate | kFieldNotSerialized;
        namespace TE = TarvoEngine;

        void RegisterMotorSettings(ScriptRegistration& r, const char* ns)
        {
            // Each name is paired with the C++ enumerator itself, so no number is repeated that
            // could drift apart from the enum. A mode added to the enum needs its own entry here
            // before reflection can name it.
            r.Class<PlatformCarryMode>(ns, "PlatformCarryMode")
                .Value("None", PlatformCarryMode::None)
                .Value("AddOnLeave", PlatformCarryMode::AddOnLeave)
                .Value("KeepWhileAirborne", PlatformCarryMode::KeepWhileAirborne)
                .Value("FollowWhileAirborne", PlatformCarryMode::FollowWhileAirborne);
            // Being serializable lets this object be stored as part of the motor that holds it in
            // its movement field, with the kMotorState entries left out. A field entry is given
            // only the class, the member and the flags, so the registered name can come only from
            // the member's identifier. Renaming a member in C++ therefore renames the script field
            // too, and data stored under the old name no longer matches it.
            r.Class<MotorMovementSettings>(ns, "MotorMovementSettings")
                .Serializable()
                .TARVO_FIELD(MotorMovementSettings, maximumForwardSpeed, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, maximumSidewaysSpeed, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, maximumBackwardsSpeed, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, slopeSpeedMultiplier, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, maximumGroundAcceleration, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, maximumAirAcceleration, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, gravity, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, maximumFallSpeed, kMotorSetting)
                .TARVO_FIELD(MotorMovementSettings, collisionFlags, kMotorState)
                .TARVO_FIELD(MotorMovementSettings, velocity, kMotorState)
                .TARVO_FIELD(MotorMovementSettings, frameVelocity, kMotorState)
                .TARVO_FIELD(MotorMovementSettings, hitPoint, kMotorState)
                .TARVO_FIELD(MotorMovementSettings, lastHitPoint, kMotorState);
            // The heights and the two perpendicular amounts tune every jump, while the rest
            // describes the jump in progress. Start and button times mean something only against
            // the clock of the current run; a stored button time could otherwise pass for a recent
            // press, which the motor honours for 0.2 s before landing.
            r.Class<MotorJumpSettings>(ns, "MotorJumpSettings")
                .Serializable()
                .TARVO_FIELD(MotorJumpSettings, enabled, kMotorSetting)
                .TARVO_FIELD(MotorJumpSettings, baseHeight, kMotorSetting)
                .TARVO_FIELD(MotorJumpSettings, extraHeight, kMotorSetting)
                .TARVO_FIELD(MotorJumpSettings, perpendicularAmount, kMotorSetting)
                .TARVO_FIELD(MotorJumpSettings, steepPerpendicularAmount, kMotorSetting)
                .TARVO_FIELD(MotorJumpSettings, jumping, kMotorState)
                .TARVO_FIELD(MotorJumpSettings, holdingJumpButton, kMotorState)
                .TARVO_FIELD(MotorJumpSettings, lastStartTime, kMotorState)
                .TARVO_FIELD(MotorJumpSettings, lastButtonDownTime, kMotorState)
                .TARVO_FIELD(MotorJumpSettings, jumpDirection, kMotorState);
            // Only enabled and carryMode are choices made in advance. The other nine fields are a
            // snapshot of the current contact with a platform, such as its transform, the contact
            // point and the measured velocity, and refer to objects of the running scene. They are
            // kept out of stored data because they mean nothing once that contact is gone.
            r.Class<MotorPlatformSettings>(ns, "MotorPlatformSettings")
                .Serializable()
                .TARVO_FIELD(MotorPlatformSettings, enabled, kMotorSetting)
                .TARVO_FIELD(MotorPlatformSettings, carryMode, kMotorSetting)
                .TARVO_FIELD(MotorPlatformSettings, hitPlatform, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, activePlatform, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, activeLocalPoint, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, activeGlobalPoint, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, activeLocalRotation, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, activeGlobalRotation, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, lastMatrix, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, platformVelocity, kMotorState)
                .TARVO_FIELD(MotorPlatformSettings, newPlatform, kMotorState);
            // Unlike the other three settings classes, this one has no state entries. Whether the
            // motor is sliding is asked of the motor through IsSliding, so there is no flag here
            // to keep in step with it.
            r.Class<MotorSlideSettings>(ns, "MotorSlideSettings")
                .Serializable()
                .TARVO_FIELD(MotorSlideSettings, enabled, kMotorSetting)
                .TARVO_FIELD(MotorSlideSettings, slidingSpeed, kMotorSetting)
                .TARVO_FIELD(MotorSlideSettings, sidewaysControl, kMotorSetting)
                .TARVO_FIELD(MotorSlideSettings, speedControl, kMotorSetting);
        }
    }

    namespace
    {
        // Kept apart from the motor's registration because these classes do not build on it:
        // neither carries a required component attribute, and the walker has its own gravity, jump
        // height and collision flags. A change to the motor's settings does not reach them.
        void RegisterThirdPersonClasses(ScriptRegistration& r, const char* ns)
        {
            r.Class<WalkerState>(ns, "WalkerState")
                .Value("Idle", WalkerState::Idle)
                .Value("Walking", WalkerState::Walking)
                .Value("Trotting", WalkerState::Trotting)
                .Value("Running", WalkerState::Running)
                .Value("Jumping", WalkerState::Jumping);
            // jumpRepeatTime, jumpTimeout and groundedTimeout read like tuning values but are
            // registered as state. They are not stored with the object, so their values are set in
            // code, unlike trotAfterSeconds or jumpHeight beside them. DidJump gets an entry of
            // its own after MessageMethods, so a lookup by that name depends on this line and on
            // the C++ method keeping its name.
            r.Class<ThirdPersonWalker>(ns, "ThirdPersonWalker")
                .TARVO_FIELD(ThirdPersonWalker, idleAnimation, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, walkAnimation, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, runAnimation, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, jumpPoseAnimation, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, walkMaxAnimationSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, trotMaxAnimationSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, runMaxAnimationSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, jumpAnimationSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, landAnimationSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, animationComponent, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, characterState, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, walkSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, trotSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, runSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, inAirControlAcceleration, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, jumpHeight, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, gravity, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, speedSmoothing, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, rotateSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, trotAfterSeconds, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, canJump, kMotorSetting)
                .TARVO_FIELD(ThirdPersonWalker, jumpRepeatTime, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, jumpTimeout, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, groundedTimeout, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, lockCameraTimer, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, moveDirection, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, verticalSpeed, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, moveSpeed, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, collisionFlags, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, jumping, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, jumpingReachedApex, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, movingBack, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, isMoving, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, walkTimeStart, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, lastJumpButtonTime, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, lastJumpTime, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, lastJumpStartHeight, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, inAirVelocity, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, lastGroundedTime, kMotorState)
                .TARVO_FIELD(ThirdPersonWalker, isControllable, kMotorState)
                .MessageMethods()
                .TARVO_METHOD(ThirdPersonWalker, DidJump);
            // The camera's transform is a setting that can be assigned in advance, while target
            // and controller are state and have to be filled at run time. heightVelocity and
            // angleVelocity are state as well: they belong to a smoothing under way, and a stored
            // value would start the camera already in motion.
            r.Class<ThirdPersonFollowCamera>(ns, "ThirdPersonFollowCamera")
                .TARVO_FIELD(ThirdPersonFollowCamera, cameraTransform, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, target, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, distance, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, height, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, angularSmoothLag, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, angularMaxSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, heightSmoothLag, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, snapLag, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, snapMaxSpeed, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, clampHeadPositionScreenSpace, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, lockCameraTimeout, kMotorSetting)
                .TARVO_FIELD(ThirdPersonFollowCamera, headOffset, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, centerOffset, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, heightVelocity, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, angleVelocity, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, snap, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, controller, kMotorState)
                .TARVO_FIELD(ThirdPersonFollowCamera, targetHeight, kMotorState)
                .MessageMethods();
        }
    }

    void RegisterCharacterControlClasses(ScriptRegistration& r, const char* ns)
    {
        // The settings types go first, so they are already described when the motor's entry below
        // names fields that hold them.
        RegisterMotorSettings(r, ns);
        // The motor moves its object through a CharacterController, hence the required component.
        // movement, jumping, platform and sliding are registered as public settings because the
        // tuning values inside them are stored only if the field holding them is.
        // inputMoveDirection and inputJump are state: they are written anew by whatever drives the
        // motor, and a stored jump press would make a character jump on its own.
        // PlatformLeaveRoutine has its own entry, so it can be found by name like the message
        // methods.
        r.Class<CharacterMotor>(ns, "CharacterMotor")
            .Attributes(TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<TE::CharacterController>()),
                TE::AttributeArguments<TE::ComponentMenuAttribute>("Character/Character Motor"))
            .TARVO_FIELD(CharacterMotor, canControl, kMotorSetting)
            .TARVO_FIELD(CharacterMotor, useFixedUpdate, kMotorSetting)
            .TARVO_FIELD(CharacterMotor, inputMoveDirection, kMotorState)
            .TARVO_FIELD(CharacterMotor, inputJump, kMotorState)
            .TARVO_FIELD(CharacterMotor, movement, kMotorSetting)
            .TARVO_FIELD(CharacterMotor, jumping, kMotorSetting)
            .TARVO_FIELD(CharacterMotor, platform, kMotorSetting)
            .TARVO_FIELD(CharacterMotor, sliding, kMotorSetting)
            .TARVO_FIELD(CharacterMotor, grounded, kMotorState)
            .TARVO_FIELD(CharacterMotor, groundNormal, kMotorState)
            .TARVO_FIELD(CharacterMotor, lastGroundNormal, kMotorState)
            .TARVO_FIELD(CharacterMotor, motorTransform, kMotorState)
            .TARVO_FIELD(CharacterMotor, controller, kMotorState)
            .MessageMethods()
            .TARVO_METHOD(CharacterMotor, PlatformLeaveRoutine);
        // Requiring the motor brings in the motor's own requirement, so an object with this
        // component needs a CharacterController too. The motor reference is state and not stored,
        // which means it has to be obtained again in each run.
        r.Class<FPSInputController>(ns, "FPSInputController")
            .Attributes(TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<CharacterMotor>()),
                TE::AttributeArguments<TE::ComponentMenuAttribute>("Character/FPS Input Controller"))
            .TARVO_FIELD(FPSInputController, motor, kMotorState)
            .MessageMethods();
        // Has the same requirement and the same unstored motor reference as the controller above,
        // plus two stored settings for turning. It has no fields about moving platforms; those
        // belong to the motor's MotorPlatformSettings.
        r.Class<PlatformInputController>(ns, "PlatformInputController")
            .Attributes(TE::AttributeArguments<TE::RequiredComponentsAttribute>(TypeOf<CharacterMotor>()),
                TE::AttributeArguments<TE::ComponentMenuAttribute>("Character/Platform Input Controller"))
            .TARVO_FIELD(PlatformInputController, autoRotate, kMotorSetting)
            .TARVO_FIELD(PlatformInputController, maximumRotationSpeed, kMotorSetting)
            .TARVO_FIELD(PlatformInputController, motor, kMotorState)
            .MessageMethods();
        // Both fields are stored settings, and no component is required, so it can be put on an
        // object without a motor or controller.
        r.Class<YawSpinner>(ns, "YawSpinner")
            .TARVO_FIELD(YawSpinner, firstSetting, kMotorSetting)
            .TARVO_FIELD(YawSpinner, turnPerFrame, kMotorSetting)
            .MessageMethods();
        // The selected index is stored along with the texts, so the two are saved together.
        // Nothing in this entry ties the index to the number of texts.
        r.Class<TextSelectionBar>(ns, "TextSelectionBar")
            .TARVO_FIELD(TextSelectionBar, selectedIndex, kMotorSetting)
            .TARVO_FIELD(TextSelectionBar, texts, kMotorSetting)
            .MessageMethods();
        RegisterThirdPersonClasses(r, ns);
    }
}
