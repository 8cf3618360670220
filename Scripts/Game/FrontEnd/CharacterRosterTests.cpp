/*
 * Exercises the roster through the player preferences: a test writes keys, wakes, loads or
 * initialises, and then checks the keys or the class-wide current-character record. MakeRoster
 * hands back a roster that is already awake, so keys that waking should see must be written before
 * it. The grade data behind the expectations has three grades, 0 to 2, of which the last two start
 * at 100 and 250.
 */
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"

namespace FrontEndTests
{
    using CharacterRosterTest = FrontEndTest;

    // Waking unlocks a character when its level has progress above 0 and its unlock key is still
    // 0. Progress 1 on level 3 turns 0 into 1 and raises the notice; progress 0 changes nothing.
    TEST_F(CharacterRosterTest, WakingUnlocksEachLockedCharacterWhoseLevelIsReachedOnce)
    {
        struct Case
        {
            const char* name;
            int32_t unlockLevel;
            // Progress 1 and 2 both count as reached, so the test is for more than 0 and not for
            // one value.
            int32_t levelProgress;
            int32_t unlockedBefore;
            int32_t unlockedAfter;
            // Stays 0 for a character unlocked earlier, so the player is not told of it again.
            int32_t notice;
        };
        const Case cases[] = {
            { "level reached", 3, 1, 0, 1, 1 },
            { "level not reached", 3, 0, 0, 0, 0 },
            { "already unlocked", 3, 1, 1, 1, 0 },
            { "default level waiting", 100, 0, 0, 0, 0 },
            { "default level reached", 100, 2, 0, 1, 1 },
        };
        for (const Case& c : cases)
        {
            // The unlock and notice keys written by one case would otherwise decide the next.
            FreshPreferences();
            SetPref(LevelKey(c.unlockLevel), c.levelProgress);
            SetPref(CharacterKey(0, GameTexts::kCharacterUnlockSuffix), c.unlockedBefore);
            Ref<CharacterRoster> roster = MakeRoster({ c.unlockLevel });
            EXPECT_EQ(roster, CharacterRoster::Instance.Get()) << c.name;
            EXPECT_EQ(c.unlockedAfter, Pref(CharacterKey(0, GameTexts::kCharacterUnlockSuffix))) << c.name;
            EXPECT_EQ(c.notice, Pref(GameTexts::kCharacterUnlockedNoticeKey)) << c.name;
            // Destroyed at once and not at the end of the frame, so no earlier roster is left when
            // the next case wakes its own.
            TE::Object::DestroyImmediate(roster->get_gameObject());
        }
        // The two "default level" rows rest on this value.
        EXPECT_EQ(100, CharacterRecord().unlockLevel);
    }

