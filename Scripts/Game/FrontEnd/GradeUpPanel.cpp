/*
 * Turns the stored XP of the selected character into grades and points, in the order Start sets:
 * ShowCharacter reads the stored grade and finds the roster, CountGrades measures the grade the XP
 * reaches, and ApplyGradeUps writes the difference. The result is kept in the preferences, so a
 * later start with the same XP has nothing to gain. Continue refreshes the skill screen and
 * triggers the close animation; hiding the panel is a separate call.
 */
#include "Scripts/Game/FrontEnd/GradeUpPanel.h"

#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Analytics/Analytics.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/ImageHolders.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using LevelProgress::CharacterKey;

    namespace
    {
        Ref<String> GradeText(const char* text) { return String::NewFromUTF8(text); }
    }

    void GradeUpPanel::Start()
    {
        character = PlayerPrefs::GetInt(GradeText(GameTexts::kSelectedCharacterKey));
        ShowCharacter();
        CountGrades();
        // Can be negative: a stored grade 2 with XP that reaches grade 1 gives -1. ApplyGradeUps
        // treats that like no gain, so a stored grade is not lowered.
        gainedGrades = reachedGrade - storedGrade;
        ApplyGradeUps();
    }

    void GradeUpPanel::ShowCharacter()
    {
        storedGrade = PlayerPrefs::GetInt(CharacterKey(character, GameTexts::kCharacterLevelSuffix));
        rosterObject = GameObject::Find(GradeText(GameTexts::kRosterObjectName));
        // The character is loaded before the roster's shared portrait, badge and name are read
        // below. CountGrades relies on the rosterObject found here.
        rosterObject->GetComponent<CharacterRoster>()->LoadCharacter(character);
        ImageHolders::ShowSprite(portraitTarget, CharacterRoster::CurrentPortrait.Get());
        ImageHolders::ShowSprite(badgeTarget, CharacterRoster::CurrentGradeBadge.Get());
        gradeNameText->set_text(CharacterRoster::CurrentGradeName.Get());
        xp = PlayerPrefs::GetInt(CharacterKey(character, GameTexts::kCharacterXpSuffix));
    }

    // Counts on from reachedGrade, which is 0 in a new component, so it is meant for one call per
    // start. Grade 0 needs no XP. The loop ends at the first threshold not passed, so the
    // thresholds must ascend: with 100 for grade 1 and 250 for grade 2, XP 250 reaches grade 1 and
    // 251 reaches grade 2.
    void GradeUpPanel::CountGrades()
    {
        xp = PlayerPrefs::GetInt(CharacterKey(character, GameTexts::kCharacterXpSuffix));
        Ref<Array<int32_t>> thresholds = rosterObject->GetComponent<CharacterRoster>()->gradeThresholds;
        for (int32_t i = 1; i < thresholds->GetLength() && xp > (*thresholds)[i]; ++i)
            ++reachedGrade;
    }

    void GradeUpPanel::ApplyGradeUps()
    {
        if (gainedGrades <= 0)
        {
            HidePanel();
            return;
        }
        ButtonPresses::SetActive(panel, true);
        if (panelAnimator)
            panelAnimator->SetTrigger(GradeText(GameTexts::kPanelOpenTrigger));
        Ref<String> gradeKey = CharacterKey(character, GameTexts::kCharacterLevelSuffix);
        const int32_t newGrade = PlayerPrefs::GetInt(gradeKey) + gainedGrades;
        PlayerPrefs::SetInt(gradeKey, newGrade);
        // Two grades at 3 points each add 6; with 5 earned before, 11 are stored.
        const int32_t gainedPoints = gainedGrades * pointsPerGrade;
        Ref<String> earnedKey = CharacterKey(character, GameTexts::kCharacterEarnedSuffix);
        const int32_t newEarned = PlayerPrefs::GetInt(earnedKey) + gainedPoints;
        PlayerPrefs::SetInt(earnedKey, newEarned);
        pointsMessageText->set_text(Strings::Format(GradeText(GameTexts::kGradePointsMessageFormat), gainedPoints));
        PlayerPrefs::Save();

        typedef Dictionary<Ref<String>, Ref<ScriptObject>> Parameters;
        Ref<Parameters> gradeUp = New<Parameters>();
        // The dictionary holds objects, so the integers are boxed.
        gradeUp->Add(GradeText(GameTexts::kNewGradeParameter), Box<int32_t>::New(newGrade));
        gradeUp->Add(GradeText(GameTexts::kCharacterKeyPrefix), Box<int32_t>::New(character));
        gradeUp->Add(GradeText(GameTexts::kPointsParameter), Box<int32_t>::New(newEarned));
        Analytics::Analytics::CustomEvent(GradeText(GameTexts::kGradeUpEventName), gradeUp);
        Ref<String> prefix = GradeText(GameTexts::kCharacterKeyPrefix);
        Ref<String> threeParts = GradeText("{0}{1}{2}");
        // This event and the next two carry their facts in the name, with empty parameters: by
        // character, by new grade and by both.
        Analytics::Analytics::CustomEvent(Strings::Format(threeParts, prefix, character, GradeText(GameTexts::kGradeUpEventSuffix)), New<Parameters>());
        Analytics::Analytics::CustomEvent(Strings::Format(GradeText("{0}{1}"), GradeText(GameTexts::kGradeEventPrefix), newGrade), New<Parameters>());
        Analytics::Analytics::CustomEvent(Strings::Format(GradeText("{0}{1}{2}{3}"), prefix, character, GradeText(GameTexts::kGradeEventInfix), newGrade), New<Parameters>());

        // Repeated after the writes so that storedGrade, the badge and the name follow the new
        // grade; gainedGrades keeps its value.
        ShowCharacter();
    }

    // The panel object stays active here so that the close animation can be seen; a missing skill
    // screen or animator is skipped.
    void GradeUpPanel::Continue()
    {
        skillScreenObject = GameObject::Find(GradeText(GameTexts::kSkillScreenObjectName));
        if (skillScreenObject)
            skillScreenObject->GetComponent<SkillScreen>()->Refresh();
        if (panelAnimator)
            panelAnimator->SetTrigger(GradeText(GameTexts::kPanelCloseTrigger));
    }

    void GradeUpPanel::HidePanel() { ButtonPresses::SetActive(panel, false); }
}
