/*
 * Describes the power-up classes and their indicators to the script runtime by name, with their
 * fields, field flags and methods. RegisterPowerUps is the one entry point: it passes the same
 * registration object and namespace first to the helper for the power-ups and then to the one for
 * the indicators. Two flag sets divide the fields into settings and run-time state. A class or
 * member added to the game code needs its own entry here to be part of this description.
 */
#include "Scripts/Game/Actors/PowerUps/PowerUpRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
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
        // For values given to a component from outside, such as durations, prefabs, icons and
        // colours.
        constexpr uint32_t kPowerUpSetting = kFieldPublic;
        // For state a component works out while it runs. Members such as shown and remaining are
        // public in C++, yet they are described here as private and not serialized, so they start
        // from their initialisers in the class.
        constexpr uint32_t kPowerUpRunTime = kFieldPrivate | kFieldNotSerialized;

        // The names given as strings are separate from the C++ identifiers, so renaming a class
        // does not change them; both have to be kept in step by hand.
        void RegisterKinds(ScriptRegistration& r, const char* ns)
        {
            r.Class<PowerUp>(ns, "PowerUp")
                .TARVO_FIELD(PowerUp, disappearAfterSomeTime, kPowerUpSetting)
                .TARVO_FIELD(PowerUp, DestroyInSeconds, kPowerUpSetting)
                .TARVO_FIELD(PowerUp, explodeAnimPrefab, kPowerUpSetting)
                .TARVO_FIELD(PowerUp, effectLifetime, kPowerUpSetting)
                .MessageMethods()
                .TARVO_METHOD(PowerUp, TryApply)
                .TARVO_METHOD(PowerUp, Collect)
                .TARVO_METHOD(PowerUp, Consume)
                .TARVO_METHOD(PowerUp, get_HasLifetime);
            // The length of the power-up is entered separately for each kind that has one, under
            // the same field name, so a change to it has to be repeated in every such entry.
            r.Class<WeaponPowerUp>(ns, "WeaponPowerUp")
                .TARVO_FIELD(WeaponPowerUp, LengthOfPowerupInSeconds, kPowerUpSetting)
                .TARVO_FIELD(WeaponPowerUp, weaponType, kPowerUpSetting);
            r.Class<InvulnerabilityPowerUp>(ns, "InvulnerabilityPowerUp").TARVO_FIELD(InvulnerabilityPowerUp, LengthOfPowerupInSeconds, kPowerUpSetting);
            // Registered by name alone, with no settings of its own listed.
            r.Class<ClearEnemiesPowerUp>(ns, "ClearEnemiesPowerUp");
            // The points to add and the four difficulty factors are settings; the difficulty and
            // the factor applied are run-time state and are not serialized.
            r.Class<HealthPowerUp>(ns, "HealthPowerUp")
                .TARVO_FIELD(HealthPowerUp, hitPointsToAdd, kPowerUpSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty1Factor, kPowerUpSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty2Factor, kPowerUpSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty3Factor, kPowerUpSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty4Factor, kPowerUpSetting)
                .TARVO_FIELD(HealthPowerUp, difficulty, kPowerUpRunTime)
                .TARVO_FIELD(HealthPowerUp, appliedFactor, kPowerUpRunTime);
            r.Class<DamagerPowerUp>(ns, "DamagerPowerUp")
                .TARVO_FIELD(DamagerPowerUp, LengthOfPowerupInSeconds, kPowerUpSetting)
                .TARVO_FIELD(DamagerPowerUp, damagerPrefab, kPowerUpSetting);
            r.Class<FireRatePowerUp>(ns, "FireRatePowerUp")
                .TARVO_FIELD(FireRatePowerUp, fireRateMultiplier, kPowerUpSetting)
                .TARVO_FIELD(FireRatePowerUp, LengthOfPowerupInSeconds, kPowerUpSetting);
            r.Class<SizePowerUp>(ns, "SizePowerUp")
                .TARVO_FIELD(SizePowerUp, newPlayerScale, kPowerUpSetting)
                .TARVO_FIELD(SizePowerUp, LengthOfPowerupInSeconds, kPowerUpSetting);
            // Uses the same field name as DamagerPowerUp for its prefab, but lists no length.
            r.Class<SpawnObjectPowerUp>(ns, "SpawnObjectPowerUp").TARVO_FIELD(SpawnObjectPowerUp, damagerPrefab, kPowerUpSetting);
            r.Class<PowerUpReset>(ns, "PowerUpReset").TARVO_METHOD(PowerUpReset, EndPowerUps);
        }

        // The strings repeat the names given to TARVO_CLASS_NAMED in the indicators' header, and
        // the two places have to agree.
        void RegisterIndicators(ScriptRegistration& r, const char* ns)
        {
            // The fields are described once, on the base class of the three slot bars. Step and
            // SetShown are not listed, as they are called only from C++.
            r.Class<PowerUpTimerBar>(ns, "PowerUpTimerBar")
                .TARVO_FIELD(PowerUpTimerBar, icon, kPowerUpSetting)
                .TARVO_FIELD(PowerUpTimerBar, frame, kPowerUpSetting)
                .TARVO_FIELD(PowerUpTimerBar, bar, kPowerUpSetting)
                .TARVO_FIELD(PowerUpTimerBar, shown, kPowerUpRunTime)
                .TARVO_FIELD(PowerUpTimerBar, remaining, kPowerUpRunTime)
                .MessageMethods();
            // The three slot bars add no fields to those of PowerUpTimerBar; each differs only in
            // its Update, so their entries carry no field lines.
            r.Class<DamagerTimerBar>(ns, "DamagerTimerBar").MessageMethods();
            r.Class<FireRateTimerBar>(ns, "FireRateTimerBar").MessageMethods();
            r.Class<SpeedTimerBar>(ns, "SpeedTimerBar").MessageMethods();
            // This bar derives directly from MonoBehaviour and not from PowerUpTimerBar, so it has
            // to list its own bar, shown and remaining. ShowIcon and HideAll are named one by one,
            // while Start and Update have no lines of their own.
            r.Class<WeaponTimerBar>(ns, "WeaponTimerBar")
                .TARVO_FIELD(WeaponTimerBar, weaponIcon2, kPowerUpSetting)
                .TARVO_FIELD(WeaponTimerBar, weaponIcon4, kPowerUpSetting)
                .TARVO_FIELD(WeaponTimerBar, weaponIcon5, kPowerUpSetting)
                .TARVO_FIELD(WeaponTimerBar, weaponIcon6, kPowerUpSetting)
                .TARVO_FIELD(WeaponTimerBar, panel, kPowerUpSetting)
                .TARVO_FIELD(WeaponTimerBar, bar, kPowerUpSetting)
                .TARVO_FIELD(WeaponTimerBar, shown, kPowerUpRunTime)
                .TARVO_FIELD(WeaponTimerBar, shownWeapon, kPowerUpRunTime)
                .TARVO_FIELD(WeaponTimerBar, remaining, kPowerUpRunTime)
                .MessageMethods()
                .TARVO_METHOD(WeaponTimerBar, ShowIcon)
                .TARVO_METHOD(WeaponTimerBar, HideAll);
            // The sprite is run-time state because Awake looks it up; the colours and the period
            // are settings that replace the defaults in the class.
            r.Class<InvulnerabilityBlink>(ns, "InvulnerabilityBlink")
                .TARVO_FIELD(InvulnerabilityBlink, colorA, kPowerUpSetting)
                .TARVO_FIELD(InvulnerabilityBlink, colorB, kPowerUpSetting)
                .TARVO_FIELD(InvulnerabilityBlink, period, kPowerUpSetting)
                .TARVO_FIELD(InvulnerabilityBlink, sprite, kPowerUpRunTime)
                .MessageMethods();
            // Only the depth can be set per object; the interval is a compile-time constant of the
            // class and so has no field entry.
            r.Class<DepthKeeper>(ns, "DepthKeeper").TARVO_FIELD(DepthKeeper, depth, kPowerUpSetting).MessageMethods().TARVO_METHOD(DepthKeeper, KeepDepth);
        }
    }

    void RegisterPowerUps(ScriptRegistration& r)
    {
        // One namespace serves both helpers, the same constant that the indicator classes use in
        // their own declarations.
        const char* ns = GameTexts::kGameNamespace;
        RegisterKinds(r, ns);
        RegisterIndicators(r, ns);
    }
}
