// The level's statistics: the counters the actors advance and what the end
// of a level makes of them (lifetime totals, per-character totals, analytics
// events).
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Analytics/Analytics.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/LevelProgress.h"
#include "Scripts/Game/Level/StatCounters.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using LevelProgress::AddToPreference;
    using LevelProgress::CharacterKey;
    using namespace StatCounters;

    namespace
    {
        // The damage types of a group's counters, in counter order.
        constexpr int32_t kFiveTypes[] = { 1, 2, 4, 3, 5 };
        // A type's position is its offset in the group, so type 4 has offset 2 and type 3 offset
        // 3. Reordering a table would send counts to other counters and so to other lifetime keys.
        constexpr int32_t kSixTypes[] = { 1, 2, 4, 3, 5, 0 };
        constexpr int32_t kSevenTypes[] = { 1, 2, 4, 3, 5, 6, 7 };
        // Covers types 0 to 7, with type 0 last at offset 7.
        constexpr int32_t kEightTypes[] = { 1, 2, 4, 3, 5, 6, 7, 0 };
        // The weapons of the shot groups of the sidekicks and the enemies:
        // weapons 0-3 share the first counter.
        constexpr int32_t kSidekickWeapons[] = { 0, 0, 0, 0, 1, 2, 3 };
        // Weapon 7 has no counter, but weapon 8 does, at offset 4; the -1 keeps that gap in the
        // table.
        constexpr int32_t kEnemyWeapons[] = { 0, 0, 0, 0, 1, 2, 3, -1, 4 };

        // The counting functions here all end in this one, which writes to the array that
        // SendLevelStatistics reads later. Callers settle first that the counter lies in the
        // array.
        void AddToCounter(int32_t counter, int32_t amount)
        {
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            (*counters)[counter] += amount;
        }

        // N follows from the table, so the loop always fits it. A type that is not in the table
        // counts nothing. Types within a table must be distinct, because the loop does not stop at
        // a match and a repeated type would advance two counters.
        template<size_t N>
        void CountByType(int32_t base, const int32_t (&types)[N], int32_t type)
        {
            for (size_t i = 0; i < N; ++i)
                if (types[i] == type)
                    AddToCounter(base + static_cast<int32_t>(i), 1);
        }

        // The table maps a weapon (its index) to its counter's offset; -1
        // and weapons past it count nothing.
        template<size_t N>
        void CountByWeapon(int32_t base, const int32_t (&offsets)[N], int32_t weapon)
        {
            // The sign is tested before weapon is used as an index, and the offset is read only
            // once weapon is known to be inside the table.
            if (weapon >= 0 && weapon < static_cast<int32_t>(N) && offsets[weapon] >= 0)
                AddToCounter(base + offsets[weapon], 1);
        }

        // Both ends are included, so callers pass the start of the next group minus 1. An empty
        // range gives 0.
        int32_t SumCounters(const Ref<Array<int32_t>>& counters, int32_t first, int32_t last)
        {
            int32_t sum = 0;
            for (int32_t k = first; k <= last; ++k)
                sum += (*counters)[k];
            return sum;
        }

        Ref<String> StatisticsText(const char* text) { return String::NewFromUTF8(text); }
    }

    void LevelManager::CountKill() { AddToCounter(kKills, 1); }
    void LevelManager::CountFreedPrisoner() { AddToCounter(kFreedPrisoners, 1); }
    // The amount may be negative, which lowers the level's XP.
    void LevelManager::AddXp(int32_t amount) { AddToCounter(kXp, amount); }

    void LevelManager::CountPlayerShot(int32_t projectileKind)
    {
        // The group's size comes from where the player hits begin, so the hits must directly
        // follow the shots. The tests have shots from 3 and hits from 8, so kinds 0 to 4 count and
        // 5 does not.
        if (projectileKind >= 0 && projectileKind < kPlayerHits - kPlayerShots)
            AddToCounter(kPlayerShots + projectileKind, 1);
    }

    void LevelManager::CountPlayerHit(int32_t damageType) { CountByType(kPlayerHits, kFiveTypes, damageType); }
    void LevelManager::CountPlayerKillByType(int32_t damageType) { CountByType(kPlayerKillsByType, kFiveTypes, damageType); }
    void LevelManager::CountPlayerDeath(int32_t damageType) { CountByType(kPlayerDeaths, kEightTypes, damageType); }
    void LevelManager::CountSidekickShot(int32_t weapon) { CountByWeapon(kSidekickShots, kSidekickWeapons, weapon); }
    void LevelManager::CountSidekickHit(int32_t damageType) { CountByType(kSidekickHits, kFiveTypes, damageType); }
    void LevelManager::CountSidekickKillByType(int32_t damageType) { CountByType(kSidekickKillsByType, kFiveTypes, damageType); }
    void LevelManager::CountSidekickDeath(int32_t damageType) { CountByType(kSidekickDeaths, kEightTypes, damageType); }
    void LevelManager::CountEnemyShot(int32_t weapon) { CountByWeapon(kEnemyShots, kEnemyWeapons, weapon); }
    void LevelManager::CountEnemyHit(int32_t damageType) { CountByType(kEnemyHits, kFiveTypes, damageType); }
    // Types 6 and 7 are not in this table, so such a death counts in CountPlayerDeath but not
    // here.
    void LevelManager::CountPlayerKilledByEnemy(int32_t damageType) { CountByType(kDeathsByEnemies, kSixTypes, damageType); }
    void LevelManager::CountArmedEnemyDeathByType(int32_t damageType) { CountByType(kEnemyDeathsByType, kSevenTypes, damageType); }

    // Adds the level's counters to the stored totals, saves them, then sends one event with
    // parameters and three that say everything in their names. It needs a registered manager, and
    // levelComplete must already be set on a win, since that flag alone picks the won or lost
    // names.
    void LevelManager::SendLevelStatistics()
    {
        // When both closing sequences run, a second send would add the
        // level's counts to the lifetime totals twice.
        if (statisticsSent)
            return;
        statisticsSent = true;
        Ref<LevelManager> manager = instance.Get();
        Ref<Array<int32_t>> counters = GetStatCounters();
        Debug::Log(StatisticsText(GameTexts::kSendingStatisticsLog));

        PlayerPrefs::SetInt(StatisticsText(GameTexts::kLastLevelIndexKey), currentLevelIndex);
        AddToPreference(StatisticsText(GameTexts::kLifetimeKillsKey), (*counters)[kKills]);
        AddToPreference(StatisticsText(GameTexts::kLifetimeFreedPrisonersKey), (*counters)[kFreedPrisoners]);
        const int32_t character = manager->selectedCharacter;
        // Kills summed over the player's damage types, counted apart from kKills: 2 against 12 in
        // the tests. This sum is what the character's total gets.
        const int32_t playerKills = SumCounters(counters, kPlayerKillsByType, kPlayerDeaths - 1);
        // Built outside the condition because the outcome event reads this key even when nothing
        // is added to it.
        Ref<String> characterXpKey = CharacterKey(character, GameTexts::kCharacterXpSuffix);
        if (manager->saveCharacterStatistics)
        {
            Ref<String> killsKey = CharacterKey(character, GameTexts::kCharacterKillsSuffix);
            Ref<String> freedKey = CharacterKey(character, GameTexts::kCharacterFreedPrisonersSuffix);
            const int32_t kills = PlayerPrefs::GetInt(killsKey);
            const int32_t freed = PlayerPrefs::GetInt(freedKey);
            const int32_t xp = PlayerPrefs::GetInt(characterXpKey);
            PlayerPrefs::SetInt(killsKey, kills + playerKills);
            PlayerPrefs::SetInt(freedKey, freed + (*counters)[kFreedPrisoners]);
            PlayerPrefs::SetInt(characterXpKey, xp + (*counters)[kXp]);
        }
        // Kills and freed prisoners already went to keys of their own above, and XP is added only
        // to the character's total, so the loop starts past them.
        for (int32_t k = kFirstLifetimeCounter; k < kCounterCount; ++k)
            AddToPreference(LevelProgress::LifetimeCounterKey(k), (*counters)[k]);
        // Saved before the first event goes out, so the stored totals do not depend on the
        // sending.
        PlayerPrefs::Save();

        const int32_t difficulty = PlayerPrefs::GetInt(StatisticsText(GameTexts::kDifficultyKey));
        typedef Dictionary<Ref<String>, Ref<ScriptObject>> Parameters;
        Ref<Parameters> outcome = New<Parameters>();
        auto add = [&outcome](const char* name, int32_t value) { outcome->Add(StatisticsText(name), Box<int32_t>::New(value)); };
        add(GameTexts::kLevelNumberParameter, manager->levelNumber);
        // The same constant is the preference's key and the parameter's name, so changing it would
        // also change where the difficulty is stored.
        add(GameTexts::kDifficultyKey, difficulty);
        add(GameTexts::kCharacterKeyPrefix, character);
        add(GameTexts::kCharacterLevelParameter, PlayerPrefs::GetInt(CharacterKey(character, GameTexts::kCharacterLevelSuffix)));
        add(GameTexts::kKillsParameter, (*counters)[kKills]);
        add(GameTexts::kPlayerKillsParameter, playerKills);
        add(GameTexts::kFreedPrisonersParameter, (*counters)[kFreedPrisoners]);
        add(GameTexts::kSidekickDeathsParameter, SumCounters(counters, kSidekickDeaths, kEnemyShots - 1));
        add(GameTexts::kXpParameter, (*counters)[kXp]);
        // Read after the update, so it includes this level's XP if the character's statistics are
        // saved: 100 + 50 = 150 in the tests, otherwise the stored 100.
        add(GameTexts::kCharacterXpParameter, PlayerPrefs::GetInt(characterXpKey));
        const bool won = levelComplete;
        Ref<String> outcomeName = StatisticsText(won ? GameTexts::kLevelWonEventName : GameTexts::kLevelLostEventName);
        Analytics::Analytics::CustomEvent(outcomeName, outcome);

        // Level 4 gives "Level4", from which a win makes Level4Won, Level4WonDifficulty3 and
        // Level4WonCharacter2. Their dictionaries are empty, so the name has to carry the level,
        // outcome, difficulty and character.
        Ref<String> levelPrefix = Strings::Format(StatisticsText("{0}{1}"), StatisticsText(GameTexts::kLevelEventPrefix), manager->levelNumber);
        Ref<String> suffix = StatisticsText(won ? GameTexts::kWonEventSuffix : GameTexts::kLostEventSuffix);
        Ref<String> difficultyPart = StatisticsText(won ? GameTexts::kWonDifficultyPart : GameTexts::kLostDifficultyPart);
        Ref<String> characterPart = StatisticsText(won ? GameTexts::kWonCharacterPart : GameTexts::kLostCharacterPart);
        Ref<String> numberFormat = StatisticsText("{0}{1}{2}");
        Analytics::Analytics::CustomEvent(Strings::Concat(levelPrefix, suffix), New<Parameters>());
        Analytics::Analytics::CustomEvent(Strings::Format(numberFormat, levelPrefix, difficultyPart, difficulty), New<Parameters>());
        Analytics::Analytics::CustomEvent(Strings::Format(numberFormat, levelPrefix, characterPart, character), New<Parameters>());

        Debug::Log(Strings::Format(StatisticsText(GameTexts::kOutcomeSentLogFormat), manager->levelNumber, outcomeName));
        // Reads the total back from the preferences, so the logged number includes this level's
        // kills.
        Debug::Log(Strings::Format(StatisticsText(GameTexts::kLifetimeKillsLogFormat), PlayerPrefs::GetInt(StatisticsText(GameTexts::kLifetimeKillsKey))));
    }
}
