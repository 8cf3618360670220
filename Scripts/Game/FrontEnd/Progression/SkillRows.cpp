/*
 * The press handler and the level display of a skill hold no reference to each other; they meet in
 * PlayerPrefs. A press writes the new level and the spent count, and the display, which reads the
 * level every frame, notices the difference and redraws its pips. The handler tests only the limit
 * of 10 and its cooldown, while the grade's cap and the points left are applied by the display,
 * which hides the button. Both also call the skill screen: the handler to redraw the totals, the
 * display to report a hidden button.
 */
#include "Scripts/Game/FrontEnd/Progression/SkillRows.h"

#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Analytics/Analytics.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/FrontEndViews.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/Game/Level/LevelProgress.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using namespace FrontEndViews;

    namespace
    {
        // Kinds 0 to 4 become skill numbers 1 to 5, so SidekickHealth (4) gives 5. A value outside
        // the enum falls back to 1, the number of Health.
        int32_t SkillNumberOf(SkillKind kind)
        {
            const int32_t k = static_cast<int32_t>(kind);
            return k >= 0 && k <= 4 ? k + 1 : 1;
        }

        // One press gives three events. The first carries its four numbers as boxed parameters;
        // the other two carry them in the event name with an empty dictionary. Skill 3 at level 7
        // gives prefix, 3, suffix and then prefix, 3, infix, 7.
        void SendSkillEvents(int32_t character, int32_t grade, int32_t skill, int32_t level)
        {
            typedef Dictionary<Ref<String>, Ref<ScriptObject>> Parameters;
            Ref<Parameters> parameters = New<Parameters>();
            parameters->Add(Utf16(GameTexts::kCharacterKeyPrefix), Box<int32_t>::New(character));
            parameters->Add(Utf16(GameTexts::kSkillGradeParameter), Box<int32_t>::New(grade));
            parameters->Add(Utf16(GameTexts::kSkillParameter), Box<int32_t>::New(skill));
            parameters->Add(Utf16(GameTexts::kSkillLevelParameter), Box<int32_t>::New(level));
            Analytics::Analytics::CustomEvent(Utf16(GameTexts::kSkillEventName), parameters);
            Ref<String> prefix = Utf16(GameTexts::kSkillEventPrefix);
            Analytics::Analytics::CustomEvent(Strings::Format(Utf16("{0}{1}{2}"), prefix, skill, Utf16(GameTexts::kSkillEventSuffix)), New<Parameters>());
            Analytics::Analytics::CustomEvent(Strings::Format(Utf16("{0}{1}{2}{3}"), prefix, skill, Utf16(GameTexts::kSkillLevelEventInfix), level), New<Parameters>());
        }
    }

    void SkillUpgradeButton::Start()
    {
        ListenToOwnButton<&SkillUpgradeButton::OnClick>(this);
        skill = SkillNumberOf(skillKind);
        // Both start equal so that the first Update does not take the initial selection for a
        // change of character.
        character = lastCharacter = SelectedCharacter();
    }

    void SkillUpgradeButton::Update()
    {
        character = SelectedCharacter();
        // OnClick tests and raises this copy, so it has to follow the stored level of whichever
        // character is selected.
        value = PlayerPrefs::GetInt(LevelProgress::SkillKey(character, skill));
        if (character != lastCharacter)
        {
            busy = false;
            lastCharacter = character;
        }
    }

    void SkillUpgradeButton::OnClick()
    {
        Debug::Log(Strings::Format(Utf16(GameTexts::kSkillPressCharacterLogFormat), skill, character));
        Debug::Log(Strings::Format(Utf16(GameTexts::kSkillPressValueLogFormat), skill, value));
        Debug::Log(Strings::Format(Utf16(GameTexts::kSkillPressBusyLogFormat), skill, busy));
        if (value >= kHighestLevel || busy)
        {
            Debug::Log(Strings::Format(Utf16(GameTexts::kSkillRefusedLogFormat), skill));
            return;
        }
        value = value + 1;
        // The level is kept per character and skill, the spent count per character only: level 4
        // with 9 points spent becomes level 5 with 10.
        Ref<String> spentKey = LevelProgress::CharacterKey(character, GameTexts::kCharacterSpentSuffix);
        const int32_t spent = PlayerPrefs::GetInt(spentKey);
        PlayerPrefs::SetInt(LevelProgress::SkillKey(character, skill), value);
        PlayerPrefs::SetInt(spentKey, spent + 1);
        PlayerPrefs::Save();
        SendSkillEvents(character, CharacterValue(character, GameTexts::kCharacterLevelSuffix), skill, value);
        // Refresh reads the spent count back, so it has to come after the writes above.
        SkillScreen::Instance->Refresh();
        busy = true;
        StartCoroutine(Cooldown());
    }

    Ref<IEnumerator> SkillUpgradeButton::Cooldown()
    {
        co_yield New<WaitForSeconds>(cooldown);
        busy = false;
    }

    void SkillLevelDisplay::Start()
    {
        character = lastCharacter = SelectedCharacter();
        value = lastValue = PlayerPrefs::GetInt(LevelProgress::SkillKey(character, skill));
        Show(value);
    }

    void SkillLevelDisplay::Update()
    {
        character = SelectedCharacter();
        value = PlayerPrefs::GetInt(LevelProgress::SkillKey(character, skill));
        // A row watches only its own level and the character, so a point spent in another row does
        // not redraw it. When the last point goes, the row that spent it redraws and has the
        // screen hide every upgrade button.
        if (value == lastValue && character == lastCharacter)
            return;
        Show(value);
    }

    // The steps are tried from cap 10 down and the first one reached wins, so they must rise from
    // capStep4 to capStep10. With the defaults, grade 7 misses 14, 12, 10 and 8 but reaches 6 at i
    // = 4, which gives cap 6; grade 1 reaches none and gives 3.
    int32_t SkillLevelDisplay::CapForGrade(int32_t forGrade) const
    {
        const int32_t steps[] = { capStep10, capStep9, capStep8, capStep7, capStep6, capStep5, capStep4 };
        for (int32_t i = 0; i < 7; ++i)
            if (forGrade >= steps[i])
                return 10 - i;
        return 3;
    }

    // Pips are zero-based and levels count from 1, so level 3 lights pips 0 to 2. The grade is
    // read first because the cap, and through it the button, depends on it.
    void SkillLevelDisplay::Show(int32_t v)
    {
        grade = CharacterValue(character, GameTexts::kCharacterLevelSuffix);
        for (int32_t i = 0; i < levelPips->GetLength(); ++i)
        {
            ButtonPresses::SetActive((*levelPips)[i], false);
            if (v >= i + 1)
                ButtonPresses::SetActive((*levelPips)[i], true);
        }
        cap = CapForGrade(grade);
        for (int32_t j = 0; j < capPips->GetLength(); ++j)
        {
            ButtonPresses::SetActive((*capPips)[j], false);
            if (j < cap)
                ButtonPresses::SetActive((*capPips)[j], true);
        }
        const int32_t points = AvailablePoints(character);
        // Both conditions are needed: at level 6 with cap 6 the button hides even with points
        // left.
        if (v < cap && points >= 1)
            ButtonPresses::SetActive(upgradeButton, true);
        else
        {
            ButtonPresses::SetActive(upgradeButton, false);
            skillScreenObject = GameObject::Find(Utf16(GameTexts::kSkillScreenObjectName));
            skillScreenObject->GetComponent<SkillScreen>()->OnUpgradeUnavailable(points);
        }
        lastValue = value;
        lastCharacter = character;
    }
}
