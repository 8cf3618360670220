/*
 * Keeps the roster's progress in PlayerPrefs under keys built from a character's index, so
 * reordering the characters array would attach saved progress to other characters. Awake publishes
 * the instance and runs CheckUnlocks, which marks the characters whose level is completed.
 * InitialiseCharacters gives start values only to marked characters, so it has to follow
 * CheckUnlocks to take in a new unlock. LoadCharacter copies one record with its saved grade and
 * points into the Current fields.
 */
#include "Scripts/Game/FrontEnd/CharacterRoster.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Level/LevelProgress.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using LevelProgress::CharacterKey;

    namespace
    {
        Ref<String> RosterText(const char* text) { return String::NewFromUTF8(text); }
    }

    Ref<CharacterRoster> CharacterRoster::FindByName()
    {
        Ref<GameObject> holder = GameObject::Find(RosterText(GameTexts::kRosterObjectName));
        return holder ? holder->GetComponent<CharacterRoster>() : Ref<CharacterRoster>();
    }

    void CharacterRoster::Awake()
    {
        Instance = RefTo(this);
        CheckUnlocks();
    }

    void CharacterRoster::CheckUnlocks()
    {
        const int32_t count = characters->GetLength();
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<String> unlockedKey = CharacterKey(i, GameTexts::kCharacterUnlockSuffix);
            // Skipping characters already marked keeps the notice and the log line to the moment
            // of the unlock. The notice key is one for the whole roster, not one per character.
            if (PlayerPrefs::GetInt(unlockedKey) != 0)
                continue;
            if (PlayerPrefs::GetInt(LevelProgress::LevelCompletedKey((*characters)[i].unlockLevel)) <= 0)
                continue;
            PlayerPrefs::SetInt(unlockedKey, 1);
            PlayerPrefs::SetInt(RosterText(GameTexts::kCharacterUnlockedNoticeKey), 1);
            PlayerPrefs::Save();
            Debug::Log(Strings::Format(RosterText(GameTexts::kCharacterUnlockedLogFormat), i));
        }
    }

    void CharacterRoster::LoadCharacter(int32_t index)
    {
        const CharacterRecord& record = (*characters)[index];
        CurrentName = record.name;
        CurrentDescription = record.description;
        CurrentPortrait = record.portrait;
        // The saved grade indexes gradeNames, gradeBadges and gradeThresholds alike, so the three
        // arrays need an entry for each grade that can be saved.
        gradeIndex = PlayerPrefs::GetInt(CharacterKey(index, GameTexts::kCharacterLevelSuffix));
        CurrentGradeName = (*gradeNames)[gradeIndex];
        CurrentGradeBadge = (*gradeBadges)[gradeIndex];
        CurrentThreshold = (*gradeThresholds)[gradeIndex];
        // At the top grade the next threshold is the current one. With four thresholds, grade 2
        // looks at index 3, and grade 3 stays at 3 because 3 + 1 equals the length.
        const int32_t next = gradeIndex + 1 == gradeThresholds->GetLength() ? gradeIndex : gradeIndex + 1;
        NextThreshold = (*gradeThresholds)[next];
        pointsEarned = PlayerPrefs::GetInt(CharacterKey(index, GameTexts::kCharacterEarnedSuffix));
        pointsSpent = PlayerPrefs::GetInt(CharacterKey(index, GameTexts::kCharacterSpentSuffix));
        AvailablePoints = pointsEarned - pointsSpent;
        shownGrade = gradeIndex;
    }

    void CharacterRoster::InitialiseCharacters()
    {
        const int32_t count = characters->GetLength();
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<String> initialisedKey = CharacterKey(i, GameTexts::kCharacterInitialisedSuffix);
            if (PlayerPrefs::GetInt(CharacterKey(i, GameTexts::kCharacterUnlockSuffix)) < 1 || PlayerPrefs::GetInt(initialisedKey) != 0)
                continue;
            const CharacterRecord& record = (*characters)[i];
            Ref<String> earnedKey = CharacterKey(i, GameTexts::kCharacterEarnedSuffix);
            int32_t stored[CharacterRecord::kSkillCount];
            for (int32_t n = 1; n <= CharacterRecord::kSkillCount; ++n)
                stored[n - 1] = PlayerPrefs::GetInt(CharacterKey(i, GameTexts::kCharacterSkillSuffixes[n - 1]));
            const int32_t earned = PlayerPrefs::GetInt(earnedKey);
            // Start levels are added to what is stored, not written over it: a stored 2 and a
            // start level of 3 give 5.
            for (int32_t n = 1; n <= CharacterRecord::kSkillCount; ++n)
                PlayerPrefs::SetInt(CharacterKey(i, GameTexts::kCharacterSkillSuffixes[n - 1]), stored[n - 1] + record.GetStartSkill(n));
            PlayerPrefs::SetInt(earnedKey, earned + record.startPoints);
            // This mark keeps the additions from being repeated; without it a second call would
            // turn that 5 into 8. It is set before Save, together with the sums.
            PlayerPrefs::SetInt(initialisedKey, 1);
            PlayerPrefs::Save();
            Debug::Log(Strings::Format(RosterText(GameTexts::kCharacterInitialisedLogFormat), i));
        }
    }
}
