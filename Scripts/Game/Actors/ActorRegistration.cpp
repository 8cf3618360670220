#include "Scripts/Game/Actors/ActorRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/Bullet.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/Actors/EnemyRegistration.h"
#include "Scripts/Game/Actors/Facing2D.h"
#include "Scripts/Game/Actors/LevelExitTriggers.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/MovementMotorTester.h"
#include "Scripts/Game/Actors/MovementPreset.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/TileMovementPresets.h"
#include "Scripts/Game/Level/LevelNeighbours.h"
#include "Scripts/Kits/Camera2D/PixelCamera.h"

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

        void RegisterCameras(ScriptRegistration& r, const char* ns)
        {
            r.Class<GameCamera>(ns, "GameCamera")
                .TARVO_FIELD(GameCamera, followPlayer, kSetting)
                .TARVO_FIELD(GameCamera, lookAheadFactor, kSetting)
                .TARVO_FIELD(GameCamera, verticalLookAheadScale, kSetting)
                .TARVO_FIELD(GameCamera, pixelCamera, kRunTime)
                .TARVO_FIELD(GameCamera, shakeOffset, kRunTime)
                .TARVO_FIELD(GameCamera, lastPlayerPosition, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(GameCamera, SetPosition)
                .TARVO_METHOD(GameCamera, AddOffset)
                .TARVO_METHOD(GameCamera, Shake)
                .TARVO_METHOD(GameCamera, ShakeRoutine)
                .TARVO_METHOD(GameCamera, get_Instance);
            r.Class<CameraMover>(ns, "CameraMover")
                .TARVO_FIELD(CameraMover, speed, kSetting)
                .TARVO_FIELD(CameraMover, easing, kSetting)
                .TARVO_FIELD(CameraMover, startPosition, kRunTime)
                .TARVO_FIELD(CameraMover, endPosition, kRunTime)
                .TARVO_FIELD(CameraMover, travelled, kRunTime)
                .TARVO_FIELD(CameraMover, distance, kRunTime)
                .TARVO_FIELD(CameraMover, direction, kRunTime)
                .TARVO_FIELD(CameraMover, isMoving, kRunTime)
                .TARVO_FIELD(CameraMover, cachedTransform, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(CameraMover, StartMove)
                .TARVO_METHOD(CameraMover, get_StartPosition)
                .TARVO_METHOD(CameraMover, set_StartPosition)
                .TARVO_METHOD(CameraMover, get_EndPosition)
                .TARVO_METHOD(CameraMover, set_EndPosition)
                .TARVO_METHOD(CameraMover, get_Travelled)
                .TARVO_METHOD(CameraMover, set_Travelled)
                .TARVO_METHOD(CameraMover, get_Distance)
                .TARVO_METHOD(CameraMover, set_Distance)
                .TARVO_METHOD(CameraMover, get_Direction)
                .TARVO_METHOD(CameraMover, set_Direction)
                .TARVO_METHOD(CameraMover, get_IsMoving)
                .TARVO_METHOD(CameraMover, set_IsMoving);
        }

        void RegisterPlayer(ScriptRegistration& r, const char* ns)
        {
            r.Class<PlayerWeapon>(ns, "PlayerWeapon")
                .Serializable()
                .TARVO_FIELD(PlayerWeapon, fireInterval, kSetting)
                .TARVO_FIELD(PlayerWeapon, cameraRecoil, kSetting)
                .TARVO_FIELD(PlayerWeapon, spread, kSetting)
                .TARVO_FIELD(PlayerWeapon, bullet, kSetting)
                .TARVO_FIELD(PlayerWeapon, sound, kSetting);
            r.Class<KeepAttached>(ns, "KeepAttached");
            r.Class<Player>(ns, "Player")
                .TARVO_FIELD(Player, baseHealth, kSetting)
                .TARVO_FIELD(Player, legacyAnimationObject, kSetting)
                .TARVO_FIELD(Player, aimLine, kSetting)
                .TARVO_FIELD(Player, moveSpeed, kSetting)
                .TARVO_FIELD(Player, mouseViewportFactor, kSetting)
                .TARVO_FIELD(Player, healthPerPoint, kSetting)
                .TARVO_FIELD(Player, armourPerPoint, kSetting)
                .TARVO_FIELD(Player, fireRatePerPoint, kSetting)
                .TARVO_FIELD(Player, damagePerPoint, kSetting)
                .TARVO_FIELD(Player, sidekickHealthPerPoint, kSetting)
                .TARVO_FIELD(Player, muzzleFlash, kSetting)
                .TARVO_FIELD(Player, spawnPoint1, kSetting)
                .TARVO_FIELD(Player, spawnPoint2, kSetting)
                .TARVO_FIELD(Player, spawnPoint3, kSetting)
                .TARVO_FIELD(Player, spawnPoint4, kSetting)
                .TARVO_FIELD(Player, spawnPoint5, kSetting)
                .TARVO_FIELD(Player, hitEffectPoint, kSetting)
                .TARVO_FIELD(Player, poolHitEffect, kSetting)
                .TARVO_FIELD(Player, hitEffectPrefab, kSetting)
                .TARVO_FIELD(Player, hitFlashDuration, kSetting)
                .TARVO_FIELD(Player, deathEffectPrefab, kSetting)
                .TARVO_FIELD(Player, hurtClips, kSetting)
                .TARVO_FIELD(Player, hurtSource, kSetting)
                .TARVO_FIELD(Player, touchDamage, kSetting)
                .TARVO_FIELD(Player, touchInterval, kSetting)
                .TARVO_FIELD(Player, startWeapon, kSetting)
                .TARVO_FIELD(Player, weapon0, kSetting)
                .TARVO_FIELD(Player, weapon1, kSetting)
                .TARVO_FIELD(Player, weapon2, kSetting)
                .TARVO_FIELD(Player, weapon3, kSetting)
                .TARVO_FIELD(Player, weapon4, kSetting)
                .TARVO_FIELD(Player, weapon5, kSetting)
                .TARVO_FIELD(Player, weapon6, kSetting)
                .TARVO_FIELD(Player, weapon7, kSetting)
                .TARVO_FIELD(Player, weapon8, kSetting)
                .TARVO_FIELD(Player, weapon9, kSetting)
                .TARVO_FIELD(Player, reticle, kSetting)
                .TARVO_FIELD(Player, mouseWorldFactor, kSetting)
                .TARVO_FIELD(Player, reticleZ, kSetting)
                .TARVO_FIELD(Player, aimLineLength, kSetting)
                .TARVO_FIELD(Player, fireStickThreshold, kSetting)
                .TARVO_FIELD(Player, stickRadius, kSetting)
                .TARVO_FIELD(Player, stickAimSpeed, kSetting)
                .TARVO_FIELD(Player, mouseRadiusFactor, kSetting)
                .TARVO_FIELD(Player, motor, kRunTime)
                .TARVO_FIELD(Player, difficulty, kRunTime)
                .TARVO_FIELD(Player, selectedCharacter, kRunTime)
                .TARVO_FIELD(Player, skillLevel1, kRunTime)
                .TARVO_FIELD(Player, skillLevel2, kRunTime)
                .TARVO_FIELD(Player, skillLevel3, kRunTime)
                .TARVO_FIELD(Player, skillLevel4, kRunTime)
                .TARVO_FIELD(Player, skillLevel5, kRunTime)
                .TARVO_FIELD(Player, healthBonus, kRunTime)
                .TARVO_FIELD(Player, armour, kRunTime)
                .TARVO_FIELD(Player, fireRateReduction, kRunTime)
                .TARVO_FIELD(Player, damageBonus, kRunTime)
                .TARVO_FIELD(Player, sidekickHealthBonus, kRunTime)
                .TARVO_FIELD(Player, touchTimer, kRunTime)
                .TARVO_FIELD(Player, currentFireInterval, kRunTime)
                .TARVO_FIELD(Player, nextFireTime, kRunTime)
                .TARVO_FIELD(Player, defaultWeapon, kRunTime)
                .TARVO_FIELD(Player, dead, kRunTime)
                .TARVO_FIELD(Player, lastHitForce, kRunTime)
                .TARVO_FIELD(Player, health, kRunTime)
                .TARVO_FIELD(Player, animator, kRunTime)
                .TARVO_FIELD(Player, aimMode, kRunTime)
                .TARVO_FIELD(Player, reticleOffset, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(Player, get_Instance)
                .TARVO_METHOD(Player, get_Reticle)
                .TARVO_METHOD(Player, get_Health)
                .TARVO_METHOD(Player, SetHealth)
                .TARVO_METHOD(Player, TakeDamage)
                .TARVO_METHOD(Player, DamageFlash)
                .TARVO_METHOD(Player, Die)
                .TARVO_METHOD(Player, HideCursor)
                .TARVO_METHOD(Player, ShowCursor)
                .TARVO_METHOD(Player, LoadSkillPoints)
                .TARVO_METHOD(Player, ApplyFireRateSkill)
                .TARVO_METHOD(Player, UpdateReticle)
                .TARVO_METHOD(Player, ResetWeapon)
                .TARVO_METHOD(Player, ApplyWeaponSettings)
                .TARVO_METHOD(Player, Fire);
        }

        void RegisterCombat(ScriptRegistration& r, const char* ns)
        {
            r.Class<DamageReceiver>(ns, "DamageReceiver").TARVO_METHOD(DamageReceiver, TakeDamage);
            r.Class<Bullet>(ns, "Bullet")
                .TARVO_FIELD(Bullet, pooled, kSetting)
                .TARVO_FIELD(Bullet, projectileKind, kSetting)
                .TARVO_FIELD(Bullet, damageType, kRunTime)
                .TARVO_FIELD(Bullet, difficulty, kRunTime)
                .TARVO_FIELD(Bullet, shooter, kSetting)
                .TARVO_FIELD(Bullet, ownerKind, kRunTime)
                .TARVO_FIELD(Bullet, attackerTag, kRunTime)
                .TARVO_FIELD(Bullet, speed, kSetting)
                .TARVO_FIELD(Bullet, minSpeed, kSetting)
                .TARVO_FIELD(Bullet, maxSpeed, kSetting)
                .TARVO_FIELD(Bullet, hitLayers, kSetting)
                .TARVO_FIELD(Bullet, damage, kSetting)
                .TARVO_FIELD(Bullet, piercesArmedEnemies, kSetting)
                .TARVO_FIELD(Bullet, fuse, kSetting)
                .TARVO_FIELD(Bullet, fuseTime, kSetting)
                .TARVO_FIELD(Bullet, fuseTimer, kRunTime)
                .TARVO_FIELD(Bullet, poolFuseEffect, kSetting)
                .TARVO_FIELD(Bullet, fuseEffectPrefab, kSetting)
                .TARVO_FIELD(Bullet, fuseEffectLifetime, kSetting)
                .TARVO_FIELD(Bullet, collisionDamagesEnemies, kSetting)
                .TARVO_FIELD(Bullet, damagesPlayerAndSidekicks, kSetting)
                .TARVO_FIELD(Bullet, triggerDamagesArmedEnemies, kSetting)
                .TARVO_FIELD(Bullet, explodesOnContact, kSetting)
                .TARVO_FIELD(Bullet, poolContactEffect, kSetting)
                .TARVO_FIELD(Bullet, contactEffectPrefab, kSetting)
                .TARVO_FIELD(Bullet, contactDamagesEnemies, kSetting)
                .TARVO_FIELD(Bullet, detonatedByBlasts, kSetting)
                .TARVO_FIELD(Bullet, poolImpactEffect, kSetting)
                .TARVO_FIELD(Bullet, impactEffectPrefab, kSetting)
                .TARVO_FIELD(Bullet, impactEffectLifetime, kSetting)
                .MessageMethods()
                .TARVO_METHOD(Bullet, OnSpawned)
                .TARVO_METHOD(Bullet, ApplyOwnerBonus)
                .TARVO_METHOD(Bullet, SetOwnerTag)
                .TARVO_METHOD(Bullet, ResetCollider)
                .TARVO_METHOD(Bullet, Explode)
                .TARVO_METHOD(Bullet, get_speed)
                .TARVO_METHOD(Bullet, set_speed);
        }

        void RegisterPopupsAndExits(ScriptRegistration& r, const char* ns)
        {
            r.Class<XpPopup>(ns, "XpPopup")
                .TARVO_FIELD(XpPopup, popupAnimator, kSetting)
                .TARVO_FIELD(XpPopup, xpText, kSetting)
                .TARVO_FIELD(XpPopup, alternateXpText, kSetting)
                .TARVO_METHOD(XpPopup, Show)
                .TARVO_METHOD(XpPopup, ShowAlternate);
            r.Class<LevelExitTrigger>(ns, "LevelExitTrigger")
                .TARVO_FIELD(LevelExitTrigger, disableColliderOnTouch, kSetting)
                .TARVO_FIELD(LevelExitTrigger, loadDelay, kSetting)
                .TARVO_FIELD(LevelExitTrigger, sceneName, kSetting)
                .TARVO_FIELD(LevelExitTrigger, touchEffectPrefab, kSetting)
                .MessageMethods()
                .TARVO_METHOD(LevelExitTrigger, LoadAfterDelay);
            r.Class<LevelCompleteTouch>(ns, "LevelCompleteTouch")
                .TARVO_FIELD(LevelCompleteTouch, destroyOnTouch, kSetting)
                .TARVO_FIELD(LevelCompleteTouch, touchEffectPrefab, kSetting)
                .MessageMethods();
            r.Class<Facing2D>(ns, "Facing2D").TARVO_METHOD(Facing2D, RotateTowards).TARVO_METHOD(Facing2D, LookRotation);
        }

        void ClearPowerUpFlags()
        {
            Player::statics.fireRateActive = false;
            Player::statics.speedActive = false;
            Player::statics.damagerActive = false;
            Player::statics.sizeActive = false;
            Player::statics.weaponActive = false;
        }

        int32_t GameOverTriggerId() { return AnimatorParameterIds::Get(AnimatorParameterIds::kGameOver); }
    }

    void RegisterActors(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterMovement(r, ns);
        RegisterCameras(r, ns);
        RegisterPlayer(r, ns);
        RegisterCombat(r, ns);
        RegisterPopupsAndExits(r, ns);
        RegisterEnemies(r);
    }

    void FillActorLevelNeighbours()
    {
        LevelNeighbours& neighbours = GetLevelNeighbours();
        neighbours.clearPowerUps = &ClearPowerUpFlags;
        neighbours.gameOverTriggerId = &GameOverTriggerId;
    }
}
