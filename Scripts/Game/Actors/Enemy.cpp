/*
 * Carries the armed enemy through being hurt, healed, touched and killed. Health changes pass
 * through SetHealth, which calls Die as soon as the value is 0, so whatever death needs (the XP
 * reward, the force of the last hit) has to be stored before health is lowered. TakeDamage keeps
 * that order and credits the kill afterwards, when it can read the result. The frame update runs
 * the touch and drop timers; the collision callbacks only test and restart the touch timer.
 * Walking and firing run beside this in the Brain routine, which Start launches and which also
 * gives the enemy its first health.
 */
#include "Scripts/Game/Actors/Enemy.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/DamageKinds.h"
#include "Scripts/Game/Actors/DestructibleObject.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Actors/EnemyPiece.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        bool IsTag(const Ref<String>& tag, const char* text) { return Strings::Equals(tag, DamageKinds::Tag(text)); }
    }

    void Enemy::Ctor() { waypoints = New<List<Vector3>>(); }

    void Enemy::Awake()
    {
        animator = GetComponent<Animator>();
        audioSource = GetComponent<AudioSource>();
        body = GetComponent<Rigidbody>();
        motor = GetComponent<MovementMotor>();
        // Worked out once from the configured range, so that repeated alerts assign the same value
        // instead of doubling again: a range of 10 gives 20 however often the enemy is alerted.
        alertedSightRange = 2.0f * sightRange;
    }

    void Enemy::Start() { StartCoroutine(Brain()); }

    void Enemy::TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, Vector3 hitPoint, Vector3 force)
    {
        if (dead)
            return;
        const Vector3 position = get_transform()->get_position();
        ActorEffects::ShowAt(hitEffectPrefab, poolHitEffect, ActorEffects::InFront(hitPoint), get_transform()->get_rotation(), kEffectLifetime);
        if (spawnBlood)
            ActorEffects::ShowAt(bloodEffectPrefab, poolBlood, position, Quaternion::get_identity(), kEffectLifetime);
        // Has to come before SetHealth: a killing hit runs Die inside that call, and the popup
        // there shows xpReward.
        SelectXpReward(attackerTag);
        Alert();
        // Stored before SetHealth as well, because BreakIntoPieces adds this force to the pieces
        // during the same call.
        lastHitForce = force;
        SetHealth(std::max(health - amount, 0));
        // By-type counters and XP are credited here and not in Die, since only here are the
        // attacker's tag and damage type known. A death caused by calling Die directly adds no XP.
        if (health <= 0)
        {
            LevelManager::CountArmedEnemyDeathByType(damageType);
            if (IsTag(attackerTag, GameTexts::kPlayerTag))
            {
                LevelManager::CountPlayerKillByType(damageType);
                LevelManager::AddXp(KillXp(true));
            }
            else if (IsTag(attackerTag, GameTexts::kSidekickTag))
            {
                LevelManager::CountSidekickKillByType(damageType);
                LevelManager::AddXp(KillXp(false));
            }
        }
        // On a killing hit the detached pieces are no longer children at this point, so the flash
        // does not find them and they keep the colour given in BreakIntoPieces.
        StartCoroutine(DamageFlash());
    }

    // Serves both the popup's reward and the XP really credited, so the two agree for one hit. At
    // difficulty 3 a player's kill gives xpPlayerKillDifficulty3; a value such as 7 gives the
    // difficulty 2 amount.
    int32_t Enemy::KillXp(bool byPlayer) const
    {
        // 0 before the routine has read the difficulty: it plays as 2.
        if (byPlayer)
            return DifficultyLevels::Pick(difficulty, xpPlayerKillDifficulty1, xpPlayerKillDifficulty2, xpPlayerKillDifficulty3, xpPlayerKillDifficulty4);
        return DifficultyLevels::Pick(difficulty, xpSidekickKillDifficulty1, xpSidekickKillDifficulty2, xpSidekickKillDifficulty3, xpSidekickKillDifficulty4);
    }

    // Any other attacker leaves xpReward as it was, so it holds the reward of the latest player or
    // sidekick hit, or 0 if there was none.
    void Enemy::SelectXpReward(const Ref<String>& attackerTag)
    {
        if (IsTag(attackerTag, GameTexts::kPlayerTag))
            xpReward = KillXp(true);
        else if (IsTag(attackerTag, GameTexts::kSidekickTag))
            xpReward = KillXp(false);
    }

    void Enemy::Alert()
    {
        // This kind of enemy changes its speed alone; sight, aggression and the alerted flag stay
        // as they were. The doubling builds on the current speed: 5 becomes 10 after one hit and
        // 20 after two.
        if (speedsUpWhenHit)
        {
            moveSpeed *= 2.0f;
            return;
        }
        sightRange = alertedSightRange;
        aggressive = true;
        seesThroughObstacles = true;
        alerted = true;
    }

    // Reaching 0 by any route ends in Die, including Brain's first call, so a maxHealth of 0 kills
    // the enemy when its routine starts.
    void Enemy::SetHealth(int32_t value)
    {
        health = std::max(value, 0);
        if (health == 0)
            Die();
    }

    void Enemy::AddHealth(int32_t amount)
    {
        if (health != maxHealth && healEffectPrefab)
            Object::Instantiate(healEffectPrefab, ActorEffects::InFront(get_transform()->get_position()), Quaternion::get_identity());
        // Capped at the maximum: 8 of 10 plus 5 gives 10. The effect above is skipped at full
        // health, though this call is still made.
        SetHealth(std::min(maxHealth, health + amount));
    }

    Ref<IEnumerator> Enemy::DamageFlash()
    {
        Ref<String> exemptTag = DamageKinds::Tag(GameTexts::kFlashExemptTag);
        // The sprites are collected before the wait so that exactly those turned red are turned
        // back. They return to white, not to a remembered colour, and when two flashes overlap the
        // first to finish whitens the sprites for both.
        Ref<List<Ref<SpriteRenderer>>> flashed = New<List<Ref<SpriteRenderer>>>();
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
            if (!sprite->CompareTag(exemptTag))
                flashed->Add(sprite);
        for (Ref<SpriteRenderer> sprite : flashed)
            sprite->set_color(Color::get_red());
        co_yield New<WaitForSeconds>(hitFlashDuration);
        for (Ref<SpriteRenderer> sprite : flashed)
            sprite->set_color(Color::get_white());
    }

    void Enemy::Die()
    {
        if (dead)
            return;
        dead = true;
        const Vector3 position = get_transform()->get_position();
        ActorEffects::Show(deathEffectPrefab, poolDeathEffect, position, deathEffectLifetime);
        // The popup prefab must carry an XpPopup, as the component is used without a test.
        if (xpPopupPrefab && showXpPopup)
            ActorEffects::SpawnPooled(xpPopupPrefab, position, Quaternion::get_identity())->GetComponent<XpPopup>()->Show(xpReward);
        if (countKill)
            LevelManager::CountKill();
        // A chance of 25 drops for draws 1-25 of 1-100.
        if (dropOnDeath && deathDropChance >= Random::Range(1, 101))
            ActorEffects::Drop(deathDropPrefab, poolDeathDrop, position);
        if (breakIntoPieces)
            BreakIntoPieces();
        if (spawnDeathObjectA)
            ActorEffects::SpawnPooled(deathObjectAPrefab, ActorEffects::InFront(position), Quaternion::get_identity());
        if (spawnDeathObjectB)
            ActorEffects::SpawnPooled(deathObjectBPrefab, ActorEffects::InFront(position), Quaternion::get_identity());
        // Destruction waits for the end of the frame, which lets TakeDamage go on reading health
        // after SetHealth returns.
        Object::Destroy(get_gameObject());
    }

    void Enemy::BreakIntoPieces()
    {
        const int32_t layer = LayerMask::NameToLayer(DamageKinds::Tag(GameTexts::kDeadPiecesLayerName));
        // Leaves only rotation about z free, so the flat sprites spin in their own plane without
        // tipping over.
        const RigidbodyConstraints frozen = static_cast<RigidbodyConstraints>(static_cast<int32_t>(RigidbodyConstraints::FreezeRotationX) | static_cast<int32_t>(RigidbodyConstraints::FreezeRotationY));
        Ref<String> exemptTag = DamageKinds::Tag(GameTexts::kFlashExemptTag);
        Ref<String> whiteTag = DamageKinds::Tag(GameTexts::kWhitePiecesTag);
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
        {
            // Skipped sprites stay children of the enemy and vanish with it.
            if (sprite->GetComponent<KeepAttached>() || sprite->CompareTag(exemptTag))
                continue;
            Ref<GameObject> piece = sprite->get_gameObject();
            // One piece in three disappears.
            if (Random::Range(0, 3) == 2)
            {
                Object::Destroy(piece);
                continue;
            }
            // Without this detachment the piece would be destroyed together with its parent at the
            // end of the frame.
            sprite->get_transform()->set_parent(Ref<Transform>());
            sprite->set_enabled(true);
            piece->AddComponent<SphereCollider>()->set_radius(pieceColliderRadius);
            Ref<Rigidbody> pieceBody = piece->AddComponent<Rigidbody>();
            piece->set_layer(layer);
            pieceBody->set_angularDrag(kPieceAngularDrag);
            pieceBody->set_drag(pieceDrag);
            pieceBody->set_constraints(frozen);
            // A random unit direction times -10 plus ten times the last hit's force: a hit force
            // of length 1 therefore weighs as much as the random push.
            pieceBody->AddForce(Random::get_onUnitSphere() * kPieceForce + lastHitForce * kPieceHitForceFactor, ForceMode::Force);
            // The condition groups as (piecesStayWhite or the white tag), then white, else red.
            sprite->set_color(piecesStayWhite || piece->CompareTag(whiteTag) ? Color::get_white() : Color::get_red());
            if (addComponentToPieces)
                piece->AddComponent<EnemyPiece>();
        }
    }

    void Enemy::Update()
    {
        body->set_angularVelocity(Vector3::get_zero());
        const float frameTime = Time::get_deltaTime();
        // Starts at 0, so a new enemy too must wait out touchDamageInterval before its first touch
        // counts.
        touchTimer += frameTime;
        if (timedDrops && dropsActive)
        {
            // The drop falls in the frame after the timer has passed the interval. Without
            // repeatDrops the first drop also switches the timer off for good.
            if (dropTimer > dropInterval)
            {
                ActorEffects::Drop(dropPrefab, poolDrops, get_transform()->get_position());
                dropTimer = 0.0f;
                if (!repeatDrops)
                    dropsActive = false;
            }
            else
                dropTimer += frameTime;
        }
        if (showHealthBar)
        {
            // The casts keep the fraction: 1 of 2 gives 0.5, where integer division would give 0.
            // Only the bar's x scale follows it.
            healthRatio = static_cast<float>(health) / static_cast<float>(maxHealth);
            if (!healthBar)
                Debug::Log(DamageKinds::Tag(GameTexts::kMissingHealthBarLog));
            else
                healthBar->get_transform()->set_localScale(Vector3(healthRatio, 1.0f, 1.0f));
        }
    }

    void Enemy::FixedUpdate() { UpdateMovement(); }

    void Enemy::OnCollisionEnter(const Ref<Collision>& collision) { TouchContact(collision, true); }
    // Lets a lasting contact hurt a sidekick again each time the interval has passed, without a
    // new collision.
    void Enemy::OnCollisionStay(const Ref<Collision>& collision) { TouchContact(collision, false); }

    void Enemy::TouchContact(const Ref<Collision>& collision, bool firstContact)
    {
        // Contacts within the interval do nothing and leave the timer running, so constant
        // touching cannot hold the damage back.
        if (!(touchTimer > touchDamageInterval))
            return;
        // The hit on the player joins with its damage entry; any other
        // contact restarts the timer. A destructible object is hurt on
        // first contact only, by no one.
        Ref<GameObject> touched = collision->get_gameObject();
        // The tag stands for the component: an object tagged as a sidekick must have a Sidekick,
        // which is used untested. The same holds for the destructible branch.
        if (touchDamage > 0 && touched->CompareTag(DamageKinds::Tag(GameTexts::kSidekickTag)))
        {
            touched->GetComponent<Sidekick>()->TakeDamage(touchDamage, DamageKinds::Tag(GameTexts::kArmedEnemyTag), 0, get_transform()->get_position(), collision->get_relativeVelocity());
            FireAnimatorTrigger();
        }
        else if (touchDamage > 0 && touched->CompareTag(DamageKinds::Tag(GameTexts::kDestructibleTag)))
        {
            // If the first contact falls within the touch interval it returns above, and the
            // object is then hurt only by a new collision.
            if (firstContact)
            {
                touched->GetComponent<DestructibleObject>()->TakeDamage(touchDamage, DamageKinds::Tag(GameTexts::kNeutralAttackerTag), 0, get_transform()->get_position(),
                    collision->get_relativeVelocity());
                FireAnimatorTrigger();
            }
            else
                Debug::Log(DamageKinds::Tag(GameTexts::kEnemyDestructibleContactLog));
        }
        touchTimer = 0.0f;
    }

    void Enemy::FireAnimatorTrigger()
    {
        if (fireTriggerOnTouch && animator)
            animator->SetTrigger(AnimatorParameterIds::Get(AnimatorParameterIds::kThrow));
    }

    void Enemy::OnTriggerEnter(const Ref<Collider>& other)
    {
        // Once the alerted flag is set, further alert triggers are ignored.
        if (other->CompareTag(DamageKinds::Tag(GameTexts::kAlertTriggerTag)) && !alerted)
            Alert();
    }
}
