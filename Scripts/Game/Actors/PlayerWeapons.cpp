// The player's ten weapon types: the fire interval of the current one and a
// shot (muzzle flash, animator trigger, sound, camera recoil, projectiles
// from the effects pool or as new instances, and the shot counters).
#include "Scripts/Game/Actors/Player.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/GameCamera.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> WeaponText(const char* text) { return String::NewFromUTF8(text); }

        // The level manager counts one shot per call, so a volley calls it once per projectile.
        // The first argument is the projectile kind used by the statistics, not the weapon type.
        void CountShots(int32_t projectileKind, int32_t count)
        {
            for (int32_t i = 0; i < count; ++i)
                LevelManager::CountPlayerShot(projectileKind);
        }
    }

    // The type must be from 0 to kWeaponCount - 1; callers check this before the call. The result
    // is a copy of the record, so changing its numbers does not change the player's weapon.
    PlayerWeapon Player::GetWeapon(int32_t type) const
    {
        const PlayerWeapon* const weapons[kWeaponCount] = { &weapon0, &weapon1, &weapon2, &weapon3, &weapon4, &weapon5, &weapon6, &weapon7, &weapon8, &weapon9 };
        return *weapons[type];
    }

    // Works on the registered instance rather than on this object, so a player must exist. The
    // current weapon is stored before the settings are applied, because ApplyWeaponSettings reads
    // it from the statics.
    void Player::ResetWeapon()
    {
        Ref<Player> player = get_Instance();
        player->defaultWeapon = player->startWeapon;
        statics.currentWeapon = player->startWeapon;
        Debug::Log(Strings::Format(WeaponText(GameTexts::kStartWeaponLogFormat), player->startWeapon));
        Debug::Log(Strings::Format(WeaponText(GameTexts::kCurrentWeaponLogFormat), statics.currentWeapon));
        player->ApplyWeaponSettings();
    }

    // Loading the interval from the record before applying the skill keeps the reduction from
    // adding up over repeated calls with a known type. An unknown type is logged and leaves the
    // interval as it was before the skill step.
    void Player::ApplyWeaponSettings()
    {
        const int32_t type = statics.currentWeapon;
        if (type >= 0 && type < kWeaponCount)
            currentFireInterval = GetWeapon(type).fireInterval;
        else
            Debug::LogError(Strings::Format(WeaponText(GameTexts::kUnknownWeaponLogFormat), type));
        ApplyFireRateSkill();
    }

    // Fires one shot at once; whether the interval has passed is up to the caller. The flash and
    // the animation come before the range check, so they also happen for an unknown type.
    void Player::Fire()
    {
        const int32_t type = statics.currentWeapon;
        if (muzzleFlash)
            muzzleFlash->Emit(kMuzzleFlashParticles);
        // Types 5 and 6 fire without an animation trigger, and type 8 is thrown rather than shot.
        if (animator && type != 5 && type != 6)
            animator->SetTrigger(AnimatorParameterIds::Get(type == 8 ? AnimatorParameterIds::kThrow : AnimatorParameterIds::kShoot));
        // GetWeapon indexes its table directly, so an unknown type has to leave before it.
        if (type < 0 || type >= kWeaponCount)
            return;

        const PlayerWeapon weapon = GetWeapon(type);
        // Rapid fire plays its sound on a share interval / 0.1 of its shots.
        const bool playSound = type != 5 || !(static_cast<double>(currentFireInterval) < kRapidSoundInterval) || Random::Range(0.0f, 0.1f) < currentFireInterval;
        // For rapid fire at an interval of 0.04, a draw between 0 and 0.1 falls below it in about
        // 40 of 100 shots. The draw is made only for type 5 under the limit, so other weapons do
        // not advance the random sequence here.
        if (playSound && weapon.sound)
            weapon.sound->Play();
        // The recoil pushes the camera along the up axis, which is the direction the player faces.
        GameCamera::AddOffset(get_transform()->get_up() * weapon.cameraRecoil);

        const Vector3 origin = spawnPoint3->get_position();
        switch (type)
        {
            case 0:
            case 1:
                SpawnPooled(weapon.bullet, origin, spawnPoint3->get_rotation());
                CountShots(0, 1);
                break;
            case 2:
                SpawnPooled(weapon.bullet, origin, spawnPoint3->get_rotation());
                // Three shots are counted for the middle projectile and the two beside it.
                CountShots(0, 3);
                SpawnPooled(weapon.bullet, spawnPoint2->get_position(), spawnPoint2->get_rotation());
                SpawnPooled(weapon.bullet, spawnPoint4->get_position(), spawnPoint4->get_rotation());
                break;
            case 3:
            {
                SpawnPooled(weapon.bullet, origin, spawnPoint3->get_rotation());
                // One projectile in the middle and four at the sides make five.
                CountShots(0, 5);
                // The side projectiles use weapon 2's prefab, so replacing that prefab changes
                // this weapon as well.
                const Ref<GameObject> sideBullet = weapon2.bullet;
                for (Ref<Transform> side : { spawnPoint1, spawnPoint2, spawnPoint4, spawnPoint5 })
                    SpawnPooled(sideBullet, side->get_position(), side->get_rotation());
                break;
            }
            case 4:
                SpawnPooled(weapon.bullet, origin, spawnPoint3->get_rotation());
                CountShots(1, 1);
                break;
            case 5:
            case 6:
                SpawnPooled(weapon.bullet, origin, SpreadRotation(weapon.spread));
                // The two spread weapons share their spawning but are counted as separate kinds, 2
                // and 3.
                CountShots(type == 5 ? 2 : 3, 1);
                break;
            case 7:
            {
                // The angle is drawn once and kept, so both projectiles leave in the same
                // direction; a second call would give another angle.
                const Quaternion rotation = SpreadRotation(weapon.spread);
                Object::Instantiate(weapon.bullet, origin, rotation);
                SpawnPooled(weapon.bullet, origin, rotation);
                break;
            }
            case 8:
                Object::Instantiate(weapon.bullet, origin, spawnPoint3->get_rotation());
                CountShots(4, 1);
                break;
            // Only type 9 gets here, since the range check has removed everything outside the
            // table. Its projectile is a new instance and no shot is counted.
            default:
                Object::Instantiate(weapon.bullet, origin, spawnPoint3->get_rotation());
                break;
        }
    }

    void Player::SpawnPooled(const Ref<GameObject>& bullet, Vector3 position, Quaternion rotation)
    {
        ActorEffects::SpawnPooled(bullet, position, rotation);
    }

    // Turns the middle spawn point's rotation by a random angle to either side; a spread of 10
    // covers a fan of 20 degrees, and 0 leaves it unchanged. Multiplying on the right makes the
    // turn go around the spawn point's own z axis.
    Quaternion Player::SpreadRotation(float spread)
    {
        const float angle = Random::Range(-spread, spread);
        return spawnPoint3->get_rotation() * Quaternion::Euler(0.0f, 0.0f, angle);
    }
}
