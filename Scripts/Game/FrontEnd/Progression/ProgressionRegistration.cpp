/*
 * Describes the skill screen, its upgrade buttons and level rows, and the character selection
 * buttons to the script runtime by name. RegisterProgressionScreens is the entry point and passes
 * one registration object and one namespace to three local helpers. Each helper chains a class's
 * fields and methods onto its entry, and gives every field one of two flag sets: setting or
 * run-time state. Members are listed by identifier, so a member renamed in its class has to be
 * renamed here as well.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/Progression/CharacterSelectButton.h"
#include "Scripts/Game/FrontEnd/Progression/SkillRows.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // For the fields a scene or a caller fills in before the component starts, such as texts,
        // images, badges and the skill a row stands for.
        constexpr uint32_t kProgressionSetting = kFieldPublic;
        // For values the components work out themselves while running. The flags describe the
        // field to the runtime and need not match C++ access: CharacterSelectButton declares
        // selected and index public, yet both are registered as private and not serialized.
        constexpr uint32_t kProgressionRunTime = kFieldPrivate | kFieldNotSerialized;

        // The list falls into two runs: first the targets and sprites the screen draws with, then
        // the numbers and objects it holds while running. A new field needs the flag set of its
        // run, since a cached number registered as a setting would be described as public.
        void RegisterSkillScreen(ScriptRegistration& r, const char* ns)
        {
            r.Class<SkillScreen>(ns, "SkillScreen")
                .TARVO_FIELD(SkillScreen, nameText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, descriptionText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, portraitTarget, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, killsText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, freedText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, badgeTarget, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, xpBar, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, gradeNameText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, xpText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, pointsText, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, upgradeButtons, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, gradeBadges, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, defaultSelection, kProgressionSetting)
                .TARVO_FIELD(SkillScreen, character, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, kills, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, freed, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, grade, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, xp, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, earned, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, spent, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, available, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, rosterObject, kProgressionRunTime)
                .TARVO_FIELD(SkillScreen, ladderObject, kProgressionRunTime)
                .MessageMethods()
                .TARVO_METHOD(SkillScreen, Refresh)
                .TARVO_METHOD(SkillScreen, HideUpgradeButtons)
                .TARVO_METHOD(SkillScreen, OnUpgradeUnavailable);
        }

        // Registers the SkillKind enum ahead of SkillUpgradeButton, whose skillKind field uses it,
        // and then the row that holds such a button.
        void RegisterSkillRows(ScriptRegistration& r, const char* ns)
        {
            // Each name is paired with its enumerator, so the number comes from the enum and not
            // from the position in this list. Reordering these lines changes no value.
            r.Class<SkillKind>(ns, "SkillKind")
                .Value("Health", SkillKind::Health)
                .Value("Armour", SkillKind::Armour)
                .Value("FireRate", SkillKind::FireRate)
                .Value("Damage", SkillKind::Damage)
                .Value("SidekickHealth", SkillKind::SidekickHealth);
            // skillKind and cooldown are set from outside, while skill is run-time state that the
            // button derives from skillKind. Setting skill from outside is therefore not the way
            // to choose a button's skill.
            r.Class<SkillUpgradeButton>(ns, "SkillUpgradeButton")
                .TARVO_FIELD(SkillUpgradeButton, skillKind, kProgressionSetting)
                .TARVO_FIELD(SkillUpgradeButton, cooldown, kProgressionSetting)
                .TARVO_FIELD(SkillUpgradeButton, character, kProgressionRunTime)
                .TARVO_FIELD(SkillUpgradeButton, lastCharacter, kProgressionRunTime)
                .TARVO_FIELD(SkillUpgradeButton, skill, kProgressionRunTime)
                .TARVO_FIELD(SkillUpgradeButton, value, kProgressionRunTime)
                .TARVO_FIELD(SkillUpgradeButton, busy, kProgressionRunTime)
                .MessageMethods()
                .TARVO_METHOD(SkillUpgradeButton, OnClick)
                .TARVO_METHOD(SkillUpgradeButton, Cooldown);
            // Here skill is a setting, unlike in SkillUpgradeButton: the row is told its skill
            // number directly. The capStep fields are settings too, so the grades at which the cap
            // rises can differ from row to row.
            r.Class<SkillLevelDisplay>(ns, "SkillLevelDisplay")
                .TARVO_FIELD(SkillLevelDisplay, skill, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, levelPips, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, upgradeButton, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capPips, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep4, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep5, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep6, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep7, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep8, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep9, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, capStep10, kProgressionSetting)
                .TARVO_FIELD(SkillLevelDisplay, character, kProgressionRunTime)
                .TARVO_FIELD(SkillLevelDisplay, lastCharacter, kProgressionRunTime)
                .TARVO_FIELD(SkillLevelDisplay, value, kProgressionRunTime)
                .TARVO_FIELD(SkillLevelDisplay, lastValue, kProgressionRunTime)
                .TARVO_FIELD(SkillLevelDisplay, grade, kProgressionRunTime)
                .TARVO_FIELD(SkillLevelDisplay, cap, kProgressionRunTime)
                .TARVO_FIELD(SkillLevelDisplay, skillScreenObject, kProgressionRunTime)
                .MessageMethods()
                .TARVO_METHOD(SkillLevelDisplay, Show);
        }

        // Registers the character ids, the selection button that uses them, and the idle
        // component.
        void RegisterSelection(ScriptRegistration& r, const char* ns)
        {
            auto ids = r.Class<CharacterId>(ns, "CharacterId");
            // The position in this array is the enum value: entry 7 is "Character7" and is
            // registered as 7. The names must therefore stay in the order of CharacterId, with no
            // gaps.
            static const char* const kIdNames[] = { "Character0", "Character1", "Character2", "Character3", "Character4", "Character5", "Character6",
                "Character7", "Character8", "Character9", "Character10", "Character11", "Character12", "Character13", "Character14", "Character15",
                "Character16", "Character17", "Character18", "Character19" };
            // The bound has to match both the array and the enum. With 20 names, i runs from 0 to
            // 19, and a larger bound would read past the end of the array. A further character
            // also needs the range check in CharacterSelectButton::Start widened, or its button
            // would act as index 0.
            for (int32_t i = 0; i < 20; ++i)
                ids.Value(kIdNames[i], static_cast<CharacterId>(i));
            // Start and Update are not named in this chain and are left to MessageMethods(). The
            // four methods listed after it are the remaining ones the class declares.
            r.Class<CharacterSelectButton>(ns, "CharacterSelectButton")
                .TARVO_FIELD(CharacterSelectButton, characterId, kProgressionSetting)
                .TARVO_FIELD(CharacterSelectButton, highlight, kProgressionSetting)
                .TARVO_FIELD(CharacterSelectButton, newBadge, kProgressionSetting)
                .TARVO_FIELD(CharacterSelectButton, pointsBadge, kProgressionSetting)
                .TARVO_FIELD(CharacterSelectButton, pointsText, kProgressionSetting)
                .TARVO_FIELD(CharacterSelectButton, selected, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, index, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, unlocked, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, seen, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, kills, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, earned, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, spent, kProgressionRunTime)
                .TARVO_FIELD(CharacterSelectButton, available, kProgressionRunTime)
                .MessageMethods()
                .TARVO_METHOD(CharacterSelectButton, OnClick)
                .TARVO_METHOD(CharacterSelectButton, ReadFlags)
                .TARVO_METHOD(CharacterSelectButton, UpdateSelection)
                .TARVO_METHOD(CharacterSelectButton, ShowPoints);
            // The class has no fields, and its Start and Update are empty, so its name and its
            // messages are all there is to register.
            r.Class<IdleBehaviour>(ns, "IdleBehaviour").MessageMethods();
        }
    }

    // Lies outside the unnamed namespace, which makes it callable from other sources, while the
    // three helpers stay local to this one.
    void RegisterProgressionScreens(ScriptRegistration& r, const char* ns)
    {
        RegisterSkillScreen(r, ns);
        RegisterSkillRows(r, ns);
        RegisterSelection(r, ns);
    }
}
