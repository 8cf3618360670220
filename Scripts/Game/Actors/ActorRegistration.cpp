#include "Scripts/Game/Actors/ActorRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/MovementMotorTester.h"
#include "Scripts/Game/Actors/MovementPreset.h"
#include "Scripts/Game/Actors/TileMovementPresets.h"
#include "Scripts/Game/Level/LevelNeighbours.h"

namespace TarvoGame
{
    namespace
    {
        constexpr uint32_t kSetting = kFieldPublic;
        constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;

        void RegisterMovement(ScriptRegistration& r, const char* ns)
        {
            r.Class<AnimatorParameterIds>(ns, "AnimatorParameterIds").Sealed().TARVO_METHOD(AnimatorParameterIds, Get);
            r.Class<MovementSettings>(ns, "MovementSettings")
                .Serializable()
                .TARVO_FIELD(MovementSettings, maxSpeed, kSetting)
                .TARVO_FIELD(MovementSettings, acceleration, kSetting)
                .TARVO_FIELD(MovementSettings, deceleration, kSetting)
                .TARVO_FIELD(MovementSettings, useAcceleration, kSetting)
                .TARVO_FIELD(MovementSettings, useDeceleration, kSetting)
                .TARVO_METHOD(MovementSettings, get_Default);
            r.Class<MovementMotor>(ns, "MovementMotor")
                .TARVO_FIELD(MovementMotor, is3D, kRunTime)
                .TARVO_FIELD(MovementMotor, body, kRunTime)
                .TARVO_FIELD(MovementMotor, body2D, kRunTime)
                .TARVO_FIELD(MovementMotor, direction, kRunTime)
                .TARVO_FIELD(MovementMotor, speed, kRunTime)
                .TARVO_FIELD(MovementMotor, maxSpeed, kSetting)
                .TARVO_FIELD(MovementMotor, acceleration, kSetting)
                .TARVO_FIELD(MovementMotor, deceleration, kSetting)
                .TARVO_FIELD(MovementMotor, useAcceleration, kSetting)
                .TARVO_FIELD(MovementMotor, useDeceleration, kSetting)
                .MessageMethods()
                .TARVO_METHOD(MovementMotor, Move)
                .TARVO_METHOD(MovementMotor, SetSpeed)
                .TARVO_METHOD(MovementMotor, SetMaxSpeed)
                .TARVO_METHOD(MovementMotor, get_Speed)
                .TARVO_METHOD(MovementMotor, get_Direction)
                .TARVO_METHOD(MovementMotor, set_Direction)
                .TARVO_METHOD(MovementMotor, SetDirectionToForward)
                .TARVO_METHOD(MovementMotor, GetDesiredVelocity)
                .TARVO_METHOD(MovementMotor, GetVelocity)
                .TARVO_METHOD(MovementMotor, SetVelocity)
                .TARVO_METHOD(MovementMotor, SetVelocityMagnitude)
                .TARVO_METHOD(MovementMotor, SetVelocityDirection)
                .TARVO_METHOD(MovementMotor, GetCurrentSpeed)
                .TARVO_METHOD(MovementMotor, GetVelocityDirection)
                .TARVO_METHOD(MovementMotor, IsMoving)
                .TARVO_METHOD(MovementMotor, IsAccelerating)
                .TARVO_METHOD(MovementMotor, IsDecelerating)
                .TARVO_METHOD(MovementMotor, get_MaxSpeed)
                .TARVO_METHOD(MovementMotor, set_MaxSpeed)
                .TARVO_METHOD(MovementMotor, get_Acceleration)
                .TARVO_METHOD(MovementMotor, set_Acceleration)
                .TARVO_METHOD(MovementMotor, get_Deceleration)
                .TARVO_METHOD(MovementMotor, set_Deceleration)
                .TARVO_METHOD(MovementMotor, get_UseAcceleration)
                .TARVO_METHOD(MovementMotor, set_UseAcceleration)
                .TARVO_METHOD(MovementMotor, get_UseDeceleration)
                .TARVO_METHOD(MovementMotor, set_UseDeceleration)
                .TARVO_METHOD(MovementMotor, ClampMagnitude);
            r.Class<MovementPreset>(ns, "MovementPreset").TARVO_FIELD(MovementPreset, settings, kSetting);
            r.Class<TileMovementPresets>(ns, "TileMovementPresets")
                .TARVO_FIELD(TileMovementPresets, entries, kSetting)
                .TARVO_FIELD(TileMovementPresets, motor, kRunTime)
                .TARVO_FIELD(TileMovementPresets, lookup, kRunTime)
                .TARVO_FIELD(TileMovementPresets, lastTileValue, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(TileMovementPresets, ApplyEntry);
            r.Class<TileMovementPresets::Entry>("", "Entry")
                .DeclaredIn<TileMovementPresets>()
                .Serializable()
                .TARVO_FIELD(TileMovementPresets::Entry, tileValue, kSetting)
                .TARVO_FIELD(TileMovementPresets::Entry, PresetAsset, kSetting);
            r.Class<MovementMotorTester>(ns, "MovementMotorTester")
                .TARVO_FIELD(MovementMotorTester, motor, kRunTime)
                .TARVO_FIELD(MovementMotorTester, targetSpeed, kSetting)
                .TARVO_FIELD(MovementMotorTester, maxSpeed, kSetting)
                .TARVO_FIELD(MovementMotorTester, useAcceleration, kSetting)
                .TARVO_FIELD(MovementMotorTester, acceleration, kSetting)
                .TARVO_FIELD(MovementMotorTester, useDeceleration, kSetting)
                .TARVO_FIELD(MovementMotorTester, deceleration, kSetting)
                .TARVO_FIELD(MovementMotorTester, randomMin, kSetting)
                .TARVO_FIELD(MovementMotorTester, randomMax, kSetting)
                .MessageMethods();
        }

        int32_t GameOverTriggerId() { return AnimatorParameterIds::Get(AnimatorParameterIds::kGameOver); }
    }

    void RegisterActors(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterMovement(r, ns);
    }

    void FillActorLevelNeighbours()
    {
        LevelNeighbours& neighbours = GetLevelNeighbours();
        neighbours.gameOverTriggerId = &GameOverTriggerId;
    }
}
