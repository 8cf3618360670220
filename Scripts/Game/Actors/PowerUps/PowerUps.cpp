/*
 * Turns a touch into an effect. OnTriggerEnter asks the kind's TryApply, which both decides and
 * acts, and only a true answer leads to Collect, which shows the effect and destroys the pick-up.
 * A kind must therefore refuse before it writes anything, since a refused pick-up can be touched
 * again. The timed kinds share the slots of Player::statics; invulnerability and damager use the
 * same one, so each blocks the other while it runs. A lifetime set on the pick-up counts from
 * Start, whether or not anyone touches it.
 */
#include "Scripts/Game/Actors/PowerUps/PowerUps.h"

#include <algorithm>
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/ActorEffects.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PowerUpText(const char* text) { return String::NewFromUTF8(text); }

        // A set lifetime that is not approximately zero.
        bool IsLifetime(float seconds) { return seconds > 0.0f && !Mathf::Approximately(seconds, 0.0f); }
    }

    // The removal is scheduled once, so changing the flag or the time after Start has no effect.
    void PowerUp::Start()
    {
        if (get_HasLifetime())
            Object::Destroy(get_gameObject(), DestroyInSeconds);
    }

    void PowerUp::OnTriggerEnter(const Ref<Collider>& other)
    {
        if (TryApply(other->get_gameObject()))
            Collect();
    }

    // The effect is an object of its own and outlives the pick-up. With effectLifetime at 0 no
    // removal is scheduled for it here.
    void PowerUp::Collect()
    {
        if (explodeAnimPrefab)
        {
            Ref<GameObject> effect = CreateInFront(explodeAnimPrefab);
            if (IsLifetime(effectLifetime))
                Object::Destroy(effect, effectLifetime);
        }
        Object::Destroy(get_gameObject());
    }

    bool PowerUp::get_HasLifetime() { return disappearAfterSomeTime && IsLifetime(DestroyInSeconds); }

    bool PowerUp::IsPlayer(const Ref<GameObject>& toucher) { return toucher->CompareTag(PowerUpText(GameTexts::kPlayerTag)); }

    Ref<GameObject> PowerUp::CreateInFront(const Ref<GameObject>& prefab)
    {
        return Object::Instantiate(prefab, ActorEffects::InFront(get_transform()->get_position()), Quaternion::get_identity());
    }

    // Never declines for the player: a running weapon is replaced and the elapsed time cleared, so
    // the new one gets its full duration.
    bool WeaponPowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher))
            return false;
        PlayerStatics& statics = Player::statics;
        statics.weaponActive = true;
        statics.weaponDuration = LengthOfPowerupInSeconds;
        statics.weaponElapsed = 0.0f;
        statics.currentWeapon = weaponType;
        return true;
    }

    bool InvulnerabilityPowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher) || Player::statics.damagerActive)
            return false;
        Player::statics.damagerActive = true;
        Player::statics.damagerDuration = LengthOfPowerupInSeconds;
        return true;
    }

    bool ClearEnemiesPowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher))
            return false;
        // The tag alone is not enough: a tagged object without an Enemy component is passed over.
        for (Ref<GameObject> armed : GameObject::FindGameObjectsWithTag(PowerUpText(GameTexts::kArmedEnemyTag)))
            if (Ref<Enemy> enemy = armed->GetComponent<Enemy>())
                enemy->Die();
        return true;
    }

    bool HealthPowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (IsPlayer(toucher))
            return HealPlayer();
        if (toucher->CompareTag(PowerUpText(GameTexts::kSidekickTag)))
            return HealSidekick(toucher);
        return false;
    }

    bool HealthPowerUp::HealPlayer()
    {
        // Heals the registered player instance, not the toucher, which has only been checked for
        // its tag.
        Ref<Player> player = Player::get_Instance();
        if (!player || player->get_Health() >= Player::statics.maxHealth)
            return false;
        difficulty = PlayerPrefs::GetInt(PowerUpText(GameTexts::kDifficultyKey));
        switch (difficulty)
        {
            case 1: appliedFactor = difficulty1Factor; break;
            case 3: appliedFactor = difficulty3Factor; break;
            case 4: appliedFactor = difficulty4Factor; break;
            // Covers 2 and any value without a case, including the 0 that GetInt returns when no
            // difficulty has been saved.
            default: appliedFactor = difficulty2Factor; break;
        }
        // The cast drops the fraction: 10 x 0.85 = 8.5 becomes 8. The result replaces the
        // configured amount, so this has to come after the refusal above; a pick-up left in the
        // level keeps its unscaled value.
        hitPointsToAdd = static_cast<int32_t>(static_cast<float>(hitPointsToAdd) * appliedFactor);
        // Capped at the maximum: 95 + 11 = 106 becomes 100.
        player->SetHealth(std::min(Player::statics.maxHealth, player->get_Health() + hitPointsToAdd));
        return true;
    }

    // Declines for a full meter and also for an object that has the tag but no Sidekick component.
    // Neither the difficulty nor the stored factor is read.
    bool HealthPowerUp::HealSidekick(const Ref<GameObject>& toucher)
    {
        Ref<Sidekick> sidekick = toucher->GetComponent<Sidekick>();
        if (!sidekick || sidekick->health >= sidekick->meterMaximum)
            return false;
        sidekick->SetHealth(std::min(sidekick->meterMaximum, sidekick->health + hitPointsToAdd));
        return true;
    }

    bool DamagerPowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher) || Player::statics.damagerActive)
            return false;
        // The new object is not kept; the slot below records only that it runs and for how long.
        CreateInFront(damagerPrefab);
        Player::statics.damagerActive = true;
        Player::statics.damagerDuration = LengthOfPowerupInSeconds;
        return true;
    }

    bool FireRatePowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher))
            return false;
        // The elapsed time is kept: a second pick-up may end early.
        Player::statics.fireRateActive = true;
        Player::statics.fireRateMultiplier = fireRateMultiplier;
        Player::statics.fireRateDuration = LengthOfPowerupInSeconds;
        return true;
    }

    bool SizePowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher))
            return false;
        Player::statics.sizeActive = true;
        // Clearing the elapsed time gives a second pick-up its full duration, unlike the fire
        // rate.
        Player::statics.sizeElapsed = 0.0f;
        Player::statics.sizeScale = newPlayerScale;
        Player::statics.sizeDuration = LengthOfPowerupInSeconds;
        return true;
    }

    bool SpawnObjectPowerUp::TryApply(const Ref<GameObject>& toucher)
    {
        if (!IsPlayer(toucher))
            return false;
        // No slot is checked or taken, so each pick-up adds another object even while a damager
        // runs.
        CreateInFront(damagerPrefab);
        return true;
    }
}
