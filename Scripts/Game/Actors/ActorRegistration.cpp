/*
 * Describes the actor classes to the script runtime: each class gets a namespace and a name, then
 * a chain of calls adds its fields with their flags and its methods. RegisterActors is the way in
 * from outside; it hands the same ScriptRegistration and namespace to one helper per group of
 * classes and then calls the enemies' registration. The chains hold no game logic and keep no
 * state here, as everything goes into the ScriptRegistration. A member that is added, renamed or
 * removed in an actor's class has to be followed by its row in these lists.
 */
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
#include "Scripts/Kits/Camera2D/PixelCamera.h"

namespace TarvoGame
{
    namespace
    {
        // For values set up from outside the class, such as speeds, prefabs and effect switches.
        // The flag set has no kFieldNotSerialized, so these fields are not shut out of
        // serialization.
        constexpr uint32_t kActorSetting = kFieldPublic;
        // For state that a class works out or looks up while it runs. Both bits are needed:
        // private alone would not mark the field as left out of serialization. Moving a row from
        // this constant to kActorSetting therefore changes two things at once, the field's
        // visibility and its serialization flag.
        constexpr uint32_t kActorRunTime = kFieldPrivate | kFieldNotSerialized;

        // Registers the motor together with the classes that feed it settings. The same five
        // names, maxSpeed, acceleration, deceleration, useAcceleration and useDeceleration, appear
        // in MovementSettings, MovementMotor and MovementMotorTester, so a setting added to one of
        // them usually concerns the other two lists as well.
        void RegisterMovement(ScriptRegistration& r, const char* ns)
        {
            // Has no field rows; Get is its only listed member.
            r.Class<AnimatorParameterIds>(ns, "AnimatorParameterIds").Sealed().TARVO_METHOD(AnimatorParameterIds, Get);
            // Marked Serializable because it is a plain group of values and not a component of its
            // own: the mark lets it be stored as part of an object that holds it. All five values
            // are public settings, and get_Default is the only method listed.
            r.Class<MovementSettings>(ns, "MovementSettings")
                .Serializable()
                .TARVO_FIELD(MovementSettings, maxSpeed, kActorSetting)
                .TARVO_FIELD(MovementSettings, acceleration, kActorSetting)
                .TARVO_FIELD(MovementSettings, deceleration, kActorSetting)
                .TARVO_FIELD(MovementSettings, useAcceleration, kActorSetting)
                .TARVO_FIELD(MovementSettings, useDeceleration, kActorSetting)
                .TARVO_METHOD(MovementSettings, get_Default);
            // The first five fields are run-time state and the next five are settings. Each
            // setting has a get_ and set_ pair whose name starts with a capital, so the field
            // maxSpeed goes with get_MaxSpeed and set_MaxSpeed. The run-time values are less even:
            // direction has both accessors, speed has get_Speed and is changed through SetSpeed,
            // and is3D, body and body2D have none. SetMaxSpeed and set_MaxSpeed are two separate
            // methods and each needs its own row.
            r.Class<MovementMotor>(ns, "MovementMotor")
                .TARVO_FIELD(MovementMotor, is3D, kActorRunTime)
                .TARVO_FIELD(MovementMotor, body, kActorRunTime)
                .TARVO_FIELD(MovementMotor, body2D, kActorRunTime)
                .TARVO_FIELD(MovementMotor, direction, kActorRunTime)
                .TARVO_FIELD(MovementMotor, speed, kActorRunTime)
                .TARVO_FIELD(MovementMotor, maxSpeed, kActorSetting)
                .TARVO_FIELD(MovementMotor, acceleration, kActorSetting)
                .TARVO_FIELD(MovementMotor, deceleration, kActorSetting)
                .TARVO_FIELD(MovementMotor, useAcceleration, kActorSetting)
                .TARVO_FIELD(MovementMotor, useDeceleration, kActorSetting)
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
            // One public field and no methods, so for the runtime this class is purely a holder of
            // data.
            r.Class<MovementPreset>(ns, "MovementPreset").TARVO_FIELD(MovementPreset, settings, kActorSetting);
            // Only entries is a setting. The motor, the lookup and lastTileValue are run-time
            // fields, kept out of serialization, so they cannot be expected to hold anything from
            // a saved object and have to be filled while the game runs.
            r.Class<TileMovementPresets>(ns, "TileMovementPresets")
                .TARVO_FIELD(TileMovementPresets, entries, kActorSetting)
                .TARVO_FIELD(TileMovementPresets, motor, kActorRunTime)
                .TARVO_FIELD(TileMovementPresets, lookup, kActorRunTime)
                .TARVO_FIELD(TileMovementPresets, lastTileValue, kActorRunTime)
                .MessageMethods()
                .TARVO_METHOD(TileMovementPresets, ApplyEntry);
            // A nested class: the namespace is empty and DeclaredIn names the outer class in its
            // place. With the game's namespace here it would be described as a class of its own,
            // named Entry, beside the others. It is Serializable so that its values can be stored
            // inside the outer object. The capital in PresetAsset is the C++ member's own spelling
            // and differs from the other fields' style.
            r.Class<TileMovementPresets::Entry>("", "Entry")
                .DeclaredIn<TileMovementPresets>()
                .Serializable()
                .TARVO_FIELD(TileMovementPresets::Entry, tileValue, kActorSetting)
                .TARVO_FIELD(TileMovementPresets::Entry, PresetAsset, kActorSetting);
            // The motor is the one run-time field; the other eight are public settings, five of
            // them with the names used in MovementSettings. No method is listed by name, so all it
            // adds beyond its fields comes from MessageMethods.
            r.Class<MovementMotorTester>(ns, "MovementMotorTester")
                .TARVO_FIELD(MovementMotorTester, motor, kActorRunTime)
                .TARVO_FIELD(MovementMotorTester, targetSpeed, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, maxSpeed, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, useAcceleration, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, acceleration, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, useDeceleration, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, deceleration, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, randomMin, kActorSetting)
                .TARVO_FIELD(MovementMotorTester, randomMax, kActorSetting)
                .MessageMethods();
        }

