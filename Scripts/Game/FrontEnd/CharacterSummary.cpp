/*
 * Fills the card from two sources: the roster's class-wide record gives name, pictures and grade,
 * and the player preferences give the points. The record holds whichever character was loaded
 * last, so Refresh has the roster load the selected one before reading it. After Start the card
 * changes only when Refresh or ShowNoticeBadge is called.
 */
#include "Scripts/Game/FrontEnd/CharacterSummary.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/ImageHolders.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using LevelProgress::CharacterKey;

    namespace
    {
        Ref<String> SummaryText(const char* text) { return String::NewFromUTF8(text); }
    }

    void CharacterSummary::Start()
    {
        character = PlayerPrefs::GetInt(SummaryText(GameTexts::kSelectedCharacterKey));
        Refresh();
        ShowNoticeBadge();
    }

    void CharacterSummary::Refresh()
    {
        // Read again on each call, since the selection may have changed since Start.
        character = PlayerPrefs::GetInt(SummaryText(GameTexts::kSelectedCharacterKey));
        rosterObject = GameObject::Find(SummaryText(GameTexts::kRosterObjectName));
        // Needs the roster object in the scene, and an index the roster has a record for.
        rosterObject->GetComponent<CharacterRoster>()->LoadCharacter(character);
        nameText->set_text(CharacterRoster::CurrentName.Get());
        ImageHolders::ShowSprite(portraitTarget, CharacterRoster::CurrentPortrait.Get());
        ImageHolders::ShowSprite(badgeTarget, CharacterRoster::CurrentGradeBadge.Get());
        gradeNameText->set_text(CharacterRoster::CurrentGradeName.Get());
        earned = PlayerPrefs::GetInt(CharacterKey(character, GameTexts::kCharacterEarnedSuffix));
        spent = PlayerPrefs::GetInt(CharacterKey(character, GameTexts::kCharacterSpentSuffix));
        available = earned - spent;
        pointsText->set_text(Strings::Format(SummaryText("{0}"), available));
        // With 7 earned and 3 spent the text is "4" and the badge shows; at 0 it is hidden.
        ButtonPresses::SetActive(pointsBadge, available > 0);
    }

    void CharacterSummary::ShowNoticeBadge()
    {
        ButtonPresses::SetActive(newCharacterBadge, PlayerPrefs::GetInt(SummaryText(GameTexts::kCharacterUnlockedNoticeKey)) > 0);
    }
}
