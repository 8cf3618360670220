// The sidekick's eight weapon types: the fire step on the player's fire
// controls, the fire interval of the current type, and a shot (muzzle
// flash, shot trigger, sound, camera recoil, bullets from the effects pool
// with the shot counters, or new instances without them).
#include "Scripts/Game/Actors/Sidekick.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/PlayerControls.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // The reference points into this sidekick, so it lives as long as the sidekick does. The type
    // is not checked here: callers must first make sure it lies in 0 to 7, as ApplyWeaponSettings
    // and Fire do.
    PlayerWeapon Sidekick::GetWeapon(int32_t type) const
    {
        const PlayerWeapon* const weapons[kWeaponCount] = { &weapon0, &weapon1, &weapon2, &weapon3, &weapon4, &weapon5, &weapon6, &weapon7 };
        return *weapons[type];
    }

    // Paces the shots: nothing happens until the fire controls are active and the time has passed
    // nextFireTime. The player must exist, since the stick threshold is read from it.
    void Sidekick::StepFire(const Ref<Player>& player)
    {
        const PlayerControls controls = PlayerControls::Read();
        const bool fire = controls.fireHeld || controls.rightStick.get_magnitude() > player->fireStickThreshold;
        if (!fire || !(Time::get_time() > nextFireTime))
            return;
        // Reading the interval anew before each shot lets a changed weapon take effect at once.
        ApplyWeaponSettings();
        float interval = currentFireInterval;
        // Only the local interval is shortened, 0.5 s at a multiplier of 2 becoming 0.25 s;
        // currentFireInterval, which Fire uses for its sound, stays as it was.
        if (statics.fireRateActive)
            interval /= statics.fireRateMultiplier;
        // Counted from now and not from the time the shot was due, so a long frame is not followed
        // by a burst of overdue shots.
        nextFireTime = Time::get_time() + interval;
        // An unarmed sidekick keeps the cadence but never shoots.
        if (!unarmed)
            Fire();
    }

    // An unknown type is logged and leaves the previous interval in force.
    void Sidekick::ApplyWeaponSettings()
    {
        if (currentWeapon >= 0 && currentWeapon < kWeaponCount)
            currentFireInterval = GetWeapon(currentWeapon).fireInterval;
        else
            Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kSidekickUnknownWeaponLogFormat), currentWeapon));
    }

    void Sidekick::Fire()
    {
        const int32_t type = currentWeapon;
        if (muzzleFlash)
            muzzleFlash->Emit(Player::kMuzzleFlashParticles);
        if (animator && type != 5 && type != 6)
            animator->SetTrigger(AnimatorParameterIds::Get(AnimatorParameterIds::kShoot));
        // The flash and the trigger have already happened for an unknown type; the return keeps
        // GetWeapon from indexing outside its table.
        if (type < 0 || type >= kWeaponCount)
            return;

        const PlayerWeapon weapon = GetWeapon(type);
        // Rapid fire below 0.1 s plays its sound on a share interval / 0.1 of its shots.
        const bool playSound = type != 5 || !(static_cast<double>(currentFireInterval) < Player::kRapidSoundInterval) || Random::Range(0.0f, 0.1f) < currentFireInterval;
        // At an interval of 0.05 s, for example, about half the shots are heard.
        if (playSound && weapon.sound)
            weapon.sound->Play();
        GameCamera::AddOffset(get_transform()->get_up() * weapon.cameraRecoil);

        switch (type)
        {
            case 2:
                // Each bullet takes its own point's rotation, so the fan's shape is set by the
                // spawn points.
                for (Ref<Transform> point : { spawnPoint3, spawnPoint2, spawnPoint4 })
                    FireBullet(weapon, point, point->get_rotation());
                break;
            case 3:
                for (Ref<Transform> point : { spawnPoint3, spawnPoint1, spawnPoint2, spawnPoint4, spawnPoint5 })
                    FireBullet(weapon, point, point->get_rotation());
                break;
            case 5:
            case 6:
            case 7:
                FireBullet(weapon, spawnPoint3, SpreadRotation(weapon.spread));
                break;
            default:
                FireBullet(weapon, spawnPoint3, spawnPoint3->get_rotation());
                break;
        }
    }

    // Pooled bullets are looked up by name and counted; without the pool the prefab is simply
    // instantiated and no shot is counted.
    void Sidekick::FireBullet(const PlayerWeapon& weapon, const Ref<Transform>& point, Quaternion rotation)
    {
        const Vector3 position = point->get_position();
        if (!poolBullets)
        {
            Object::Instantiate(weapon.bullet, position, rotation);
            return;
        }
        // The pool registers the bullets of weapons 0-3 under their name and a suffix.
        Ref<String> name = weapon.bullet->get_name();
        if (currentWeapon <= 3)
            name = Strings::Concat(name, String::NewFromUTF8(GameTexts::kSidekickBulletSuffix));
        Ref<SpawnPool> pool = ActorEffects::EffectsPool();
        pool->Spawn(pool->prefabsByName->get_Item(name), position, rotation);
        // Weapons 0-3 share one counter; weapon 7 has none.
        LevelManager::CountSidekickShot(currentWeapon);
    }

    // The turn is drawn evenly from both sides, so a spread of 5 gives -5 to 5 degrees, and is
    // applied about the spawn point's own z axis.
    Quaternion Sidekick::SpreadRotation(float spread)
    {
        const float angle = Random::Range(-spread, spread);
        return spawnPoint3->get_rotation() * Quaternion::Euler(0.0f, 0.0f, angle);
    }
}
