/*
 * Carries a projectile from its spawn through flight, hit or blast to its removal. OnSpawned
 * derives the owner kind, attacker tag and damage type from the shooter and projectile kind, and
 * the later hits and counters read those fields. Update then drives one of two paths: a ray that
 * ends in HitReceiver, or a fuse whose opened collider brings the physics messages that deal the
 * damage. Both paths pass the amount from ApplyOwnerBonus to the target's TakeDamage. Remove
 * honours the pooled flag, while Explode destroys the object even when it came from the pool.
 */
#include "Scripts/Game/Actors/Bullet.h"

#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/DamageKinds.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Effects/Scene/LockableGate.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Enemy bullets' speed factor by difficulty.
        float EnemySpeedFactor(int32_t difficulty) { return DifficultyLevels::Pick(difficulty, 0.5f, 0.75f, 1.15f, 1.5f); }

        bool HasTag(const Ref<GameObject>& target, const char* tag) { return target->CompareTag(DamageKinds::Tag(tag)); }

        // The damage entry of an enemy that a contact or a blast damages by
        // its tag: its armed-enemy component.
        Ref<DamageReceiver> EnemyDamageEntry(const Ref<GameObject>& target) { return target->GetComponent<Enemy>(); }

        // Where the bullet says so, an enemy-tagged object's UnarmedEnemy
        // comes before its armed-enemy component.
        Ref<DamageReceiver> UnarmedFirstEntry(const Ref<GameObject>& target)
        {
            if (Ref<UnarmedEnemy> unarmed = target->GetComponent<UnarmedEnemy>())
                return unarmed;
            return EnemyDamageEntry(target);
        }

        // The blast counters count only the grenade and rocket types.
        bool IsBlastType(int32_t damageType) { return damageType == 5 || damageType == 3; }
    }

    void Bullet::OnSpawned()
    {
        // Drawn afresh on each spawn, which also drops the difficulty factor that an earlier
        // flight multiplied into speed. The default bounds of 20 and 20 give 20.
        speed = Random::Range(minSpeed, maxSpeed);
        // StepFuse reads an enabled collider as a blast already dealt, so a fuse bullet has to
        // start with it off.
        if (fuse)
            GetComponent<Collider>()->set_enabled(false);
        const PlayerStatics& statics = Player::statics;
        get_transform()->set_localScale(statics.sizeActive ? Vector3(statics.sizeScale, statics.sizeScale, statics.normalScale)
                                                           : Vector3(statics.normalScale, statics.normalScale, statics.normalScale));
        ownerKind = DamageKinds::OwnerKindOfShooter(shooter);
        // Reads ownerKind, so it has to follow the assignment above.
        SetOwnerTag();
        damageType = DamageKinds::DamageTypeOfProjectile(projectileKind);
        if (ownerKind == DamageKinds::kArmedEnemyOwner)
        {
            // The stored difficulty slows or speeds armed enemies' bullets alone: a drawn speed of
            // 20 becomes 10 at difficulty 1 and 30 at difficulty 4.
            difficulty = PlayerPrefs::GetInt(String::NewFromUTF8(GameTexts::kDifficultyKey));
            speed *= EnemySpeedFactor(difficulty);
        }
    }

    int32_t Bullet::ApplyOwnerBonus() const { return ownerKind == DamageKinds::kPlayerOwner ? damage + Player::statics.damageBonus : damage; }

    void Bullet::SetOwnerTag() { attackerTag = DamageKinds::Tag(DamageKinds::AttackerTagOfOwner(ownerKind)); }

    void Bullet::ResetCollider()
    {
        // OnSpawned does not touch the timer, so a pooled bullet has to be reset before it is
        // parked. Otherwise its next flight would start with the fuse already burnt down.
        fuseTimer = 0.0f;
        GetComponent<Collider>()->set_enabled(false);
    }

    void Bullet::Update()
    {
        const float frameTime = Time::get_deltaTime();
        const float step = speed * frameTime;
        // A paused game or a speed of 0 gives a step of 0, and then the bullet neither casts a ray
        // nor moves.
        if (step > 0.0f)
            Fly(step);
        if (fuse)
            StepFuse(frameTime);
    }

    void Bullet::Fly(float step)
    {
        Ref<Transform> transform = get_transform();
        RaycastHit hit;
        // A fuse bullet flies through everything, so its ray is not cast.
        if (fuse || !Physics::Raycast(transform->get_position(), transform->get_up(), hit, step, hitLayers.m_Mask))
        {
            transform->Translate(Vector3::get_up() * step);
            // Pulls the bullet back to the z = 0 plane after the move: an unrotated bullet at z
            // 0.5 is moved by -0.5.
            transform->Translate(Vector3::get_forward() * -transform->get_position().z);
            return;
        }
        HitReceiver(hit.get_collider(), hit.get_point());
    }

    void Bullet::HitReceiver(const Ref<Collider>& hit, Vector3 point)
    {
        Ref<GameObject> target = hit->get_gameObject();
        const bool armedEnemy = HasTag(target, GameTexts::kArmedEnemyTag);
        if (Ref<DamageReceiver> receiver = target->GetComponent<DamageReceiver>())
        {
            // The force is the flight direction times the speed, so an upright bullet at speed 20
            // passes (0, 20, 0). The amount includes the bonus, for example 3 + 2 = 5.
            receiver->TakeDamage(ApplyOwnerBonus(), attackerTag, damageType, point, get_transform()->get_up() * speed);
            // The counters count types 1-5 only, each on its projectile kind's counter.
            if (armedEnemy)
            {
                if (ownerKind == DamageKinds::kSidekickOwner)
                    LevelManager::CountSidekickHit(damageType);
                else if (ownerKind == DamageKinds::kPlayerOwner)
                    LevelManager::CountPlayerHit(damageType);
            }
            else if ((HasTag(target, GameTexts::kPlayerTag) || HasTag(target, GameTexts::kSidekickTag)) && ownerKind == DamageKinds::kArmedEnemyOwner)
                LevelManager::CountEnemyHit(damageType);
        }
        // A piercing bullet leaves before the effect and the removal, and Fly does not move it on
        // a hit. It therefore hits the same enemy again in the next frame while its ray still
        // reaches it.
        if (armedEnemy && piercesArmedEnemies)
            return;
        // From here on a target without a receiver is treated like one with it: the bullet is
        // spent either way. The effect appears at the bullet's position, not at the point of the
        // hit.
        ActorEffects::Show(impactEffectPrefab, poolImpactEffect, get_transform()->get_position(), impactEffectLifetime);
        Remove();
        SetOwnerTag();
        ReactToHit(target);
    }

    void Bullet::ReactToHit(const Ref<GameObject>& target)
    {
        if (!HasTag(target, GameTexts::kHitReactorTag))
            return;
        if (Ref<LockableGate> gate = target->GetComponent<LockableGate>())
            gate->OnShot(damageType, ownerKind);
    }

    void Bullet::StepFuse(float frameTime)
    {
        // The fuse has three stages, one per call at most: count up, open the collider, remove.
        // With a fuse of 0.05 and frames of 0.02 the timer passes 0.05 in the third frame, the
        // fourth opens the collider and the fifth removes the bullet.
        if (fuseTime > fuseTimer)
        {
            fuseTimer += frameTime;
            return;
        }
        Ref<Collider> collider = GetComponent<Collider>();
        // The collider's own state tells the last two stages apart, so other code must not switch
        // it on while the fuse burns.
        if (collider->get_enabled())
        {
            if (pooled)
                ResetCollider();
            Remove();
            return;
        }
        // On until the next frame: the physics steps between deal the blast.
        collider->set_enabled(true);
        ActorEffects::Show(fuseEffectPrefab, poolFuseEffect, get_transform()->get_position(), fuseEffectLifetime);
    }

    void Bullet::Remove()
    {
        if (pooled)
            ActorEffects::EffectsPool()->Despawn(get_transform());
        else
            Object::Destroy(get_gameObject());
    }

    void Bullet::Damage(const Ref<GameObject>& target, Vector3 force)
    {
        // Goes straight to the armed-enemy component, even if the target also has an UnarmedEnemy.
        // The target must carry an Enemy.
        EnemyDamageEntry(target)->TakeDamage(ApplyOwnerBonus(), attackerTag, damageType, get_transform()->get_position(), force);
    }

    void Bullet::DamageSquad(const Ref<GameObject>& target, bool player, Vector3 force)
    {
        DamageKinds::SquadEntry(target, player)->TakeDamage(ApplyOwnerBonus(), attackerTag, damageType, get_transform()->get_position(), force);
    }

    void Bullet::DamageEnemy(const Ref<GameObject>& target, Vector3 force)
    {
        UnarmedFirstEntry(target)->TakeDamage(ApplyOwnerBonus(), attackerTag, damageType, get_transform()->get_position(), force);
    }

    void Bullet::OnCollisionEnter(const Ref<Collision>& collision)
    {
        Ref<GameObject> target = collision->get_gameObject();
        const Vector3 force = collision->get_relativeVelocity();
        const bool armedEnemy = HasTag(target, GameTexts::kArmedEnemyTag);
        // This damage leaves the bullet in place; the explosions below have their own conditions.
        if (collisionDamagesEnemies && (armedEnemy || HasTag(target, GameTexts::kUnarmedEnemyTag)))
            DamageEnemy(target, force);
        const bool player = HasTag(target, GameTexts::kPlayerTag);
        if (explodesOnContact && damagesPlayerAndSidekicks && (player || HasTag(target, GameTexts::kSidekickTag)))
        {
            DamageSquad(target, player, force);
            Explode();
        }
        // Unarmed enemies do not set off a contact explosion, and an armed one does so only with
        // contactDamagesEnemies set.
        if (explodesOnContact && armedEnemy && contactDamagesEnemies)
        {
            Damage(target, force);
            Explode();
        }
    }

    void Bullet::OnTriggerEnter(const Ref<Collider>& other)
    {
        // The squad carries none of the enemy tags the fuse's steps look
        // for, so this step may come first.
        if (damagesPlayerAndSidekicks)
            SquadTrigger(other);
        // Squad damage above works for a bullet without a fuse too; the enemy, gate and chain
        // steps below belong to fuse blasts.
        if (!fuse)
            return;
        Ref<GameObject> target = other->get_gameObject();
        if (HasTag(target, GameTexts::kArmedEnemyTag) && triggerDamagesArmedEnemies)
        {
            // The push is the velocity of the body the collider belongs to, so an armed enemy
            // needs a Rigidbody to be caught by a blast.
            DamageEnemy(target, other->get_attachedRigidbody()->get_velocity());
            if (IsBlastType(damageType))
            {
                if (ownerKind == DamageKinds::kSidekickOwner)
                    LevelManager::CountSidekickHit(damageType);
                else if (ownerKind == DamageKinds::kPlayerOwner)
                    LevelManager::CountPlayerHit(damageType);
            }
        }
        else if (HasTag(target, GameTexts::kUnarmedEnemyTag))
        {
            // An unarmed enemy without a body is pushed by the bullet's position.
            if (Ref<UnarmedEnemy> unarmed = target->GetComponent<UnarmedEnemy>())
            {
                Ref<Rigidbody> body = target->GetComponent<Rigidbody>();
                unarmed->TakeDamage(ApplyOwnerBonus(), attackerTag, damageType, get_transform()->get_position(), body ? body->get_velocity() : get_transform()->get_position());
            }
            else
                Damage(target, other->get_attachedRigidbody()->get_velocity());
        }
        else
            ReactToHit(target);
        // Chain reaction: whatever the target's tag, a bullet that explodes on contact and allows
        // it is set off by this blast.
        Ref<Bullet> bullet = target->GetComponent<Bullet>();
        if (bullet && bullet->explodesOnContact && bullet->detonatedByBlasts)
            bullet->Explode();
    }

    void Bullet::SquadTrigger(const Ref<Collider>& other)
    {
        Ref<GameObject> target = other->get_gameObject();
        const bool player = HasTag(target, GameTexts::kPlayerTag);
        if (!player && !HasTag(target, GameTexts::kSidekickTag))
            return;
        // A captive is passed by, freed or not.
        if (player || !target->GetComponent<Sidekick>()->captive)
            DamageSquad(target, player, other->get_attachedRigidbody()->get_velocity());
        // Stands outside the captive check, so an armed enemy's blast of type 3 or 5 counts as a
        // hit even on a captive that takes no damage.
        if (ownerKind == DamageKinds::kArmedEnemyOwner && IsBlastType(damageType))
            LevelManager::CountEnemyHit(damageType);
    }

    void Bullet::Explode()
    {
        ActorEffects::Show(contactEffectPrefab, poolContactEffect, get_transform()->get_position(), ActorEffects::kDefaultLifetime);
        // The short delay keeps the bullet alive for the rest of the current message, so callers
        // may still use it after Explode returns.
        Object::Destroy(get_gameObject(), kExplodeDelay);
    }
}
