/*
 * Redraws the selected character's page from its stored values and from what the character roster
 * loads. Start publishes the screen as Instance and initialises the roster before the first
 * Refresh; after that, presses in the skill rows call Refresh through Instance. A row that hides
 * its upgrade button reports back here, which may hide all the buttons and moves the controller
 * selection.
 */
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"
#include "Scripts/Game/FrontEnd/GradeLadder.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;

    void SkillScreen::Start()
    {
        Instance = RefTo(this);
        rosterObject = GameObject::Find(Utf16(GameTexts::kRosterObjectName));
        rosterObject->GetComponent<CharacterRoster>()->InitialiseCharacters();
        Refresh();
    }

    void SkillScreen::Refresh()
    {
        character = SelectedCharacter();
        kills = CharacterValue(character, GameTexts::kCharacterKillsSuffix);
        freed = CharacterValue(character, GameTexts::kCharacterFreedPrisonersSuffix);
        grade = CharacterValue(character, GameTexts::kCharacterLevelSuffix);
        xp = CharacterValue(character, GameTexts::kCharacterXpSuffix);
        earned = CharacterValue(character, GameTexts::kCharacterEarnedSuffix);
        spent = CharacterValue(character, GameTexts::kCharacterSpentSuffix);
        rosterObject = GameObject::Find(Utf16(GameTexts::kRosterObjectName));
        // The roster's current name, portrait, grade name and thresholds are class-wide and take
        // no character argument, so the load has to come before they are read below.
        rosterObject->GetComponent<CharacterRoster>()->LoadCharacter(character);

        SetText(nameText, CharacterRoster::CurrentName.Get());
        SetText(descriptionText, CharacterRoster::CurrentDescription.Get());
        ShowSprite(portraitTarget, CharacterRoster::CurrentPortrait.Get());
        SetNumber(killsText, kills);
        SetNumber(freedText, freed);
        // The grade is used directly as an index, so gradeBadges needs an entry for each grade a
        // character can have.
        ShowSprite(badgeTarget, (*gradeBadges)[grade]);
        SetText(gradeNameText, CharacterRoster::CurrentGradeName.Get());
        SetText(xpText, Strings::Format(Utf16("{0}{1}{2}{3}"), Utf16(GameTexts::kXpTextPrefix), xp, Utf16(GameTexts::kXpTextSeparator), CharacterRoster::NextThreshold));
        ShowProgress(xpBar, XpProgress(xp, CharacterRoster::CurrentThreshold, CharacterRoster::NextThreshold));
        // The points left are derived rather than stored: 12 earned and 9 spent leave 3.
        available = earned - spent;
        SetNumber(pointsText, available);

        ladderObject = GameObject::Find(Utf16(GameTexts::kGradeLadderObjectName));
        // The grade ladder is optional in the scene; the roster object above is required.
        if (ladderObject)
            ladderObject->GetComponent<GradeLadder>()->Refresh();
    }

    // Nothing in this class shows the buttons again; each row does that for its own button when it
    // next redraws.
    void SkillScreen::HideUpgradeButtons()
    {
        for (int32_t i = 0; i < upgradeButtons->GetLength(); ++i)
            ButtonPresses::SetActive((*upgradeButtons)[i], false);
    }

    void SkillScreen::OnUpgradeUnavailable(int32_t availablePoints)
    {
        // With points left, other skills may still be below their cap, so only the reporting row's
        // button stays hidden. The selection moves in both cases.
        if (availablePoints == 0)
            HideUpgradeButtons();
        Ref<GameObject> eventSystemObject = GameObject::Find(Utf16(GameTexts::kEventSystemObjectName));
        if (eventSystemObject)
            eventSystemObject->GetComponent<TarvoUI::EventSystem>()->SetSelectedGameObject(defaultSelection);
    }
}
