// The armed enemy's routine for its whole life: while it sees the player it
// walks for a short random time, turns to face the player, fires a single
// shot, a burst or a weapon volley, and waits; otherwise it stands and looks
// again in the next frame. Its resume points are the cycle's states: after a
// walking or aiming frame, between burst bullets, after the shot wait, and
// one frame before looking again.
#include "Scripts/Game/Actors/Enemy.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/DifficultyLevels.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> BrainText(const char* text) { return String::NewFromUTF8(text); }

        float SpeedMultiplier(const Enemy& enemy, int32_t difficulty)
        {
            return DifficultyLevels::Pick(difficulty, enemy.speedMultiplierDifficulty1, enemy.speedMultiplierDifficulty2, enemy.speedMultiplierDifficulty3,
                enemy.speedMultiplierDifficulty4);
        }

        // A wait of seconds, made again only when the seconds change; none
        // (the next frame) while the first value asked for is 0.
        Ref<WaitForSeconds> CachedWait(Ref<WaitForSeconds>& wait, float& key, float seconds)
        {
            // The key starts at 0 with no wait made. Asking for 0.5 differs from it and creates
            // the wait; later calls with 0.5 return that same object. Each wait needs its own key,
            // which is why shots and bursts keep separate pairs.
            if (seconds != key)
            {
                key = seconds;
                wait = New<WaitForSeconds>(seconds);
            }
            return wait;
        }
    }

    Ref<IEnumerator> Enemy::Brain()
    {
        // A stationary enemy gets 0, which stays 0 through the multiplier below and through any
        // later doubling in Alert.
        moveSpeed = stationary ? 0.0f : Random::Range(minSpeed, maxSpeed);
        // Read before the multiplier is picked; KillXp uses the same stored value for the rest of
        // the enemy's life.
        difficulty = PlayerPrefs::GetInt(BrainText(GameTexts::kDifficultyKey));
        moveSpeed *= SpeedMultiplier(*this, difficulty);
        // Health is 0 until this call, which comes before the routine's first yield.
        SetHealth(maxHealth);
        if (useWeapons)
        {
            currentWeapon = defaultWeapon;
            // Replaces the configured shotDelay with the weapon's own delay, so the shot wait
            // follows the weapon.
            SelectWeapon();
        }
        for (;;)
        {
            // Sight is tested only here: a cycle once begun is finished.
            if (!CanSeePlayer())
            {
                StopWalking();
                // The yield is what ends the frame here; without it the loop would spin for ever
                // while the player is out of sight.
                co_yield nullptr;
                continue;
            }
            const Vector3 toPlayer = Player::get_Instance()->get_transform()->get_position() - get_transform()->get_position();
            const Vector2 circle = Random::get_unitCirclePoint();
            const Vector3 r(circle.x, circle.y, 0.0f);
            // Aggressive wins over flees, so an alert that sets aggressive turns a fleeing enemy
            // round. With r (1, 0, 0) and the player at (6, 8, 0) from here, the aggressive sum is
            // (7, 8, 0) and the fleeing one (-11, -16, 0); both are then cut to length 1. The
            // random part matters less the farther away the player is.
            const Vector3 heading = (aggressive ? r + toPlayer : flees ? r - 2.0f * toPlayer : r + get_transform()->get_up()).get_normalized();
            // A stationary enemy gets 0 and skips the walking loop altogether, going straight to
            // the aim.
            timeMoveBetweenShots = stationary ? Random::Range(0.0f, 0.0f) : Random::Range(minMoveTime, maxMoveTime);

            for (float moveElapsed = 0.0f; moveElapsed < timeMoveBetweenShots; moveElapsed += Time::get_deltaTime())
            {
                // Probed anew in each frame along the one heading of this cycle. A blocked enemy
                // stands but its walking time runs on, and a new heading is drawn only in the next
                // cycle.
                if (Physics::Raycast(get_transform()->get_position(), heading, obstacleProbeDistance, obstacleLayers.m_Mask))
                    StopWalking();
                else
                    Walk(heading);
                FaceTarget();
                co_yield nullptr;
            }
            StopWalking();

            // Turns on the spot for aimTime. The elapsed time grows after the yield, so with
            // frames of 0.1 s and an aimTime of 0.25 the body runs three times, at 0, 0.1 and 0.2.
            for (float aimElapsed = 0.0f; aimElapsed < aimTime; aimElapsed += Time::get_deltaTime())
            {
                FaceTarget();
                co_yield nullptr;
            }

            // Weapons take precedence: with useWeapons set, burstCount is ignored. An enemy that
            // cannot shoot skips all three branches but still waits out the shot delay below.
            if (canShoot && !useWeapons && burstCount > 1)
            {
                for (int32_t burstIndex = 0; burstIndex < burstCount; ++burstIndex)
                {
                    // The turns add up from burst to burst: the pivot is never reset.
                    burstPivot->Rotate(Vector3(0.0f, 0.0f, burstArc / static_cast<float>(burstCount)));
                    Object::Instantiate(bulletPrefab, get_transform()->get_position(), burstPivot->get_rotation());
                    // Waits after the last bullet too, and before this bullet's flash and sound.
                    // Three bullets at 0.5 s hold the routine for 1.5 s before the shot wait
                    // begins.
                    if (waitBetweenBurstShots)
                        co_yield GetBurstWait();
                    if (flashSprite)
                        flashSprite->set_color(burstIndex % 2 == 0 ? Color::get_red() : Color::get_white());
                    if (burstSounds && burstSounds->GetLength() > 0)
                        AudioSource::PlayClipAtPosition(burstSounds->Get(Random::Range(0, burstSounds->GetLength())), get_transform()->get_position());
                }
                // An odd number of bullets ends on red, so the colour is put back here.
                if (flashSprite)
                    flashSprite->set_color(Color::get_white());
            }
            else if (canShoot && !useWeapons)
                FireSingleShot();
            else if (canShoot)
                FireVolley();

            co_yield GetShotWait();
            // The shot wait may be null when the delay is 0; this further yield adds a frame in
            // either case.
            co_yield nullptr;
        }
    }

    void Enemy::SetMoving(bool moving)
    {
        if (animator)
            animator->SetBool(AnimatorParameterIds::Get(AnimatorParameterIds::kMoving), moving);
    }

    void Enemy::PlayLegacyClip(const char* clip)
    {
        if (!legacyAnimationObject)
            return;
        if (Ref<Animation> animation = legacyAnimationObject->GetComponent<Animation>())
            animation->CrossFade(BrainText(clip));
    }

    // Runs in every frame in which the player is unseen or the way is blocked, so it may only set
    // states that bear repeating.
    void Enemy::StopWalking()
    {
        if (motor)
            motor->Move(Vector3::get_zero());
        SetMoving(false);
        if (audioSource)
            audioSource->set_enabled(false);
        PlayLegacyClip(GameTexts::kIdleClipName);
    }

    void Enemy::Walk(Vector3 heading)
    {
        // The heading has length 1, so the product has the length of moveSpeed. The speed is read
        // each frame, and a doubling by Alert takes effect in the middle of a walk.
        if (motor)
            motor->Move(heading * moveSpeed);
        SetMoving(true);
        if (audioSource)
            audioSource->set_enabled(true);
        PlayLegacyClip(GameTexts::kWalkClipName);
    }

    // Fires along the enemy's own rotation, as left by the aiming frames. It always instantiates;
    // poolBullets applies to weapon volleys only.
    void Enemy::FireSingleShot()
    {
        Ref<Transform> transform = get_transform();
        Object::Instantiate(bulletPrefab, transform->get_position(), transform->get_rotation());
        if (shotSound)
            AudioSource::PlayClipAtPosition(shotSound, transform->get_position());
    }

    // The position in the table is the weapon type, so the order must stay. The index is not
    // tested here: callers check for 0-9 first.
    EnemyWeapon Enemy::GetWeapon(int32_t type) const
    {
        const EnemyWeapon* const weapons[kWeaponCount] = { &weapon0, &weapon1, &weapon2, &weapon3, &weapon4, &weapon5, &weapon6, &weapon7, &weapon8, &weapon9 };
        return *weapons[type];
    }

    // Has to be called after currentWeapon changes, or the old delay stays in force. Type 9 with
    // its default record sets 0.25; a type out of range leaves shotDelay alone.
    void Enemy::SelectWeapon()
    {
        if (currentWeapon >= 0 && currentWeapon < kWeaponCount)
            shotDelay = GetWeapon(currentWeapon).fireDelay;
    }

    Ref<WaitForSeconds> Enemy::GetShotWait() { return CachedWait(shotWait, shotWaitKey, shotDelay); }
    Ref<WaitForSeconds> Enemy::GetBurstWait() { return CachedWait(burstWait, burstWaitKey, burstShotInterval); }

    void Enemy::FireVolley()
    {
        const int32_t type = currentWeapon;
        // Types 5 and 6 fire without a trigger, and type 8 uses the throw trigger instead of the
        // shoot one.
        if (animator && type != 5 && type != 6)
            animator->SetTrigger(AnimatorParameterIds::Get(type == 8 ? AnimatorParameterIds::kThrow : AnimatorParameterIds::kShoot));
        PlayLegacyClip(GameTexts::kShootClipName);
        // Must precede GetWeapon, which would index past its table. The routine carries on with
        // its normal wait.
        if (type < 0 || type >= kWeaponCount)
        {
            Debug::LogError(Strings::Format(BrainText(GameTexts::kInvalidWeaponLogFormat), type));
            return;
        }

        const EnemyWeapon weapon = GetWeapon(type);
        // Rapid fire plays its sound on a share shotDelay / 0.1 of its shots.
        if ((type != 5 || !(shotDelay < kRapidSoundDelay) || Random::Range(0.0f, kRapidSoundDelay) < shotDelay) && weapon.sound)
            weapon.sound->Play();

        // The third spawn point is the muzzle for every type, so it must be set whenever weapons
        // are used.
        const Vector3 muzzle = spawnPoint3->get_position();
        const Quaternion muzzleRotation = spawnPoint3->get_rotation();
        switch (type)
        {
            case 2:
                SpawnBullet(weapon.bullet, muzzle, muzzleRotation);
                for (Ref<Transform> side : { spawnPoint2, spawnPoint4 })
                    SpawnBullet(weapon.bullet, side->get_position(), side->get_rotation());
                break;
            case 3:
                SpawnBullet(weapon.bullet, muzzle, muzzleRotation);
                for (Ref<Transform> side : { spawnPoint1, spawnPoint2, spawnPoint4, spawnPoint5 })
                    SpawnBullet(weapon.bullet, side->get_position(), side->get_rotation());
                break;
            case 5:
            case 6:
            case 7:
                // The offset is applied in the muzzle's own frame. A spread of 30 means up to 30
                // degrees to either side, 60 in all.
                SpawnBullet(weapon.bullet, muzzle, muzzleRotation * Quaternion::Euler(0.0f, 0.0f, Random::Range(-weapon.spread, weapon.spread)));
                break;
            default:
                SpawnBullet(weapon.bullet, muzzle, muzzleRotation);
                break;
        }
        // Weapons 0-3 share one counter, 7 and 9 have none; only pooled
        // bullets are counted.
        if (poolBullets)
        {
            // These numbers mirror the bullets spawned in the switch: the muzzle plus two sides
            // for type 2, plus four for type 3. Change both together.
            const int32_t bullets = type == 2 ? 3 : type == 3 ? 5 : 1;
            for (int32_t i = 0; i < bullets; ++i)
                LevelManager::CountEnemyShot(type);
        }
        if (shakeCameraOnShot)
            GameCamera::Shake(shakeMagnitude, shakeDuration);
    }

    void Enemy::SpawnBullet(const Ref<GameObject>& bullet, Vector3 position, Quaternion rotation)
    {
        if (poolBullets)
            ActorEffects::SpawnPooled(bullet, position, rotation);
        else
            Object::Instantiate(bullet, position, rotation);
    }
}
