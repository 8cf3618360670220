#include "Scripts/Game/Actors/UnarmedCombatRegistration.h"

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
        constexpr uint32_t kSetting = kFieldPublic;
        constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;

        void RegisterUnarmedEnemy(ScriptRegistration& r, const char* ns)
        {
            r.Class<UnarmedEnemy>(ns, "UnarmedEnemy")
                .Implements<DamageReceiver>()
                .TARVO_FIELD(UnarmedEnemy, maxHealth, kSetting)
                .TARVO_FIELD(UnarmedEnemy, giveXp, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty1, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty2, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty3, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPlayerKillDifficulty4, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty1, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty2, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty3, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpSidekickKillDifficulty4, kSetting)
                .TARVO_FIELD(UnarmedEnemy, showXpPopup, kSetting)
                .TARVO_FIELD(UnarmedEnemy, xpPopupPrefab, kSetting)
                .TARVO_FIELD(UnarmedEnemy, poolHitEffect, kSetting)
                .TARVO_FIELD(UnarmedEnemy, hitEffectPrefab, kSetting)
                .TARVO_FIELD(UnarmedEnemy, hitFlashDuration, kSetting)
                .TARVO_FIELD(UnarmedEnemy, poolDeathEffect, kSetting)
                .TARVO_FIELD(UnarmedEnemy, deathEffectPrefab, kSetting)
                .TARVO_FIELD(UnarmedEnemy, deathEffectLifetime, kSetting)
                .TARVO_FIELD(UnarmedEnemy, invulnerable, kSetting)
                .TARVO_FIELD(UnarmedEnemy, seesThroughObstacles, kSetting)
                .TARVO_FIELD(UnarmedEnemy, breakIntoPieces, kSetting)
                .TARVO_FIELD(UnarmedEnemy, pieceColliderRadius, kSetting)
                .TARVO_FIELD(UnarmedEnemy, pieceDrag, kSetting)
                .TARVO_FIELD(UnarmedEnemy, addComponentToPieces, kSetting)
                .TARVO_FIELD(UnarmedEnemy, piecesStayWhite, kSetting)
                .TARVO_FIELD(UnarmedEnemy, normalColor, kSetting)
                .TARVO_FIELD(UnarmedEnemy, touchDamage, kSetting)
                .TARVO_FIELD(UnarmedEnemy, touchDamageInterval, kSetting)
                .TARVO_FIELD(UnarmedEnemy, timedDrops, kSetting)
                .TARVO_FIELD(UnarmedEnemy, dropInterval, kSetting)
                .TARVO_FIELD(UnarmedEnemy, repeatDrops, kSetting)
                .TARVO_FIELD(UnarmedEnemy, poolDrops, kSetting)
                .TARVO_FIELD(UnarmedEnemy, dropPrefab, kSetting)
                .TARVO_FIELD(UnarmedEnemy, dropOnDeath, kSetting)
                .TARVO_FIELD(UnarmedEnemy, deathDropChance, kSetting)
                .TARVO_FIELD(UnarmedEnemy, poolDeathDrop, kSetting)
                .TARVO_FIELD(UnarmedEnemy, deathDropPrefab, kSetting)
                .TARVO_FIELD(UnarmedEnemy, randomDropOnDeath, kSetting)
                .TARVO_FIELD(UnarmedEnemy, randomDropChance, kSetting)
                .TARVO_FIELD(UnarmedEnemy, randomDropPrefabs, kSetting)
                .TARVO_FIELD(UnarmedEnemy, alarmed, kSetting)
                .TARVO_FIELD(UnarmedEnemy, soundAlarm, kSetting)
                .TARVO_FIELD(UnarmedEnemy, poolAlarm, kSetting)
                .TARVO_FIELD(UnarmedEnemy, alarmPrefab, kSetting)
                .TARVO_FIELD(UnarmedEnemy, difficulty, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, xpReward, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, touchTimer, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, dropTimer, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, dropsActive, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, lastHitForce, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, health, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, animator, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, body, kRunTime)
                .TARVO_FIELD(UnarmedEnemy, dead, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(UnarmedEnemy, TakeDamage)
                .TARVO_METHOD(UnarmedEnemy, SetHealth)
                .TARVO_METHOD(UnarmedEnemy, GetHealth)
                .TARVO_METHOD(UnarmedEnemy, Die)
                .TARVO_METHOD(UnarmedEnemy, DamageFlash)
                .TARVO_METHOD(UnarmedEnemy, HitFlash)
                .TARVO_METHOD(UnarmedEnemy, CanSeePlayer);
        }

        void RegisterProjectiles(ScriptRegistration& r, const char* ns)
        {
            r.Class<RaycastProjectile>(ns, "RaycastProjectile")
                .TARVO_FIELD(RaycastProjectile, speed, kSetting)
                .TARVO_FIELD(RaycastProjectile, minSpeed, kSetting)
                .TARVO_FIELD(RaycastProjectile, maxSpeed, kSetting)
                .TARVO_FIELD(RaycastProjectile, hitLayers, kSetting)
                .TARVO_FIELD(RaycastProjectile, trail, kSetting)
                .TARVO_FIELD(RaycastProjectile, damage, kSetting)
                .TARVO_FIELD(RaycastProjectile, passThroughArmedEnemies, kSetting)
                .MessageMethods()
                .TARVO_METHOD(RaycastProjectile, get_Speed)
                .TARVO_METHOD(RaycastProjectile, set_Speed);
            r.Class<StepRaycastProjectile>(ns, "StepRaycastProjectile")
                .TARVO_FIELD(StepRaycastProjectile, speed, kSetting)
                .TARVO_FIELD(StepRaycastProjectile, hitLayers, kSetting)
                .TARVO_FIELD(StepRaycastProjectile, trail, kSetting)
                .TARVO_FIELD(StepRaycastProjectile, damage, kSetting)
                .MessageMethods()
                .TARVO_METHOD(StepRaycastProjectile, get_Speed)
                .TARVO_METHOD(StepRaycastProjectile, set_Speed);
            r.Class<DestructibleObject>(ns, "DestructibleObject")
                .Implements<DamageReceiver>()
                .TARVO_FIELD(DestructibleObject, touchDamage, kSetting)
                .TARVO_FIELD(DestructibleObject, hitPoints, kSetting)
                .TARVO_FIELD(DestructibleObject, hitEffectPrefab, kSetting)
                .TARVO_FIELD(DestructibleObject, fireInterval, kSetting)
                .TARVO_FIELD(DestructibleObject, nextFireTime, kSetting)
                .TARVO_FIELD(DestructibleObject, projectilePrefab, kSetting)
                .TARVO_FIELD(DestructibleObject, firePoint, kSetting)
                .TARVO_FIELD(DestructibleObject, projectileSpeed, kSetting)
                .TARVO_FIELD(DestructibleObject, fireEffectPrefab, kSetting)
                .TARVO_FIELD(DestructibleObject, brokenPrefab, kSetting)
                .TARVO_FIELD(DestructibleObject, debrisPrefab, kSetting)
                .MessageMethods()
                .TARVO_METHOD(DestructibleObject, TakeDamage)
                .TARVO_METHOD(DestructibleObject, Fire);
        }
    }

    void RegisterUnarmedCombat(ScriptRegistration& r)
    {
        RegisterUnarmedEnemy(r, GameTexts::kGameNamespace);
        RegisterProjectiles(r, GameTexts::kGameNamespace);
    }
}
