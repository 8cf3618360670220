/*
 * Describes four actor classes to the script runtime, with one chain of calls per class on the
 * ScriptRegistration passed in. Each chain opens with r.Class, then lists the fields with their
 * access flags and the methods by name. RegisterUnarmedCombat is the entry point and hands both
 * helpers the same registration and namespace text. Nothing is stored here, and the default values
 * of UnarmedEnemy's fields stay in its header. A field or method added to one of these classes and
 * meant for the runtime needs its own line here too.
 */
#include "Scripts/Game/Actors/UnarmedCombatRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/Actors/DestructibleObject.h"
#include "Scripts/Game/Actors/RaycastProjectiles.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"

namespace TarvoGame
{
    namespace
    {
        // For values set in advance and stored with the object. The projectile and destructible
        // chains use it for all their fields, so a change of this flag reaches all four classes.
        constexpr uint32_t kUnarmedSetting = kFieldPublic;
        // For values the enemy works out while it runs. Two flags are combined: the field is
        // private to scripts, and it is left out of saved data. A loaded enemy therefore begins
        // with the defaults of the class, such as dropsActive true and dead false. Only
        // UnarmedEnemy has fields of this kind.
        constexpr uint32_t kUnarmedRunTime = kFieldPrivate | kFieldNotSerialized;

        // The field lines follow the declaration order of UnarmedEnemy.h, settings first and
        // run-time state from difficulty on, which makes the two lists easy to compare when a
        // member is added. The method lines name the public methods apart from Start, Update and
        // the two collision methods; the private helpers have no line.
        void RegisterUnarmedEnemy(ScriptRegistration& r, const char* ns)
        {
            // The flags describe the registration, not the C++ access: health and dead are private
            // here but public members of the class. alarmed stands among the settings although
            // TakeDamage writes it during play, so its value is stored and an enemy can start out
            // alarmed.
            r.Class<UnarmedEnemy>(ns, "UnarmedEnemy")
                .Implements<DamageReceiver>()
                .TARVO_FIELD(UnarmedEnemy, maxHealth, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, giveXp, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty1, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty2, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty3, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty4, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty1, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty2, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty3, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty4, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, showXpPopup, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPopupPrefab, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, poolHitEffect, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, hitEffectPrefab, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, hitFlashDuration, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, poolDeathEffect, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, deathEffectPrefab, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, deathEffectLifetime, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, invulnerable, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, seesThroughObstacles, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, breakIntoPieces, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, pieceColliderRadius, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, pieceDrag, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, addComponentToPieces, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, piecesStayWhite, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, normalColor, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, touchDamage, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, touchDamageInterval, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, timedDrops, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, dropInterval, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, repeatDrops, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, poolDrops, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, dropPrefab, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, dropOnDeath, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, deathDropChance, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, poolDeathDrop, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, deathDropPrefab, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, randomDropOnDeath, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, randomDropChance, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, randomDropPrefabs, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, alarmed, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, soundAlarm, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, poolAlarm, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, alarmPrefab, kUnarmedSetting)
                .TARVO_FIELD(UnarmedEnemy, difficulty, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, xpReward, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, touchTimer, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, dropTimer, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, dropsActive, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, lastHitForce, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, health, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, animator, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, body, kUnarmedRunTime)
                .TARVO_FIELD(UnarmedEnemy, dead, kUnarmedRunTime)
                .MessageMethods()
                .TARVO_METHOD(UnarmedEnemy, TakeDamage)
                .TARVO_METHOD(UnarmedEnemy, SetHealth)
                .TARVO_METHOD(UnarmedEnemy, GetHealth)
                .TARVO_METHOD(UnarmedEnemy, Die)
                .TARVO_METHOD(UnarmedEnemy, DamageFlash)
                .TARVO_METHOD(UnarmedEnemy, HitFlash)
                .TARVO_METHOD(UnarmedEnemy, CanSeePlayer);
        }

        // Holds more than its name says: DestructibleObject is registered here as well, next to
        // the two projectile classes.
        void RegisterProjectiles(ScriptRegistration& r, const char* ns)
        {
            // The speed field and the get_Speed and set_Speed pair are separate entries. minSpeed,
            // maxSpeed and passThroughArmedEnemies are listed for this projectile and not for the
            // step version below.
            r.Class<RaycastProjectile>(ns, "RaycastProjectile")
                .TARVO_FIELD(RaycastProjectile, speed, kUnarmedSetting)
                .TARVO_FIELD(RaycastProjectile, minSpeed, kUnarmedSetting)
                .TARVO_FIELD(RaycastProjectile, maxSpeed, kUnarmedSetting)
                .TARVO_FIELD(RaycastProjectile, hitLayers, kUnarmedSetting)
                .TARVO_FIELD(RaycastProjectile, trail, kUnarmedSetting)
                .TARVO_FIELD(RaycastProjectile, damage, kUnarmedSetting)
                .TARVO_FIELD(RaycastProjectile, passThroughArmedEnemies, kUnarmedSetting)
                .MessageMethods()
                .TARVO_METHOD(RaycastProjectile, get_Speed)
                .TARVO_METHOD(RaycastProjectile, set_Speed);
            // Repeats the speed, hitLayers, trail and damage lines because each chain describes
            // one class; a change to the chain above does not carry over to this one.
            r.Class<StepRaycastProjectile>(ns, "StepRaycastProjectile")
                .TARVO_FIELD(StepRaycastProjectile, speed, kUnarmedSetting)
                .TARVO_FIELD(StepRaycastProjectile, hitLayers, kUnarmedSetting)
                .TARVO_FIELD(StepRaycastProjectile, trail, kUnarmedSetting)
                .TARVO_FIELD(StepRaycastProjectile, damage, kUnarmedSetting)
                .MessageMethods()
                .TARVO_METHOD(StepRaycastProjectile, get_Speed)
                .TARVO_METHOD(StepRaycastProjectile, set_Speed);
            // Implements names the interface that UnarmedEnemy::Touch asks a touched object for,
            // and TakeDamage is the method it then calls. hitPoints and nextFireTime are
            // registered as stored settings like the rest, not as run-time state.
            r.Class<DestructibleObject>(ns, "DestructibleObject")
                .Implements<DamageReceiver>()
                .TARVO_FIELD(DestructibleObject, touchDamage, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, hitPoints, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, hitEffectPrefab, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, fireInterval, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, nextFireTime, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, projectilePrefab, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, firePoint, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, projectileSpeed, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, fireEffectPrefab, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, brokenPrefab, kUnarmedSetting)
                .TARVO_FIELD(DestructibleObject, debrisPrefab, kUnarmedSetting)
                .MessageMethods()
                .TARVO_METHOD(DestructibleObject, TakeDamage)
                .TARVO_METHOD(DestructibleObject, Fire);
        }
    }

    // The one function here that other code can call, as both helpers sit in the unnamed
    // namespace. A further class of this group goes into a helper or gets a call of its own here.
    void RegisterUnarmedCombat(ScriptRegistration& r)
    {
        RegisterUnarmedEnemy(r, GameTexts::kGameNamespace);
        RegisterProjectiles(r, GameTexts::kGameNamespace);
    }
}