    // Points come out as earned less spent, 7 - 3 = 4, and the thresholds as those of the stored
    // grade and the one after it.
    TEST_F(CharacterRosterTest, LoadingACharacterFillsTheCurrentRecordFromItsKeys)
    {
        Ref<CharacterRoster> roster = MakeRoster({ 1, 2 });
        SetPref(CharacterKey(1, GameTexts::kCharacterLevelSuffix), 2);
        SetPref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix), 7);
        SetPref(CharacterKey(1, GameTexts::kCharacterSpentSuffix), 3);
        // A different grade for character 0: reading the wrong index would publish threshold 100
        // in place of 250.
        SetPref(CharacterKey(0, GameTexts::kCharacterLevelSuffix), 1);
        roster->LoadCharacter(1);
        EXPECT_EQ("Hero1", Utf8(CharacterRoster::CurrentName.Get()));
        EXPECT_EQ("About hero 1", Utf8(CharacterRoster::CurrentDescription.Get()));
        EXPECT_EQ("portrait 1", SpriteName(CharacterRoster::CurrentPortrait.Get()));
        EXPECT_EQ("Veteran", Utf8(CharacterRoster::CurrentGradeName.Get()));
        EXPECT_EQ("badge 2", SpriteName(CharacterRoster::CurrentGradeBadge.Get()));
        // The last grade has no next one.
        EXPECT_EQ(250, CharacterRoster::CurrentThreshold);
        EXPECT_EQ(250, CharacterRoster::NextThreshold);
        EXPECT_EQ(4, CharacterRoster::AvailablePoints);
        EXPECT_EQ(7, roster->pointsEarned);
        EXPECT_EQ(3, roster->pointsSpent);
        EXPECT_EQ(2, roster->shownGrade);

        // One grade below the last, the next threshold is a real one: grade 1 gives 100 and 250.
        SetPref(CharacterKey(1, GameTexts::kCharacterLevelSuffix), 1);
        roster->LoadCharacter(1);
        EXPECT_EQ(100, CharacterRoster::CurrentThreshold);
        EXPECT_EQ(250, CharacterRoster::NextThreshold);

        // A character without keys.
        FreshPreferences();
        // Missing keys read as 0, which gives grade 0 and no points. The record still held
        // character 1 before this call, so the values below also show that it is overwritten.
        roster->LoadCharacter(0);
        EXPECT_EQ("Hero0", Utf8(CharacterRoster::CurrentName.Get()));
        EXPECT_EQ("Rookie", Utf8(CharacterRoster::CurrentGradeName.Get()));
        EXPECT_EQ(0, roster->gradeIndex);
        EXPECT_EQ(0, CharacterRoster::CurrentThreshold);
        EXPECT_EQ(100, CharacterRoster::NextThreshold);
        EXPECT_EQ(0, CharacterRoster::AvailablePoints);
    }

    // With one character, 1 is the first index past the end and -1 the first before the start.
    // Grade 3 is one past the grade table, so a valid index with a bad stored grade raises the
    // same error.
    TEST_F(CharacterRosterTest, LoadingOutsideTheDataRaisesTheIndexError)
    {
        Ref<CharacterRoster> roster = MakeRoster({ 1 });
        EXPECT_THROW(roster->LoadCharacter(1), IndexOutOfRangeException*);
        EXPECT_THROW(roster->LoadCharacter(-1), IndexOutOfRangeException*);
        SetPref(CharacterKey(0, GameTexts::kCharacterLevelSuffix), 3);
        EXPECT_THROW(roster->LoadCharacter(0), IndexOutOfRangeException*);
    }

    TEST_F(CharacterRosterTest, InitialisingAddsTheStartingValuesOncePerUnlockedCharacter)
    {
        Ref<CharacterRoster> roster = MakeRoster({ 1, 2 }, [](const Ref<CharacterRoster>& r) {
            for (int32_t i = 0; i < 2; ++i)
            {
                // A reference into the array, since changes to a copy of the record would be lost.
                CharacterRecord& record = (*r->characters)[i];
                record.startSkill1 = 1;
                record.startSkill2 = 2;
                // Differs between the characters, 3 and 4, so values taken from the wrong record
                // would show.
                record.startSkill5 = 3 + i;
                record.startPoints = 4;
            }
        });
        SetPref(CharacterKey(0, GameTexts::kCharacterUnlockSuffix), 1);
        // Values present beforehand show that the start is added and does not replace them: skill
        // 1 becomes 5 + 1 = 6 and the earned points 2 + 4 = 6.
        SetPref(LevelProgress::SkillKey(0, 1), 5);
        SetPref(CharacterKey(0, GameTexts::kCharacterEarnedSuffix), 2);
        // Each skill key as the skill components form it: prefix, index, infix, number.
        auto skills = [](int32_t character) {
            // Holds the five skill levels in order, then the earned points as the sixth number.
            std::vector<int32_t> levels;
            for (int32_t n = 1; n <= 5; ++n)
                levels.push_back(Pref(LevelProgress::SkillKey(character, n)));
            levels.push_back(Pref(CharacterKey(character, GameTexts::kCharacterEarnedSuffix)));
            return levels;
        };
        // The second run must change nothing. Without the initialised key, skill 1 of character 0
        // would go from 6 to 7.
        for (int run = 0; run < 2; ++run)
        {
            roster->InitialiseCharacters();
            EXPECT_EQ((std::vector<int32_t>{ 6, 2, 0, 0, 3, 6 }), skills(0)) << run;
            EXPECT_EQ(1, Pref(CharacterKey(0, GameTexts::kCharacterInitialisedSuffix)));
            EXPECT_EQ((std::vector<int32_t>{ 0, 0, 0, 0, 0, 0 }), skills(1)) << "locked, run " << run;
            // A locked character must not be marked, or it would miss its starting values once it
            // is unlocked.
            EXPECT_EQ(0, Pref(CharacterKey(1, GameTexts::kCharacterInitialisedSuffix)));
        }
        SetPref(CharacterKey(1, GameTexts::kCharacterUnlockSuffix), 1);
        roster->InitialiseCharacters();
        EXPECT_EQ((std::vector<int32_t>{ 1, 2, 0, 0, 4, 4 }), skills(1));
        EXPECT_EQ((std::vector<int32_t>{ 6, 2, 0, 0, 3, 6 }), skills(0));
    }

    // Keys are built from a suffix table in one place and from a number in another; if the two
    // differed, a skill would be written under one key and read under the other.
    TEST_F(CharacterRosterTest, BothFormsOfASkillKeyAreOneText)
    {
        for (int32_t character : { 0, 7, 19 })
            for (int32_t n = 1; n <= 5; ++n)
                EXPECT_EQ(Utf8(CharacterKey(character, GameTexts::kCharacterSkillSuffixes[n - 1])), Utf8(LevelProgress::SkillKey(character, n))) << character << " " << n;
        // Spelled out because the loop would still pass if both forms changed alike, while values
        // saved under the old text would no longer be found.
        EXPECT_EQ("Character12Skill3", Utf8(LevelProgress::SkillKey(12, 3)));
    }
}
