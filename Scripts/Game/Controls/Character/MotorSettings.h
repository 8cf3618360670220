#pragma once
// The character motor's setting groups: movement (speeds, accelerations,
// gravity and what the last move left), jumping, moving platforms and
// sliding down slopes too steep to stand on.
#include <cmath>
#include <cstdint>
#include <limits>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // How a moving platform's motion carries over to a character leaving it.
    enum class PlatformCarryMode : int32_t
    {
        None = 0,
        // Its velocity is added once when the character leaves it.
        AddOnLeave = 1,
        // As 1, and the velocity then taken over stays in every later
        // desired velocity while airborne.
        KeepWhileAirborne = 2,
        // The character keeps following the platform while airborne.
        FollowWhileAirborne = 3
    };

    class MotorMovementSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(MotorMovementSettings, ScriptObject, "MotorMovementSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();

        float maximumForwardSpeed = 10.0f;
        float maximumSidewaysSpeed = 10.0f;
        float maximumBackwardsSpeed = 10.0f;
        // Over the slope angle in degrees.
        Ref<TarvoEngine::AnimationCurve> slopeSpeedMultiplier;
        float maximumGroundAcceleration = 30.0f;
        float maximumAirAcceleration = 20.0f;
        float gravity = 10.0f;
        float maximumFallSpeed = 20.0f;
        int32_t collisionFlags = 0;
        TarvoEngine::Vector3 velocity;
        TarvoEngine::Vector3 frameVelocity;
        TarvoEngine::Vector3 hitPoint;
        TarvoEngine::Vector3 lastHitPoint = TarvoEngine::Vector3(std::numeric_limits<float>::infinity(), 0, 0);
    };

    class MotorJumpSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(MotorJumpSettings, ScriptObject, "MotorJumpSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() {}

        bool enabled = true;
        float baseHeight = 1.0f;
        // Reached by holding the button.
        float extraHeight = 4.1f;
        float perpendicularAmount = 0.0f;
        float steepPerpendicularAmount = 0.5f;
        bool jumping = false;
        bool holdingJumpButton = false;
        float lastStartTime = 0.0f;
        // -100: none.
        float lastButtonDownTime = -100.0f;
        TarvoEngine::Vector3 jumpDirection = TarvoEngine::Vector3(0, 1, 0);
    };

    class MotorPlatformSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(MotorPlatformSettings, ScriptObject, "MotorPlatformSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() {}

        bool enabled = true;
        PlatformCarryMode carryMode = PlatformCarryMode::KeepWhileAirborne;
        Ref<TarvoEngine::Transform> hitPlatform;
        Ref<TarvoEngine::Transform> activePlatform;
        TarvoEngine::Vector3 activeLocalPoint;
        TarvoEngine::Vector3 activeGlobalPoint;
        TarvoEngine::Quaternion activeLocalRotation;
        TarvoEngine::Quaternion activeGlobalRotation;
        TarvoEngine::Matrix4x4 lastMatrix;
        TarvoEngine::Vector3 platformVelocity;
        bool newPlatform = false;
    };

    class MotorSlideSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(MotorSlideSettings, ScriptObject, "MotorSlideSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() {}

        bool enabled = true;
        float slidingSpeed = 15.0f;
        float sidewaysControl = 1.0f;
        float speedControl = 0.4f;
    };
}
