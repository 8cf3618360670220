/*
 * Runs a squad member's life from waking to breaking apart, apart from its weapon code. The frame
 * update aims, fires, counts down power-ups and scales the meter, while the fixed update moves the
 * body, with followingPath choosing between mirroring the stick and walking waypoints. Health
 * changes here go through SetHealth, which calls Die at zero; TakeDamage adds the XP and the death
 * counters around it. Waiting() holds a captive back from moving and firing until Free flips it,
 * and Start must have read the difficulty before any XP is granted.
 */
#include "Scripts/Game/Actors/Sidekick.h"

#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/DeadPieces.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/HurtFlash.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/PlayerControls.h"
#include "Scripts/Game/Actors/PowerUpSlots.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> SidekickText(const char* text) { return String::NewFromUTF8(text); }

        // The camera's mover holds damage off while it glides; a scene
        // without a tagged camera or a mover has no glide.
        bool CameraGliding()
        {
            // The camera is looked up by tag on each call, so callers do best to test cheaper
            // conditions first, as TakeDamage does.
            Ref<GameObject> camera = GameObject::FindWithTag(SidekickText(GameTexts::kMainCameraTag));
            if (!camera)
                return false;
            Ref<CameraMover> mover = camera->GetComponent<CameraMover>();
            return mover && mover->get_IsMoving();
        }
    }

    Ref<Transform> Sidekick::get_Instance()
    {
        Ref<Sidekick> registered = instance.Get();
        return registered ? registered->get_transform() : Ref<Transform>();
    }

    // Unlike get_Instance, this and SetHealthStatic have no answer for an empty registration: a
    // sidekick must have run Awake and still be registered when they are called.
    int32_t Sidekick::GetRegisteredValue() { return instance.Get()->health; }
    void Sidekick::SetHealthStatic(int32_t value) { instance.Get()->SetHealth(value); }

    void Sidekick::Awake()
    {
        instance = RefTo(this);
        // Health starts at 0, so this first call counts as a rise and plays no hurt sound or
        // flash. A maxHealth of 0 leads straight into Die.
        SetHealth(maxHealth);
        meterMaximum = maxHealth;
        body = GetComponent<Rigidbody>();
        motor = GetComponent<MovementMotor>();
    }

    void Sidekick::Start()
    {
        animator = GetComponent<Animator>();
        // The default weapon is remembered beside the current one because the power-up step
        // receives both.
        defaultWeapon = currentWeapon = startWeapon;
        ApplyWeaponSettings();
        // This comes before the return for free sidekicks because both kinds need it: a free one
        // for its death XP, a captive for its freeing XP as well.
        difficulty = PlayerPrefs::GetInt(SidekickText(GameTexts::kDifficultyKey));
        if (!captive)
            return;
        weaponObject->SetActive(false);
        SetMeterShown(false);
        get_gameObject()->set_layer(kPrisonerLayer);
        active = false;
    }

    void Sidekick::SetMeterShown(bool shown)
    {
        // The bar's parent is switched, not the bar, so the whole meter hides with it. The bar
        // therefore has to sit under a parent object.
        if (healthBar)
            healthBar->get_transform()->get_parent()->get_gameObject()->SetActive(shown);
    }

    void Sidekick::ApplyHealthBonus()
    {
        // The factor is an addition to 1: with maxHealth 10 and a factor of 0.5 the result is 15.
        // It multiplies the stored maximum, so a second call would compound it, to 22.
        maxHealth = ScriptArithmetic::FloatToInteger<int32_t>(static_cast<float>(maxHealth) * (1.0f + Player::statics.sidekickHealthFactor));
    }

    void Sidekick::RestoreHealth()
    {
        SetHealth(maxHealth);
        meterMaximum = maxHealth;
    }

    void Sidekick::Update()
    {
        Ref<Player> player = Player::get_Instance();
        // The bonus waits for a player and for the loaded skills that supply its factor, which may
        // be some frames after Start. The flag limits it to one run, and RestoreHealth then
        // refills health, undoing damage taken in the meantime.
        if (!healthBonusApplied && player && Player::statics.skillsLoaded)
        {
            healthBonusApplied = true;
            ApplyHealthBonus();
            RestoreHealth();
        }

        Ref<Transform> transform = get_transform();
        const Vector3 lineStart = aimLine->get_transform()->get_position();
        aimLine->SetPosition(0, lineStart);
        aimLine->SetPosition(1, lineStart + transform->get_up() * aimLineLength);
        // Without a player there is no reticle to aim at.
        if (!player)
            return;

        Aim(player);
        if (!Waiting())
            StepFire(player);
        // Outside the Waiting() test, so a captive takes part in the countdown too.
        StepPowerUpSlots(Time::get_deltaTime());
        if (showHealthBar)
        {
            // SetHealth has no upper limit, so the ratio is capped to keep the bar from growing
            // past its full width. Health 5 of 10 gives 0.5; health 15 of 10 gives 1.
            healthRatio = Mathf::Min(static_cast<float>(health) / static_cast<float>(meterMaximum), 1.0f);
            if (healthBar)
                healthBar->get_transform()->set_localScale(Vector3(healthRatio, 1.0f, 1.0f));
        }
    }

    void Sidekick::Aim(const Ref<Player>& player)
    {
        Ref<Transform> transform = get_transform();
        const Vector3 toReticle = player->get_Reticle()->get_position() - transform->get_position();
        // Atan2 measures from the x axis, while the sidekick faces along its up axis, hence the 90
        // degrees taken off. A reticle straight to the right gives 0 - 90 = -90, which turns up to
        // point right.
        transform->set_rotation(Quaternion::Euler(0.0f, 0.0f, Mathf::Atan2(toReticle.y, toReticle.x) * Player::kRadiansToDegrees - 90.0f));
    }

    void Sidekick::StepPowerUpSlots(float frameTime)
    {
        // The slot record is shared by all sidekicks, whereas the three timers belong to this one.
        PowerUpSlots::Step(statics, PowerUpSlots::Timers{ speedTimer, fireRateTimer, damagerTimer }, get_transform(), currentWeapon, defaultWeapon, frameTime);
    }

    void Sidekick::UpdateMovement()
    {
        // Holding position stops path following as well as stick movement; aiming and firing in
        // Update are unaffected by it.
        if (holdPosition || Waiting())
            return;
        if (followingPath)
            FollowPath();
        else
            Move();
    }

    void Sidekick::Move()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return;
        // A full stick with moveSpeed 5 asks for a speed of 5; an active speed slot with
        // multiplier 1.5 makes it 7.5. The multiplier applies to this mode only, as FollowPath
        // uses pathSpeed alone.
        Vector2 stick = PlayerControls::Read().leftStick * moveSpeed;
        if (statics.speedActive)
            stick = stick * statics.speedMultiplier;
        motor->Move(Vector3(stick.x, stick.y, 0.0f));
        // Clears any spin picked up from collisions, since the rotation is meant to come from Aim.
        if (body)
            body->set_angularVelocity(Vector3::get_zero());
        if (animator)
            animator->SetBool(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving), motor->GetVelocity().get_magnitude() > MovementMotor::kMovingThreshold);

        const Vector3 position = get_transform()->get_position();
        const Vector3 playerPosition = player->get_transform()->get_position();
        // At exactly pathDistance the sidekick still counts as near. With the default of 6, a
        // search starts only beyond 6 units.
        if (!(Vector3::Distance(position, playerPosition) > pathDistance))
            return;
        // The search fills waypoints and its result becomes the mode, so the next fixed step goes
        // to FollowPath. On success the first point is dropped and following begins with the
        // second; without a path the sidekick jumps to the player instead.
        followingPath = TilePathService::FindPathStatic(waypoints, position, playerPosition);
        if (!followingPath)
            TeleportToPlayer();
        else
            waypoints->RemoveAt(0);
    }

    void Sidekick::FollowPath()
    {
        Ref<Player> player = Player::get_Instance();
        if (!player)
            return;
        Ref<Transform> transform = get_transform();
        // At most one waypoint is dropped per fixed step. The count is tested first because the
        // list may have been left empty by Move's own removal.
        if (waypoints->get_Count() > 0 && Vector3::Distance(transform->get_position(), waypoints->get_Item(0)) < kWaypointReach)
            waypoints->RemoveAt(0);
        // Must stay ahead of the movement below, which reads waypoint 0. Clearing the flag hands
        // the next step back to Move, which searches again if the player is still too far away.
        if (waypoints->get_Count() == 0)
        {
            followingPath = false;
            return;
        }
        // Off the map or on a wall: back to the player, and on along the path.
        if (TilePathService::IsBlockedAtStatic(transform->get_position()))
            TeleportToPlayer();
        if (body)
            body->set_angularVelocity(Vector3::get_zero());
        // Normalizing keeps the speed at pathSpeed however far away the waypoint is.
        motor->Move((waypoints->get_Item(0) - transform->get_position()).get_normalized() * pathSpeed);

        const Vector2 stick = PlayerControls::Read().leftStick;
        const bool stickMoved = !Mathf::Approximately(stick.x, 0.0f) || !Mathf::Approximately(stick.y, 0.0f);
        // Leaving the path early takes both a player within pathStopDistance and a stick in use;
        // with the stick at rest the sidekick walks on to the last waypoint. Starting beyond 6 and
        // stopping within 3 keeps it from flipping between the modes at one distance.
        if (!(Vector3::Distance(transform->get_position(), player->get_transform()->get_position()) > pathStopDistance) && stickMoved)
            followingPath = false;
    }

    void Sidekick::TeleportToPlayer()
    {
        // Needs a live player; Move and FollowPath have both checked for one before calling.
        get_transform()->set_position(Player::get_Instance()->get_transform()->get_position());
        followingPath = false;
    }

    void Sidekick::TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, Vector3 hitPoint, Vector3 force)
    {
        // A dead sidekick stays in the scene to the end of the frame; later
        // hits in that frame must not kill it again.
        if (health == 0 || Player::statics.damagerActive || LevelManager::levelComplete || CameraGliding())
            return;
        ActorEffects::Show(hitEffectPrefab, poolHitEffect, hitPoint, kHitEffectLifetime);
        // Has to be stored before SetHealth, because a fatal hit runs Die inside that call and Die
        // passes this force to the broken-off pieces.
        lastHitForce = force;
        // Clamped so that overkill ends at exactly 0: health 3 with a hit of 5 gives 0, not -2.
        SetHealth(std::max(0, health - amount));
        if (health > 0)
            return;
        Debug::Log(Strings::Format(SidekickText(GameTexts::kSidekickKilledLogFormat), attackerTag));
        // XP and death counters are granted here and not in Die, so a death caused by setting the
        // health directly earns neither.
        GrantDeathXp();
        LevelManager::CountSidekickDeath(damageType);
        // A kill by an armed enemy is counted in addition to the general sidekick death above.
        if (Strings::Equals(attackerTag, SidekickText(GameTexts::kArmedEnemyTag)))
            LevelManager::CountPlayerKilledByEnemy(damageType);
    }

    void Sidekick::SetHealth(int32_t value)
    {
        // Only a drop sounds and flashes, the fatal one included; healing or setting the same
        // value stays silent.
        if (value < health)
        {
            const int32_t clipCount = hurtClips ? hurtClips->GetLength() : 0;
            if (clipCount > 0 && hurtSource)
            {
                // The integer range excludes its upper end, so the index stays within the array.
                hurtSource->set_clip(hurtClips->Get(Random::Range(0, clipCount)));
                hurtSource->Play();
            }
            DamageFlash();
        }
        health = std::max(0, value);
        if (health == 0)
            Die();
    }

    void Sidekick::DamageFlash() { StartCoroutine(HurtFlash::Run(GetComponentsInChildren<SpriteRenderer>(), hitFlashDuration)); }

    void Sidekick::Die()
    {
        if (dead)
            return;
        dead = true;
        const Vector3 position = get_transform()->get_position();
        ActorEffects::Show(deathEffectPrefab, poolDeathEffect, position, deathEffectLifetime);
        GameCamera::Shake(kDeathShakeMagnitude, kDeathShakeSeconds);

        const int32_t layer = DeadPieces::Layer();
        Ref<String> exemptTag = SidekickText(GameTexts::kFlashExemptTag);
        for (Ref<SpriteRenderer> sprite : GetComponentsInChildren<SpriteRenderer>())
        {
            // Skipped sprites stay on the sidekick and go when its object is destroyed below.
            if (sprite->GetComponent<KeepAttached>() || sprite->CompareTag(exemptTag))
                continue;
            // A third of the pieces vanish at the end of the frame.
            if (Random::Range(0, 3) == 2)
                Object::Destroy(sprite->get_gameObject());
            DeadPieces::BreakOff(sprite, layer, lastHitForce);
        }
        // Destruction takes effect at the end of the frame, so TakeDamage can still use the
        // transform for the XP popup after Die returns.
        Object::Destroy(get_gameObject());
    }

    void Sidekick::OnCollisionEnter(const Ref<Collision>& collision)
    {
        if (!Waiting())
            return;
        Ref<GameObject> other = collision->get_gameObject();
        bool frees = other->CompareTag(SidekickText(GameTexts::kPlayerTag));
        if (!frees && other->CompareTag(SidekickText(GameTexts::kSidekickTag)))
        {
            // A captive still waiting frees nobody.
            Ref<Sidekick> partner = other->GetComponent<Sidekick>();
            // Freedom passes along a chain: once the player has freed one captive, that one can
            // free the next by touching it. A sidekick placed free counts from the start.
            frees = partner && !partner->Waiting();
        }
        if (frees)
            Free();
    }

    void Sidekick::Free()
    {
        // Ends Waiting(), so movement and firing begin and later collisions return early; the XP
        // and the prisoner count below are thus granted once.
        freed = active = true;
        get_gameObject()->set_layer(kFreedLayer);
        GrantFreeingXp();
        LevelManager::CountFreedPrisoner();
        // Always a new instance: the freed effect has no pool setting.
        ActorEffects::Show(freedEffectPrefab, false, get_transform()->get_position(), kFreedEffectLifetime);
        if (freedObject)
            freedObject->SetActive(true);
        if (freedSound)
            freedSound->Play();
        // An unarmed sidekick keeps its weapon object hidden, as Start left it.
        if (!unarmed)
            weaponObject->SetActive(true);
        SetMeterShown(true);
    }

    void Sidekick::GrantFreeingXp()
    {
        // Stored first so that the amount added to the level and the amount shown in the popup are
        // the same.
        lastFreeingXp = DifficultyLevels::Pick(difficulty, freeingXpDifficulty1, freeingXpDifficulty2, freeingXpDifficulty3, freeingXpDifficulty4);
        LevelManager::AddXp(lastFreeingXp);
        ShowXp(lastFreeingXp, false);
    }

    void Sidekick::GrantDeathXp()
    {
        lastDeathXp = DifficultyLevels::Pick(difficulty, deathXpDifficulty1, deathXpDifficulty2, deathXpDifficulty3, deathXpDifficulty4);
        LevelManager::AddXp(lastDeathXp);
        ShowXp(lastDeathXp, true);
    }

    void Sidekick::ShowXp(int32_t amount, bool alternate)
    {
        // Only the popup depends on these settings; the callers have already added the XP. The
        // prefab has to carry an XpPopup component.
        if (!xpPopupPrefab || !showXpPopup)
            return;
        Ref<XpPopup> popup = ActorEffects::SpawnPooled(xpPopupPrefab, get_transform()->get_position(), Quaternion::get_identity())->GetComponent<XpPopup>();
        if (alternate)
            popup->ShowAlternate(amount);
        else
            popup->Show(amount);
    }
}
