/*
 * Fills the status display from two sources: the roster's data for the selected character and the
 * running level's counters. Awake claims the shared Instance and stores the character index, and
 * Update then refreshes both halves each frame until frozen is set. The character half keeps its
 * XP and points in fields, and the points badge is switched from those fields, so it has to run
 * after the character is loaded.
 */
#include "Scripts/Game/FrontEnd/Statistics/CharacterStatusPanel.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"
#include "Scripts/Game/FrontEnd/Statistics/StatisticsFigures.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;

    void CharacterStatusPanel::Awake()
    {
        if (!Instance)
            Instance = RefTo(this);
        else if (Instance.Get() != RefTo(this))
            Object::Destroy(get_gameObject());
        Object::DontDestroyOnLoad(get_gameObject());
        selectedCharacter = SelectedCharacter();
        ShowCharacter();
    }

    void CharacterStatusPanel::ShowCharacter()
    {
        roster = GameObject::Find(Utf16(GameTexts::kRosterObjectName));
        // Without a roster the method leaves before any text is written, so the texts and
        // availablePoints keep their last values.
        if (!roster)
            return;
        // Loading comes first because the name, sprites and thresholds below are read from
        // CharacterRoster's static members, not from a return value.
        roster->GetComponent<CharacterRoster>()->LoadCharacter(selectedCharacter);
        SetText(nameText, CharacterRoster::CurrentName.Get());
        ShowSprite(portraitTarget, CharacterRoster::CurrentPortrait.Get());
        ShowSprite(badgeTarget, CharacterRoster::CurrentGradeBadge.Get());
        SetText(gradeNameText, CharacterRoster::CurrentGradeName.Get());
        xp = CharacterValue(selectedCharacter, GameTexts::kCharacterXpSuffix);
        SetText(xpText, Strings::Format(Utf16("{0}{1}{2}{3}"), Utf16(GameTexts::kXpTextPrefix), xp, Utf16(GameTexts::kXpTextSeparator), CharacterRoster::NextThreshold));
        ShowProgress(xpBar, XpProgress(xp, CharacterRoster::CurrentThreshold, CharacterRoster::NextThreshold));
        pointsEarned = CharacterValue(selectedCharacter, GameTexts::kCharacterEarnedSuffix);
        pointsSpent = CharacterValue(selectedCharacter, GameTexts::kCharacterSpentSuffix);
        availablePoints = pointsEarned - pointsSpent;
        SetNumber(pointsText, availablePoints);
    }

    void CharacterStatusPanel::Update()
    {
        if (frozen)
            return;
        Ref<GameObject> found = GameObject::Find(Utf16(GameTexts::kRosterObjectName));
        if (found)
            ShowCharacter();
        ShowLevelStatistics();
        if (found)
            UpdatePointsBadge();
    }

    void CharacterStatusPanel::ShowLevelStatistics()
    {
        using namespace StatisticsFigures;
        const Figures level = OfLevel();
        // With 2 of 3 kills by the player x is 66, and the others get 100 - 66 = 34, so truncation
        // cannot make the two sides add up to 99.
        const int32_t x = Percentage(level.playerKills, level.killed);
        SetNumber(killsText, level.killed);
        SetNumber(playerKillsText, level.playerKills);
        SetText(playerKillsPercentText, PercentageText(x));
        SetNumber(otherKillsText, level.killed - level.playerKills);
        // Percentage gives 0 when nothing was killed, and 100 - 0 would then credit the others
        // with 100%, hence the separate zero.
        SetText(otherKillsPercentText, PercentageText(level.killed < 1 ? 0 : 100 - x));
        SetNumber(freedText, level.freed);
        SetNumber(lostText, level.lost);
        SetText(survivalText, SurvivalText(Percentage(level.freed - level.lost, level.freed)));
    }

    void CharacterStatusPanel::UpdatePointsBadge() { ButtonPresses::SetActive(pointsBadge, availablePoints > 0); }
}
