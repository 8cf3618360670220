/*
 * Builds preference keys from the GameTexts pieces and stores the progress of a won level under
 * them. SaveWin takes the level and unlock settings from the manager, compares them with the
 * static highest level and the stored flags, and writes only what is new apart from the level-won
 * flag, which it sets every time.
 */
#include "Scripts/Game/Level/LevelProgress.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace TarvoGame::LevelProgress
{
    using TarvoEngine::Debug;
    using TarvoEngine::PlayerPrefs;

    Ref<String> CharacterKey(int32_t character, const char* suffix)
    {
        return Strings::Format(String::NewFromUTF8("{0}{1}{2}"), String::NewFromUTF8(GameTexts::kCharacterKeyPrefix), character, String::NewFromUTF8(suffix));
    }

    Ref<String> SkillKey(int32_t character, int32_t skill)
    {
        return Strings::Format(String::NewFromUTF8("{0}{1}{2}{3}"), String::NewFromUTF8(GameTexts::kCharacterKeyPrefix), character, String::NewFromUTF8(GameTexts::kCharacterSkillInfix), skill);
    }

    Ref<String> LevelCompletedKey(int32_t levelNumber) { return Strings::Format(String::NewFromUTF8(GameTexts::kLevelCompletedKeyFormat), levelNumber); }

    Ref<String> LifetimeCounterKey(int32_t counter) { return Strings::Format(String::NewFromUTF8(GameTexts::kLifetimeCounterKeyFormat), counter); }

    // Does not call Save itself, unlike SaveWin after its writes.
    void AddToPreference(const Ref<String>& key, int32_t amount) { PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + amount); }

    void SaveWin(const Ref<LevelManager>& manager)
    {
        const int32_t levelNumber = manager->levelNumber;
        Ref<String> completedKey = LevelCompletedKey(levelNumber);
        // With a highest level of 5, winning level 6 is stored, while winning 5 or 4 again is not.
        // The static highestLevel itself is not changed here.
        if (LevelManager::highestLevel < levelNumber)
        {
            PlayerPrefs::SetInt(String::NewFromUTF8(GameTexts::kHighestLevelKey), levelNumber);
            PlayerPrefs::SetInt(completedKey, 1);
            PlayerPrefs::Save();
            Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kNewHighestLevelLogFormat), levelNumber));
        }
        PlayerPrefs::SetInt(String::NewFromUTF8(GameTexts::kLevelWonKey), 1);
        PlayerPrefs::Save();
        // After a new highest level this reads the 1 stored just above, so the branch below serves
        // a first win of a level that is not above the highest.
        const int32_t completedBefore = PlayerPrefs::GetInt(completedKey);
        if (completedBefore == 0)
        {
            PlayerPrefs::SetInt(completedKey, 1);
            PlayerPrefs::Save();
        }
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kLevelCompletedLogFormat), levelNumber, completedBefore));
        if (!manager->unlockCharacter)
            return;
        Ref<String> unlockKey = CharacterKey(manager->characterToUnlock, GameTexts::kCharacterUnlockSuffix);
        // The field keeps the value from before this win, so it stays 0 when this win is the one
        // that unlocks the character.
        manager->characterUnlocked = PlayerPrefs::GetInt(unlockKey);
        if (manager->characterUnlocked != 0)
            return;
        PlayerPrefs::SetInt(unlockKey, 1);
        // Reached only on the first unlock, so winning the level again does not raise the notice a
        // second time.
        PlayerPrefs::SetInt(String::NewFromUTF8(GameTexts::kCharacterUnlockedNoticeKey), 1);
        PlayerPrefs::Save();
    }
}
