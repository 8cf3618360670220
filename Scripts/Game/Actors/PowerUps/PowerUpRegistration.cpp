#include "Scripts/Game/Actors/PowerUps/PowerUpRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/PowerUps/PowerUpIndicators.h"
#include "Scripts/Game/Actors/PowerUps/PowerUpReset.h"
#include "Scripts/Game/Actors/PowerUps/PowerUps.h"

namespace TarvoGame
{
    namespace
    {
        constexpr uint32_t kSetting = kFieldPublic;
        constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;

        void RegisterKinds(ScriptRegistration& r, const char* ns)
        {
            r.Class<PowerUp>(ns, "PowerUp")
                .TARVO_FIELD(PowerUp, disappearAfterSomeTime, kSetting)
                .TARVO_FIELD(PowerUp, DestroyInSeconds, kSetting)
                .TARVO_FIELD(PowerUp, explodeAnimPrefab, kSetting)
                .TARVO_FIELD(PowerUp, effectLifetime, kSetting)
                .MessageMethods()
                .TARVO_METHOD(PowerUp, TryApply)
                .TARVO_METHOD(PowerUp, Collect)
                .TARVO_METHOD(PowerUp, Consume)
                .TARVO_METHOD(PowerUp, get_HasLifetime);
            r.Class<WeaponPowerUp>(ns, "WeaponPowerUp")
                .TARVO_FIELD(WeaponPowerUp, LengthOfPowerupInSeconds, kSetting)
                .TARVO_FIELD(WeaponPowerUp, weaponType, kSetting);
            r.Class<InvulnerabilityPowerUp>(ns, "InvulnerabilityPowerUp").TARVO_FIELD(InvulnerabilityPowerUp, LengthOfPowerupInSeconds, kSetting);
            r.Class<ClearEnemiesPowerUp>(ns, "ClearEnemiesPowerUp");
            r.Class<HealthPowerUp>(ns, "HealthPowerUp")
                .TARVO_FIELD(HealthPowerUp, hitPointsToAdd, kSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty1Factor, kSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty2Factor, kSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty3Factor, kSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty4Factor, kSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty, kRunTime)
                .TARVO_FIELD(HealthPowerUp, appliedFactor, kRunTime);
            r.Class<DamagerPowerUp>(ns, "DamagerPowerUp")
                .TARVO_FIELD(DamagerPowerUp, LengthOfPowerupInSeconds, kSetting)
                .TARVO_FIELD(DamagerPowerUp, damagerPrefab, kSetting);
            r.Class<FireRatePowerUp>(ns, "FireRatePowerUp")
                .TARVO_FIELD(FireRatePowerUp, fireRateMultiplier, kSetting)
                .TARVO_FIELD(FireRatePowerUp, LengthOfPowerupInSeconds, kSetting);
            r.Class<SizePowerUp>(ns, "SizePowerUp")
                .TARVO_FIELD(SizePowerUp, newPlayerScale, kSetting)
                .TARVO_FIELD(SizePowerUp, LengthOfPowerupInSeconds, kSetting);
            r.Class<SpawnObjectPowerUp>(ns, "SpawnObjectPowerUp").TARVO_FIELD(SpawnObjectPowerUp, damagerPrefab, kSetting);
            r.Class<PowerUpReset>(ns, "PowerUpReset").TARVO_METHOD(PowerUpReset, EndPowerUps);
        }

        void RegisterIndicators(ScriptRegistration& r, const char* ns)
        {
            r.Class<PowerUpTimerBar>(ns, "PowerUpTimerBar")
                .TARVO_FIELD(PowerUpTimerBar, icon, kSetting)
                .TARVO_FIELD(PowerUpTimerBar, frame, kSetting)
                .TARVO_FIELD(PowerUpTimerBar, bar, kSetting)
                .TARVO_FIELD(PowerUpTimerBar, shown, kRunTime)
                .TARVO_FIELD(PowerUpTimerBar, remaining, kRunTime)
                .MessageMethods();
            r.Class<DamagerTimerBar>(ns, "DamagerTimerBar").MessageMethods();
            r.Class<FireRateTimerBar>(ns, "FireRateTimerBar").MessageMethods();
            r.Class<SpeedTimerBar>(ns, "SpeedTimerBar").MessageMethods();
            r.Class<WeaponTimerBar>(ns, "WeaponTimerBar")
                .TARVO_FIELD(WeaponTimerBar, weaponIcon2, kSetting)
                .TARVO_FIELD(WeaponTimerBar, weaponIcon4, kSetting)
                .TARVO_FIELD(WeaponTimerBar, weaponIcon5, kSetting)
                .TARVO_FIELD(WeaponTimerBar, weaponIcon6, kSetting)
                .TARVO_FIELD(WeaponTimerBar, panel, kSetting)
                .TARVO_FIELD(WeaponTimerBar, bar, kSetting)
                .TARVO_FIELD(WeaponTimerBar, shown, kRunTime)
                .TARVO_FIELD(WeaponTimerBar, shownWeapon, kRunTime)
                .TARVO_FIELD(WeaponTimerBar, remaining, kRunTime)
                .MessageMethods()
                .TARVO_METHOD(WeaponTimerBar, ShowIcon)
                .TARVO_METHOD(WeaponTimerBar, HideAll);
            r.Class<InvulnerabilityBlink>(ns, "InvulnerabilityBlink")
                .TARVO_FIELD(InvulnerabilityBlink, colorA, kSetting)
                .TARVO_FIELD(InvulnerabilityBlink, colorB, kSetting)
                .TARVO_FIELD(InvulnerabilityBlink, period, kSetting)
                .TARVO_FIELD(InvulnerabilityBlink, sprite, kRunTime)
                .MessageMethods();
            r.Class<DepthKeeper>(ns, "DepthKeeper").TARVO_FIELD(DepthKeeper, depth, kSetting).MessageMethods().TARVO_METHOD(DepthKeeper, KeepDepth);
        }
    }

    void RegisterPowerUps(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterKinds(r, ns);
        RegisterIndicators(r, ns);
    }
}
