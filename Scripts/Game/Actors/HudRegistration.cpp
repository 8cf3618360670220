/*
 * Describes the two HUD components to the script runtime, each field with its flags and then the
 * methods. The flags separate what is set up on the object from what the components work out while
 * running.
 */
#include "Scripts/Game/Actors/HudRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/Actors/WeaponIndicator.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // For the references and options that the meter reads but does not assign itself, such as
        // its labels, its sprites and useBar.
        constexpr uint32_t kHudSetting = kFieldPublic;
        // For state the meter rebuilds in each run: Start resets the shown counts and rereads the
        // difficulty, Init rereads the maximum. As these are not serialized, a stored initialized
        // flag cannot make a new meter skip its first Init.
        constexpr uint32_t kHudRunTime = kFieldPrivate | kFieldNotSerialized;
    }

    void RegisterHud(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        // The list is kept by hand, so a field added to HealthMeter needs its own line here to be
        // registered. ShowHealth and ShowCounters are not listed; they are private steps of
        // Update.
        r.Class<HealthMeter>(ns, "HealthMeter")
            .TARVO_FIELD(HealthMeter, heartRenderers, kHudSetting)
            .TARVO_FIELD(HealthMeter, fullHeartSprite, kHudSetting)
            .TARVO_FIELD(HealthMeter, emptyHeartSprite, kHudSetting)
            .TARVO_FIELD(HealthMeter, messageLabels, kHudSetting)
            .TARVO_FIELD(HealthMeter, useBar, kHudSetting)
            .TARVO_FIELD(HealthMeter, healthBarObject, kHudSetting)
            .TARVO_FIELD(HealthMeter, hideOnLevelEnd, kHudSetting)
            .TARVO_FIELD(HealthMeter, initialized, kHudRunTime)
            .TARVO_FIELD(HealthMeter, killsLabel, kHudSetting)
            .TARVO_FIELD(HealthMeter, prisonersLabel, kHudSetting)
            .TARVO_FIELD(HealthMeter, shownKills, kHudRunTime)
            .TARVO_FIELD(HealthMeter, shownPrisoners, kHudRunTime)
            .TARVO_FIELD(HealthMeter, difficulty, kHudRunTime)
            .TARVO_FIELD(HealthMeter, difficultyLabel, kHudSetting)
            .TARVO_FIELD(HealthMeter, portraitHolder, kHudSetting)
            .TARVO_FIELD(HealthMeter, badgeHolder, kHudSetting)
            .TARVO_FIELD(HealthMeter, characterNameLabel, kHudSetting)
            .TARVO_FIELD(HealthMeter, portraitSprites, kHudSetting)
            .TARVO_FIELD(HealthMeter, badgeSprites, kHudSetting)
            .TARVO_FIELD(HealthMeter, mirrorSource, kHudSetting)
            .TARVO_FIELD(HealthMeter, mirrorLabel, kHudSetting)
            .TARVO_FIELD(HealthMeter, maxHealth, kHudRunTime)
            .TARVO_FIELD(HealthMeter, healthRatio, kHudRunTime)
            .TARVO_FIELD(HealthMeter, maxHealthKnown, kHudRunTime)
            .MessageMethods()
            .TARVO_METHOD(HealthMeter, Init)
            .TARVO_METHOD(HealthMeter, ShowCharacter)
            .TARVO_METHOD(HealthMeter, set_MessageText)
            .TARVO_METHOD(HealthMeter, get_MessageText)
            .TARVO_METHOD(HealthMeter, get_Instance);
        // shownWeapon is run-time state like the meter's shown counts, while the icons are set up
        // on the object.
        r.Class<WeaponIndicator>(ns, "WeaponIndicator")
            .TARVO_FIELD(WeaponIndicator, weaponIcons, kHudSetting)
            .TARVO_FIELD(WeaponIndicator, shownWeapon, kHudRunTime)
            .MessageMethods()
            .TARVO_METHOD(WeaponIndicator, Refresh);
    }
}
