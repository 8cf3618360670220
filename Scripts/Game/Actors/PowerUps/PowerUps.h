#pragma once
// "TarvoGame.PowerUp" and its kinds: pick-ups that act once when touched.
// Most only write the player's class-wide record (Player::statics); the
// player's frame step runs the slots' timers and undoes their effects. A
// kind that declines (its slot is running, the toucher is at full health)
// leaves the pick-up in the level for the next touch.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Collider;
}

namespace TarvoGame
{
    class PowerUp : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PowerUp, TarvoEngine::MonoBehaviour, "PowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnTriggerEnter(const Ref<TarvoEngine::Collider>& other);
        // True when the kind accepted the toucher and applied its effect.
        virtual bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) = 0;
        // The collection effect, then the pick-up goes.
        void Collect();
        void Consume() { Collect(); }
        bool get_HasLifetime();

        bool disappearAfterSomeTime = false;
        float DestroyInSeconds = 0.0f;
        Ref<TarvoEngine::GameObject> explodeAnimPrefab;
        float effectLifetime = 1.0f;

    protected:
        static bool IsPlayer(const Ref<TarvoEngine::GameObject>& toucher);
        // A new instance one unit towards the camera, with no rotation.
        Ref<TarvoEngine::GameObject> CreateInFront(const Ref<TarvoEngine::GameObject>& prefab);
    };

    class WeaponPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(WeaponPowerUp, PowerUp, "WeaponPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        float LengthOfPowerupInSeconds = 0.0f;
        int32_t weaponType = 0;
    };

    class InvulnerabilityPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(InvulnerabilityPowerUp, PowerUp, "InvulnerabilityPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        float LengthOfPowerupInSeconds = 0.0f;
    };

    class ClearEnemiesPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(ClearEnemiesPowerUp, PowerUp, "ClearEnemiesPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;
    };

    // Heals the player (scaled by the difficulty) or a sidekick (unscaled).
    class HealthPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(HealthPowerUp, PowerUp, "HealthPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        int32_t hitPointsToAdd = 1;
        float difficulty1Factor = 1.3f;
        float difficulty2Factor = 1.15f;
        float difficulty3Factor = 1.0f;
        float difficulty4Factor = 0.85f;
        int32_t difficulty = 0;
        float appliedFactor = 0.0f;

    private:
        bool HealPlayer();
        bool HealSidekick(const Ref<TarvoEngine::GameObject>& toucher);
    };

    class DamagerPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(DamagerPowerUp, PowerUp, "DamagerPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        float LengthOfPowerupInSeconds = 0.0f;
        Ref<TarvoEngine::GameObject> damagerPrefab;
    };

    class FireRatePowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(FireRatePowerUp, PowerUp, "FireRatePowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        float fireRateMultiplier = 2.0f;
        float LengthOfPowerupInSeconds = 0.0f;
    };

    class SizePowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(SizePowerUp, PowerUp, "SizePowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        float newPlayerScale = 1.5f;
        float LengthOfPowerupInSeconds = 0.0f;
    };

    class SpawnObjectPowerUp : public PowerUp
    {
        TARVO_CLASS_NAMED(SpawnObjectPowerUp, PowerUp, "SpawnObjectPowerUp", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        bool TryApply(const Ref<TarvoEngine::GameObject>& toucher) override;

        Ref<TarvoEngine::GameObject> damagerPrefab;
    };
}