        // Registers the two camera classes, which share no fields or methods in these lists.
        void RegisterCameras(ScriptRegistration& r, const char* ns)
        {
            // Three settings come first and three run-time fields after them. The getter
            // get_Instance has a row, but no field row stands for the instance it returns, so the
            // list of fields is not a full account of what the class keeps. Player is registered
            // in the same way.
            r.Class<GameCamera>(ns, "GameCamera")
                .TARVO_FIELD(GameCamera, followPlayer, kActorSetting)
                .TARVO_FIELD(GameCamera, lookAheadFactor, kActorSetting)
                .TARVO_FIELD(GameCamera, verticalLookAheadScale, kActorSetting)
                .TARVO_FIELD(GameCamera, pixelCamera, kActorRunTime)
                .TARVO_FIELD(GameCamera, shakeOffset, kActorRunTime)
                .TARVO_FIELD(GameCamera, lastPlayerPosition, kActorRunTime)
                .MessageMethods()
                .TARVO_METHOD(GameCamera, SetPosition)
                .TARVO_METHOD(GameCamera, AddOffset)
                .TARVO_METHOD(GameCamera, Shake)
                .TARVO_METHOD(GameCamera, ShakeRoutine)
                .TARVO_METHOD(GameCamera, get_Instance);
            // Six of the seven run-time fields have a get_ and set_ pair: startPosition,
            // endPosition, travelled, distance, direction and isMoving. cachedTransform has no
            // accessor, and neither have the two settings, speed and easing, which are public
            // fields already. A new run-time value that other scripts need follows the pattern of
            // the six: a private field row and two method rows.
            r.Class<CameraMover>(ns, "CameraMover")
                .TARVO_FIELD(CameraMover, speed, kActorSetting)
                .TARVO_FIELD(CameraMover, easing, kActorSetting)
                .TARVO_FIELD(CameraMover, startPosition, kActorRunTime)
                .TARVO_FIELD(CameraMover, endPosition, kActorRunTime)
                .TARVO_FIELD(CameraMover, travelled, kActorRunTime)
                .TARVO_FIELD(CameraMover, distance, kActorRunTime)
                .TARVO_FIELD(CameraMover, direction, kActorRunTime)
                .TARVO_FIELD(CameraMover, isMoving, kActorRunTime)
                .TARVO_FIELD(CameraMover, cachedTransform, kActorRunTime)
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

        // Registers the player, the weapon record and one small class without listed members. The
        // player's list is the longest here, with its settings first and its run-time state after
        // them.
        void RegisterPlayer(ScriptRegistration& r, const char* ns)
        {
            // Serializable for the same reason as MovementSettings: it is a group of values and
            // not a component. All five fields are settings, so what changes during play is kept
            // elsewhere; Player, for example, has its own run-time currentFireInterval and
            // nextFireTime beside this class's fireInterval.
            r.Class<PlayerWeapon>(ns, "PlayerWeapon")
                .Serializable()
                .TARVO_FIELD(PlayerWeapon, fireInterval, kActorSetting)
                .TARVO_FIELD(PlayerWeapon, cameraRecoil, kActorSetting)
                .TARVO_FIELD(PlayerWeapon, spread, kActorSetting)
                .TARVO_FIELD(PlayerWeapon, bullet, kActorSetting)
                .TARVO_FIELD(PlayerWeapon, sound, kActorSetting);
            // Registered by name alone, without fields, methods or MessageMethods. The row still
            // matters, as it is what makes the class known to the runtime under this name.
            r.Class<KeepAttached>(ns, "KeepAttached");
            // Numbered fields do not all start alike: spawnPoint1 to spawnPoint5 and skillLevel1
            // to skillLevel5 count from one, while weapon0 to weapon9 count from zero, which makes
            // ten weapons besides startWeapon. The five PerPoint settings stand against five skill
            // levels and five run-time results, from healthBonus to sidekickHealthBonus, so
            // another skill needs a row in each group. Implements names DamageReceiver, which
            // RegisterCombat registers only later; the link is made by type and does not wait for
            // that row.
            r.Class<Player>(ns, "Player")
                .Implements<DamageReceiver>()
                .TARVO_FIELD(Player, baseHealth, kActorSetting)
                .TARVO_FIELD(Player, legacyAnimationObject, kActorSetting)
                .TARVO_FIELD(Player, aimLine, kActorSetting)
                .TARVO_FIELD(Player, moveSpeed, kActorSetting)
                .TARVO_FIELD(Player, mouseViewportFactor, kActorSetting)
                .TARVO_FIELD(Player, healthPerPoint, kActorSetting)
                .TARVO_FIELD(Player, armourPerPoint, kActorSetting)
                .TARVO_FIELD(Player, fireRatePerPoint, kActorSetting)
                .TARVO_FIELD(Player, damagePerPoint, kActorSetting)
                .TARVO_FIELD(Player, sidekickHealthPerPoint, kActorSetting)
                .TARVO_FIELD(Player, muzzleFlash, kActorSetting)
                .TARVO_FIELD(Player, spawnPoint1, kActorSetting)
                .TARVO_FIELD(Player, spawnPoint2, kActorSetting)
                .TARVO_FIELD(Player, spawnPoint3, kActorSetting)
                .TARVO_FIELD(Player, spawnPoint4, kActorSetting)
                .TARVO_FIELD(Player, spawnPoint5, kActorSetting)
                .TARVO_FIELD(Player, hitEffectPoint, kActorSetting)
                .TARVO_FIELD(Player, poolHitEffect, kActorSetting)
                .TARVO_FIELD(Player, hitEffectPrefab, kActorSetting)
                .TARVO_FIELD(Player, hitFlashDuration, kActorSetting)
                .TARVO_FIELD(Player, deathEffectPrefab, kActorSetting)
                .TARVO_FIELD(Player, hurtClips, kActorSetting)
                .TARVO_FIELD(Player, hurtSource, kActorSetting)
                .TARVO_FIELD(Player, touchDamage, kActorSetting)
                .TARVO_FIELD(Player, touchInterval, kActorSetting)
                .TARVO_FIELD(Player, startWeapon, kActorSetting)
                .TARVO_FIELD(Player, weapon0, kActorSetting)
                .TARVO_FIELD(Player, weapon1, kActorSetting)
                .TARVO_FIELD(Player, weapon2, kActorSetting)
                .TARVO_FIELD(Player, weapon3, kActorSetting)
                .TARVO_FIELD(Player, weapon4, kActorSetting)
                .TARVO_FIELD(Player, weapon5, kActorSetting)
                .TARVO_FIELD(Player, weapon6, kActorSetting)
                .TARVO_FIELD(Player, weapon7, kActorSetting)
                .TARVO_FIELD(Player, weapon8, kActorSetting)
                .TARVO_FIELD(Player, weapon9, kActorSetting)
                .TARVO_FIELD(Player, reticle, kActorSetting)
                .TARVO_FIELD(Player, mouseWorldFactor, kActorSetting)
                .TARVO_FIELD(Player, reticleZ, kActorSetting)
                .TARVO_FIELD(Player, aimLineLength, kActorSetting)
                .TARVO_FIELD(Player, fireStickThreshold, kActorSetting)
                .TARVO_FIELD(Player, stickRadius, kActorSetting)
                .TARVO_FIELD(Player, stickAimSpeed, kActorSetting)
                .TARVO_FIELD(Player, mouseRadiusFactor, kActorSetting)
                .TARVO_FIELD(Player, motor, kActorRunTime)
                .TARVO_FIELD(Player, difficulty, kActorRunTime)
                .TARVO_FIELD(Player, selectedCharacter, kActorRunTime)
                .TARVO_FIELD(Player, skillLevel1, kActorRunTime)
                .TARVO_FIELD(Player, skillLevel2, kActorRunTime)
                .TARVO_FIELD(Player, skillLevel3, kActorRunTime)
                .TARVO_FIELD(Player, skillLevel4, kActorRunTime)
                .TARVO_FIELD(Player, skillLevel5, kActorRunTime)
                .TARVO_FIELD(Player, healthBonus, kActorRunTime)
                .TARVO_FIELD(Player, armour, kActorRunTime)
                .TARVO_FIELD(Player, fireRateReduction, kActorRunTime)
                .TARVO_FIELD(Player, damageBonus, kActorRunTime)
                .TARVO_FIELD(Player, sidekickHealthBonus, kActorRunTime)
                .TARVO_FIELD(Player, touchTimer, kActorRunTime)
                .TARVO_FIELD(Player, currentFireInterval, kActorRunTime)
                .TARVO_FIELD(Player, nextFireTime, kActorRunTime)
                .TARVO_FIELD(Player, defaultWeapon, kActorRunTime)
                .TARVO_FIELD(Player, dead, kActorRunTime)
                .TARVO_FIELD(Player, lastHitForce, kActorRunTime)
                .TARVO_FIELD(Player, health, kActorRunTime)
                .TARVO_FIELD(Player, animator, kActorRunTime)
                .TARVO_FIELD(Player, aimMode, kActorRunTime)
                .TARVO_FIELD(Player, reticleOffset, kActorRunTime)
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

        // Registers the damage interface and the projectile that the actors share.
        void RegisterCombat(ScriptRegistration& r, const char* ns)
        {
            // The interface that Player implements, with TakeDamage as its single method. Player
            // lists a TakeDamage of its own, so a change to the method's name or parameters has to
            // be made on both sides.
            r.Class<DamageReceiver>(ns, "DamageReceiver").TARVO_METHOD(DamageReceiver, TakeDamage);
            // Settings and run-time fields are mixed in this list, so read the flag on each row.
            // Five fields are run-time state: damageType, difficulty, ownerKind, attackerTag and
            // fuseTimer; shooter, which stands among them, is a setting. The fuse and impact
            // effects each have a pool switch, a prefab and a lifetime, while the contact effect
            // has only the switch and the prefab. speed is a public field and also has get_speed
            // and set_speed, here with a small letter, unlike the accessors of MovementMotor.
            r.Class<Bullet>(ns, "Bullet")
                .TARVO_FIELD(Bullet, pooled, kActorSetting)
                .TARVO_FIELD(Bullet, projectileKind, kActorSetting)
                .TARVO_FIELD(Bullet, damageType, kActorRunTime)
                .TARVO_FIELD(Bullet, difficulty, kActorRunTime)
                .TARVO_FIELD(Bullet, shooter, kActorSetting)
                .TARVO_FIELD(Bullet, ownerKind, kActorRunTime)
                .TARVO_FIELD(Bullet, attackerTag, kActorRunTime)
                .TARVO_FIELD(Bullet, speed, kActorSetting)
                .TARVO_FIELD(Bullet, minSpeed, kActorSetting)
                .TARVO_FIELD(Bullet, maxSpeed, kActorSetting)
                .TARVO_FIELD(Bullet, hitLayers, kActorSetting)
                .TARVO_FIELD(Bullet, damage, kActorSetting)
                .TARVO_FIELD(Bullet, piercesArmedEnemies, kActorSetting)
                .TARVO_FIELD(Bullet, fuse, kActorSetting)
                .TARVO_FIELD(Bullet, fuseTime, kActorSetting)
                .TARVO_FIELD(Bullet, fuseTimer, kActorRunTime)
                .TARVO_FIELD(Bullet, poolFuseEffect, kActorSetting)
                .TARVO_FIELD(Bullet, fuseEffectPrefab, kActorSetting)
                .TARVO_FIELD(Bullet, fuseEffectLifetime, kActorSetting)
                .TARVO_FIELD(Bullet, collisionDamagesEnemies, kActorSetting)
                .TARVO_FIELD(Bullet, damagesPlayerAndSidekicks, kActorSetting)
                .TARVO_FIELD(Bullet, triggerDamagesArmedEnemies, kActorSetting)
                .TARVO_FIELD(Bullet, explodesOnContact, kActorSetting)
                .TARVO_FIELD(Bullet, poolContactEffect, kActorSetting)
                .TARVO_FIELD(Bullet, contactEffectPrefab, kActorSetting)
                .TARVO_FIELD(Bullet, contactDamagesEnemies, kActorSetting)
                .TARVO_FIELD(Bullet, detonatedByBlasts, kActorSetting)
                .TARVO_FIELD(Bullet, poolImpactEffect, kActorSetting)
                .TARVO_FIELD(Bullet, impactEffectPrefab, kActorSetting)
                .TARVO_FIELD(Bullet, impactEffectLifetime, kActorSetting)
                .MessageMethods()
                .TARVO_METHOD(Bullet, OnSpawned)
                .TARVO_METHOD(Bullet, ApplyOwnerBonus)
                .TARVO_METHOD(Bullet, SetOwnerTag)
                .TARVO_METHOD(Bullet, ResetCollider)
                .TARVO_METHOD(Bullet, Explode)
                .TARVO_METHOD(Bullet, get_speed)
                .TARVO_METHOD(Bullet, set_speed);
        }

        // Registers the remaining small classes: the popup, the two level-end triggers and the 2D
        // rotation helper. None of them has a run-time field in its list.
        void RegisterPopupsAndExits(ScriptRegistration& r, const char* ns)
        {
            // Has no MessageMethods call, unlike most classes here with settings; Show and
            // ShowAlternate are its listed methods.
            r.Class<XpPopup>(ns, "XpPopup")
                .TARVO_FIELD(XpPopup, popupAnimator, kActorSetting)
                .TARVO_FIELD(XpPopup, xpText, kActorSetting)
                .TARVO_FIELD(XpPopup, alternateXpText, kActorSetting)
                .TARVO_METHOD(XpPopup, Show)
                .TARVO_METHOD(XpPopup, ShowAlternate);
            // LoadAfterDelay is listed by name because it is not one of the methods that
            // MessageMethods covers; loadDelay and sceneName are public settings, so both can
            // differ from one trigger to the next.
            r.Class<LevelExitTrigger>(ns, "LevelExitTrigger")
                .TARVO_FIELD(LevelExitTrigger, disableColliderOnTouch, kActorSetting)
                .TARVO_FIELD(LevelExitTrigger, loadDelay, kActorSetting)
                .TARVO_FIELD(LevelExitTrigger, sceneName, kActorSetting)
                .TARVO_FIELD(LevelExitTrigger, touchEffectPrefab, kActorSetting)
                .MessageMethods()
                .TARVO_METHOD(LevelExitTrigger, LoadAfterDelay);
            // Shares the touchEffectPrefab setting's name with LevelExitTrigger, but the two
            // classes are registered separately and neither is declared as the other's base. It
            // has no delay, no scene name and no method row of its own.
            r.Class<LevelCompleteTouch>(ns, "LevelCompleteTouch")
                .TARVO_FIELD(LevelCompleteTouch, destroyOnTouch, kActorSetting)
                .TARVO_FIELD(LevelCompleteTouch, touchEffectPrefab, kActorSetting)
                .MessageMethods();
            // Two methods and no fields, so nothing about it is stored with an object.
            r.Class<Facing2D>(ns, "Facing2D").TARVO_METHOD(Facing2D, RotateTowards).TARVO_METHOD(Facing2D, LookRotation);
        }
    }

    // The one function here with outside linkage; the helpers above sit in an unnamed namespace
    // and can be called only from this file. A new group of actors needs its own call here, or its
    // classes are never registered.
    void RegisterActors(ScriptRegistration& r)
    {
        // One pointer serves all five helpers, so their classes share a namespace; the nested
        // Entry is the exception, with its empty one.
        const char* ns = GameTexts::kGameNamespace;
        RegisterMovement(r, ns);
        RegisterCameras(r, ns);
        RegisterPlayer(r, ns);
        RegisterCombat(r, ns);
        RegisterPopupsAndExits(r, ns);
        // The enemies' registration takes no namespace argument, so the one used above does not
        // reach it from here.
        RegisterEnemies(r);
    }
}
