/*
 * Carries the enemy from its first frame to its death. An incoming hit runs through TakeDamage,
 * which shows its effects and then calls SetHealth; at zero that calls Die, which drops items and
 * frees the sprites within the same call. XP, popup and flash follow afterwards, while the object
 * still exists. Outgoing harm starts in the two collision messages and is held back by touchTimer,
 * which Update advances. The dead flag makes later hits and deaths do nothing.
 */
#include "Scripts/Game/Actors/UnarmedEnemy.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/RaycastHit.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/DamageKinds.h"
#include "Scripts/Game/Actors/DeadPieces.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Actors/EnemyPiece.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // A draw of 1-100 at or below the chance in percent.
        bool DropChanceHits(int32_t percent) { return percent >= Random::Range(1, 101); }
    }

    // Until this runs health is 0, so the enemy must have started before it can survive a hit.
    void UnarmedEnemy::Start()
    {
        // A maxHealth of 0 kills the enemy at once.
        SetHealth(maxHealth);
        animator = GetComponent<Animator>();
        body = GetComponent<Rigidbody>();
    }

    void UnarmedEnemy::Update()
    {
        if (body)
            body->set_angularVelocity(Vector3::get_zero());
        const float frameTime = Time::get_deltaTime();
        // Counted before the early return below, so touches keep their interval when timed drops
        // are off.
        touchTimer += frameTime;
        if (!timedDrops || !dropsActive)
            return;
        // Counting and dropping happen in different frames: the frame that carries the timer past
        // the interval only adds, and the next one drops.
        if (!(dropTimer > dropInterval))
        {
            dropTimer += frameTime;
            return;
        }
        ActorEffects::Drop(dropPrefab, poolDrops, get_transform()->get_position());
        dropTimer = 0.0f;
        if (!repeatDrops)
            dropsActive = false;
    }

    void UnarmedEnemy::OnCollisionEnter(const Ref<Collision>& collision) { Touch(collision); }
    void UnarmedEnemy::OnCollisionStay(const Ref<Collision>& collision) { Touch(collision); }

    void UnarmedEnemy::Touch(const Ref<Collision>& collision)
    {
        // The timer starts at 0, so a new enemy also waits one full interval before its first
        // touch hurts. A touch refused here leaves the timer running.
        if (!(touchTimer > touchDamageInterval))
            return;
        Ref<GameObject> target = collision->get_gameObject();
        const bool player = target->CompareTag(DamageKinds::Tag(GameTexts::kPlayerTag));
        const bool squadOrObject = !player
            && (target->CompareTag(DamageKinds::Tag(GameTexts::kSidekickTag)) || target->CompareTag(DamageKinds::Tag(GameTexts::kDestructibleTag)));
        if ((player || squadOrObject) && touchDamage >= 1)
        {
            Debug::Log(String::NewFromUTF8(player ? GameTexts::kUnarmedTouchPlayerLog : GameTexts::kUnarmedTouchOtherLog));
            // The player, the sidekick and the destructible object each take
            // the hit through their damage entry.
            if (Ref<DamageReceiver> receiver = target->GetComponent<DamageReceiver>())
                receiver->TakeDamage(touchDamage, DamageKinds::Tag(GameTexts::kNeutralAttackerTag), 0, get_transform()->get_position(), collision->get_relativeVelocity());
        }
        // Any touch restarts the timer, also one that hurt nothing.
        touchTimer = 0.0f;
    }

    void UnarmedEnemy::TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t, Vector3 hitPoint, Vector3 force)
    {
        if (dead)
            return;
        ActorEffects::Show(hitEffectPrefab, poolHitEffect, hitPoint, kEffectLifetime);
        if (soundAlarm)
        {
            ActorEffects::ShowAt(alarmPrefab, poolAlarm, get_transform()->get_position(), Quaternion::get_identity(), kEffectLifetime);
            alarmed = true;
        }
        // Stored before SetHealth, because a deadly hit reaches BreakIntoPieces inside that call
        // and the pieces take this force.
        lastHitForce = force;
        if (invulnerable)
            return;
        // With health 2 and amount 5 this passes 0, and Die has finished its work when the call
        // returns.
        SetHealth(std::max(0, health - amount));
        if (health <= 0 && giveXp)
            AwardXp(attackerTag);
        // In this class only AwardXp sets xpReward, so a hit that does not kill finds 0 and shows
        // no popup.
        if (xpPopupPrefab && xpReward > 0 && showXpPopup)
            ActorEffects::SpawnPooled(xpPopupPrefab, get_transform()->get_position(), Quaternion::get_identity())->GetComponent<XpPopup>()->Show(xpReward);
        DamageFlash();
    }

    // Another attacker's tag leaves xpReward untouched and adds nothing to the level's total. The
    // difficulty is read at the kill, not at the start.
    void UnarmedEnemy::AwardXp(const Ref<String>& attackerTag)
    {
        difficulty = PlayerPrefs::GetInt(String::NewFromUTF8(GameTexts::kDifficultyKey));
        if (Strings::Equals(attackerTag, DamageKinds::Tag(GameTexts::kPlayerTag)))
            xpReward = DifficultyLevels::Pick(difficulty, xpPlayerKillDifficulty1, xpPlayerKillDifficulty2, xpPlayerKillDifficulty3, xpPlayerKillDifficulty4);
        else if (Strings::Equals(attackerTag, DamageKinds::Tag(GameTexts::kSidekickTag)))
            xpReward = DifficultyLevels::Pick(difficulty, xpSidekickKillDifficulty1, xpSidekickKillDifficulty2, xpSidekickKillDifficulty3, xpSidekickKillDifficulty4);
        else
            return;
        LevelManager::AddXp(xpReward);
    }

    void UnarmedEnemy::SetHealth(int32_t value)
    {
        health = std::max(0, value);
        if (health == 0)
            Die();
    }

    void UnarmedEnemy::DamageFlash() { StartCoroutine(HitFlash()); }

    // Runs up to the wait inside StartCoroutine, so the sprites are red when TakeDamage returns.
    // Earlier colours are not remembered: afterwards the sprites get normalColor.
    Ref<IEnumerator> UnarmedEnemy::HitFlash()
    {
        Ref<String> exemptTag = String::NewFromUTF8(GameTexts::kFlashExemptTag);
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
            if (!sprite->CompareTag(exemptTag))
                sprite->set_color(Color::get_red());
        co_yield New<WaitForSeconds>(hitFlashDuration);
        // Looked up again: sprites may have come or gone meanwhile.
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
            if (!sprite->CompareTag(exemptTag))
                sprite->set_color(normalColor);
    }

    void UnarmedEnemy::Die()
    {
        if (dead)
            return;
        // Set before the effects and drops, so that a second call in the same frame cannot repeat
        // them.
        dead = true;
        const Vector3 position = get_transform()->get_position();
        ActorEffects::Show(deathEffectPrefab, poolDeathEffect, position, deathEffectLifetime);
        DropOnDeath();
        if (breakIntoPieces)
            BreakIntoPieces();
        // Takes effect at the end of the frame, which lets TakeDamage go on to the XP and the
        // popup. Child sprites still attached by then go with the enemy.
        Object::Destroy(get_gameObject());
    }

    void UnarmedEnemy::DropOnDeath()
    {
        const Vector3 position = get_transform()->get_position();
        // With both drops on, only the random list is rolled.
        if (randomDropOnDeath)
        {
            // A missing list counts as empty. With 2 entries the index drawn below is 0 or 1, as
            // the upper bound is excluded.
            const int32_t count = randomDropPrefabs ? randomDropPrefabs->GetLength() : 0;
            if (DropChanceHits(randomDropChance) && count > 0)
                ActorEffects::Drop(randomDropPrefabs->Get(Random::Range(0, count)), poolDeathDrop, position);
        }
        else if (dropOnDeath && DropChanceHits(deathDropChance))
            ActorEffects::Drop(deathDropPrefab, poolDeathDrop, position);
    }

    // A piece chosen to disappear still passes through the remaining steps, since it exists until
    // the frame ends.
    void UnarmedEnemy::BreakIntoPieces()
    {
        const int32_t layer = DeadPieces::Layer();
        const RigidbodyConstraints frozen = static_cast<RigidbodyConstraints>(static_cast<int32_t>(RigidbodyConstraints::FreezeRotationX) | static_cast<int32_t>(RigidbodyConstraints::FreezeRotationY));
        Ref<String> exemptTag = String::NewFromUTF8(GameTexts::kFlashExemptTag);
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
        {
            if (sprite->GetComponent<KeepAttached>() || sprite->CompareTag(exemptTag))
                continue;
            Ref<GameObject> piece = sprite->get_gameObject();
            // One piece in three disappears at the end of the frame.
            if (Random::Range(0, 3) == 2)
                Object::Destroy(piece);
            // Without this the piece would be destroyed together with the enemy.
            sprite->get_transform()->set_parent(Ref<Transform>());
            piece->AddComponent<SphereCollider>()->set_radius(pieceColliderRadius);
            Ref<Rigidbody> pieceBody = piece->AddComponent<Rigidbody>();
            piece->set_layer(layer);
            pieceBody->set_angularDrag(DeadPieces::kAngularDrag);
            pieceBody->set_drag(pieceDrag);
            pieceBody->set_constraints(frozen);
            // The random part has length 10, so pieces fly apart even if no hit left a force.
            pieceBody->AddForce(Random::get_onUnitSphere() * kPieceForce + lastHitForce * DeadPieces::kHitForceFactor);
            sprite->set_color(piecesStayWhite ? Color::get_white() : Color::get_red());
            if (addComponentToPieces)
                piece->AddComponent<EnemyPiece>();
        }
    }

    bool UnarmedEnemy::CanSeePlayer()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return false;
        const Vector3 position = get_transform()->get_position();
        const Vector3 toPlayer = player->get_transform()->get_position() - position;
        RaycastHit hit;
        // The ray ends at the player's position, so objects behind the player do not count.
        // Hitting nothing means a clear view, as with a player that has no collider.
        if (!Physics::Raycast(position, toPlayer, hit, toPlayer.get_magnitude(), Physics::kDefaultRaycastLayers))
            return true;
        // Only the first object hit is judged, by a Player component on the collider's own object.
        return seesThroughObstacles || hit.get_collider()->GetComponent<Player>();
    }
}
