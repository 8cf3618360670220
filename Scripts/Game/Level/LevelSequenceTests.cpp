/*
 * Runs a level's start, win and game-over sequences frame by frame on the manual clock and
 * compares what they leave behind: preferences, static flags, recorded calls with their times, and
 * analytics events. The sequence tests build a manager through the fixture, let it wake and start,
 * then set levelComplete or call EndLevel and read the record as time advances. The scene Next is
 * not in the build settings, so the error logged by its load is the sign that a sequence reached
 * its end. Flags, counters and recorded events are static and outlive a manager, so loops over
 * cases restore what they need between passes.
 */
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/LevelTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace LevelTests
{
    using AnalyticsTests::RecordedEvent;

    // The start of the error logged when a load names a scene outside the build settings. It has
    // to match the logged text exactly, line break included, or a sequence would look as if it
    // never reached its load.
    const char* const kNextSceneNotLoaded = "Scene 'Next' couldn't be loaded because it has not been added to the build settings or the AssetBundle has "
                                            "not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...";

    // Tells whether the load of Next was asked for, by finding its error in the captured log. Each
    // pass of a loop makes its own capture, so the error of an earlier pass is not meant to count.
    bool NextSceneRequested(const LogCapture& log)
    {
        // With position 0, rfind can match only at the very start, so this is a prefix test and
        // text after the message is ignored.
        for (const CapturedLogMessage& message : log.GetMessages())
            if (message.message.rfind(kNextSceneNotLoaded, 0) == 0)
                return true;
        return false;
    }

    TEST_F(LevelTest, TheStartSequenceMarksTheLevelUnwonClearsTheFlagsAndShowsTheStartText)
    {
        // Leftovers of an earlier level, each different from what the start has to write, so no
        // expectation below can pass on a value left untouched. The 7 must differ from the active
        // scene's build index, which the check against 7 confirms.
        SetPreference(GameTexts::kLastSceneKey, 7);
        SetPreference(GameTexts::kLevelWonKey, 1);
        LevelManager::levelComplete = true;
        LevelManager::goalReached = true;
        LevelManager::gameOverMessage = Text("Earlier");
        MakeManager([](const Ref<LevelManager>& m) {
            m->showStartText = true;
            m->startText = Text("Go!");
        });
        // One frame, in which the manager's Start runs. What is checked next must therefore happen
        // before the sequence's first wait.
        RunFor(0.02);
        EXPECT_EQ(TE::SceneManagement::SceneManager::GetActiveScene().get_buildIndex(), Preference(GameTexts::kLastSceneKey));
        EXPECT_NE(7, Preference(GameTexts::kLastSceneKey));
        EXPECT_EQ(0, Preference(GameTexts::kLevelWonKey));
        EXPECT_FALSE(m_Store->HasPendingChanges()) << "saved";
        EXPECT_FALSE(LevelManager::levelComplete);
        EXPECT_FALSE(LevelManager::goalReached);
        EXPECT_EQ("Game Over", Utf8(LevelManager::gameOverMessage.Get()));
        EXPECT_EQ(1u, Record().Texts("in level").size());

        // Four seconds cover both waits: the text appears 0.5 seconds after the level is entered
        // and is emptied 3 seconds later, at about 3.5.
        RunFor(4.0);
        const std::vector<RecordedCall> messages = Record().Starting("message ");
        // An ASSERT, because the checks below index both entries and must not run with fewer.
        ASSERT_EQ(2u, messages.size());
        EXPECT_EQ("message Go!", messages[0].what);
        // A wait ends on a frame and frames are 0.02 seconds apart, so 0.03 allows a delay of one
        // frame but not of two.
        EXPECT_NEAR(0.5f, messages[0].time - Record().Starting("in level")[0].time, 0.03f);
        EXPECT_EQ("message ", messages[1].what);
        EXPECT_NEAR(3.0f, messages[1].time - messages[0].time, 0.03f);
    }

    TEST_F(LevelTest, TheWonSequenceRaisesProgressOnlyUpwardsUnlocksOnceAndLoadsTheNextScene)
    {
        // Level 3 is won each time. A stored highest level of 2 rises to 3, while 5 stays 5. The
        // notice depends on the character having been locked, not on progress: in the third case
        // the highest level does not move, yet the notice appears.
        const struct
        {
            int32_t highestBefore;
            bool completedBefore;
            bool unlockedBefore;
            int32_t highestAfter;
            bool noticeAfter;
        } cases[] = {
            { 2, false, false, 3, true },
            { 5, true, true, 5, false },
            { 5, false, false, 5, true },
        };
        for (const auto& c : cases)
        {
            const std::string context = "highest level " + std::to_string(c.highestBefore);
            // The store lives on through the loop, so the preferences checked below are set anew.
            // The notice and the won mark go back to 0, or the previous pass could satisfy the
            // checks.
            SetPreference(GameTexts::kHighestLevelKey, c.highestBefore);
            SetPreference("Level3Completed", c.completedBefore ? 1 : 0);
            SetPreference("Character1Unlocked", c.unlockedBefore ? 1 : 0);
            SetPreference(GameTexts::kCharacterUnlockedNoticeKey, 0);
            SetPreference(GameTexts::kLevelWonKey, 0);
            LogCapture log(LogCapture::kAllowErrors);
            Ref<TE::GameObject> column = MakeColumn(2)->get_gameObject();
            Ref<LevelManager> manager = MakeManager([](const Ref<LevelManager>& m) {
                m->levelNumber = 3;
                m->unlockCharacter = true;
                m->characterToUnlock = 1;
                m->winSequenceDuration = 3.0f;
                m->nextSceneName = Text("Next");
            });
            // MakeEndPanel hands back the invoker's object, not the panel that the invoker shows.
            Ref<TE::GameObject> panel = MakeEndPanel();
            // The manager has to start before the win is declared, because its start sequence
            // clears levelComplete. The calls recorded while starting are then dropped.
            RunFor(0.1);
            Record().calls.clear();
            CollectedItems::Add(2);
            // With both flags and a duration set, the checks can tell a reset of the flags alone
            // from a reset of the whole power-up state.
            Player::statics.speedActive = Player::statics.weaponActive = true;
            Player::statics.weaponDuration = 4.0f;
            LevelManager::levelComplete = true;
            RunFor(0.02);
            EXPECT_TRUE(manager->winSequenceStarted) << context;
            EXPECT_FALSE(Player::statics.speedActive || Player::statics.weaponActive) << context << ": the power-up flags cleared";
            EXPECT_EQ(4.0f, Player::statics.weaponDuration) << context << ": the flags only";
            EXPECT_EQ(c.highestAfter, Preference(GameTexts::kHighestLevelKey)) << context;
            EXPECT_EQ(1, Preference("Level3Completed")) << context;
            EXPECT_EQ(1, Preference(GameTexts::kLevelWonKey)) << context;
            EXPECT_EQ(1, Preference("Character1Unlocked")) << context;
            EXPECT_EQ(c.noticeAfter ? 1 : 0, Preference(GameTexts::kCharacterUnlockedNoticeKey)) << context;
            // On the manager, characterUnlocked says that the character was already unlocked
            // before this win, so it is 1 only in the second case.
            EXPECT_EQ(c.unlockedBefore ? 1 : 0, manager->characterUnlocked) << context;
            EXPECT_FALSE(m_Store->HasPendingChanges()) << context;
            EXPECT_FALSE((*CollectedItems::collected.Get())[1]) << context << ": collected items reset";
            // The order is part of the check: the level is left before the trigger and the sound,
            // and the music source gets its new clip before it is told to play.
            const std::vector<std::string> expected = { "out of level", "win animator trigger LevelWon", "win sound play",
                "music clip level complete", "music play" };
            std::vector<std::string> calls;
            // The panel opens about a second later and is checked by time further down, so its
            // entries are skipped here. The 10 is the length of "end panel " with its space and
            // must change along with that text.
            for (const RecordedCall& call : Record().calls)
                if (call.what != "in level" && call.what.compare(0, 10, "end panel ") != 0)
                    calls.push_back(call.what);
            EXPECT_EQ(expected, calls) << context;
            // One send makes four events, so the division gives the number of sends: 4 / 4 is 1,
            // and a second send would make it 2.
            EXPECT_EQ(1u, AnalyticsTests::Recorded().sent.size() / 4) << context << ": the statistics went out";

            // Read after the frame in which the win began, so the spans count from there. The
            // panel is untouched at 0.9 seconds and open by 1.1. The load is absent at 2.9 and
            // present by 3.1, on either side of the winSequenceDuration of 3.
            const float started = TE::Time::get_time();
            RunFor(0.9);
            EXPECT_TRUE(Record().Starting("end panel ").empty()) << context;
            RunFor(0.2);
            ASSERT_EQ(1u, Record().Starting("end panel ").size()) << context;
            EXPECT_EQ("end panel trigger Open", Record().Starting("end panel ")[0].what);
            EXPECT_TRUE(TE::GameObject::Find(Text("EndPanel"))) << context << ": the invoker shows the panel";
            EXPECT_NEAR(1.0f, Record().Starting("end panel ")[0].time - started, 0.05f) << context;
            RunFor(1.8);
            EXPECT_FALSE(NextSceneRequested(log)) << context;
            RunFor(0.2);
            EXPECT_TRUE(NextSceneRequested(log)) << context;

            // SetUp runs once per test, not once per pass, so the objects and static flags are
            // cleared here. SendLevelStatistics returns at once while statisticsSent is set.
            for (Ref<TE::GameObject> gone : { manager->get_gameObject(), column, panel })
                TE::Object::DestroyImmediate(gone);
            LevelManager::levelComplete = false;
            LevelManager::statisticsSent = false;
            AnalyticsTests::Recorded().Clear();
        }
    }

    // Starts the sequence by hand without levelComplete. It must end before its first effect, so
    // the record stays empty and the won mark keeps the 0 of a fresh store.
    TEST_F(LevelTest, TheWonSequenceEndsAtOnceWhileTheLevelIsNotComplete)
    {
        Ref<LevelManager> manager = MakeManager();
        RunFor(0.1);
        Record().calls.clear();
        manager->StartCoroutine(manager->LevelWonSequence());
        RunFor(2.0);
        EXPECT_FALSE(manager->winSequenceStarted);
        EXPECT_TRUE(Record().calls.empty());
        EXPECT_EQ(0, Preference(GameTexts::kLevelWonKey));
    }

    // Data without audio or animators: Awake registers the manager and
    // both closing sequences run to the scene load.
    TEST_F(LevelTest, WithoutMusicSoundsOrAnimatorsTheManagerWakesAndBothSequencesLoadTheNextScene)
    {
        // The two outcomes are reached differently: a win only sets the flag, which the manager
        // notices while the frames run, whereas a loss is started by calling EndLevel.
        for (const bool won : { true, false })
        {
            const std::string context = won ? "won" : "lost";
            LogCapture log(LogCapture::kAllowErrors);
            Ref<LevelManager> manager = MakeManager([this](const Ref<LevelManager>& m) {
                // MakeManager has filled in these references by now, so they are nulled again
                // here. This works because configure runs while the manager's object is still
                // inactive, before Awake can use them.
                m->musicSource = nullptr;
                m->winSound = nullptr;
                m->gameOverSound = nullptr;
                m->startSound = nullptr;
                m->winAnimator = nullptr;
                m->gameOverAnimator = nullptr;
                m->nextSceneName = Text("Next");
                m->slowMotion = false;
                m->winSequenceDuration = 0.3f;
                m->gameOverDelay = 0.3f;
                m->waves = Array<Ref<LevelWave>>::New(1);
                // A count of 0 gives the level a wave with a title and a prefab that makes no
                // copies.
                m->waves->Set(0, MakeWave("first", 0));
            });
            // Checked before any frame has run: activating the object is enough to wake the
            // manager, and a missing music source must not keep it from registering.
            EXPECT_EQ(manager, LevelManager::GetInstance()) << context;
            RunFor(0.1);
            if (won)
                LevelManager::levelComplete = true;
            else
                LevelManager::EndLevel();
            RunFor(2.0);
            EXPECT_TRUE(NextSceneRequested(log)) << context;
            // No step fails on a missing reference: the scene load is the
            // only error.
            for (const CapturedLogMessage& message : log.GetMessages())
            {
                // Plain logs and warnings may appear. For an error with any other text rfind gives
                // npos instead of 0, so the check fails and prints that message.
                if (message.type == kLogTypeError || message.type == kLogTypeException)
                {
                    EXPECT_EQ(0u, message.message.rfind(kNextSceneNotLoaded, 0)) << context << ": " << message.message;
                }
            }
            TE::Object::DestroyImmediate(manager->get_gameObject());
            LevelManager::levelComplete = false;
            LevelManager::statisticsSent = false;
            AnalyticsTests::Recorded().Clear();
        }
    }

    TEST_F(LevelTest, TheGameOverSequenceShowsTheMessagePlaysThePanelAndLoadsTheNextScene)
    {
        for (bool textShown : { true, false })
        {
            const std::string context = textShown ? "a UI text with a text" : "a UI text without one";
            // Has to be set before MakeManager, which copies it into the game-over text. An empty
            // string here becomes a null text there.
            Record().uiText = textShown ? "placeholder" : "";
            LogCapture log(LogCapture::kAllowErrors);
            Ref<LevelManager> manager = MakeManager([](const Ref<LevelManager>& m) {
                m->nextSceneName = Text("Next");
                m->slowMotion = false;
                m->gameOverDelay = 1.0f;
            });
            MakeEndPanel();
            RunFor(0.1);
            Record().calls.clear();
            // Chosen after the start, which puts the message back to "Game Over", and before the
            // sequence writes it. Message 2 is the "You were blown up." expected below.
            LevelManager::SetGameOverMessage(2);
            LevelManager::EndLevel();
            const float ended = TE::Time::get_time();
            // No load by 1.6 seconds but one by 1.9, which fits the game over sound at about 0.7
            // seconds followed by the gameOverDelay of 1.
            RunFor(1.6);
            EXPECT_FALSE(NextSceneRequested(log)) << context;
            RunFor(0.3);
            EXPECT_TRUE(NextSceneRequested(log)) << context;
            std::vector<std::string> expected = { "music clip game over", "music play", "game over text You were blown up.", "end panel trigger Open",
                "game over sound play" };
            // Index 2 is the game over text. A UI text that holds no string is left unwritten, and
            // the remaining calls keep their order.
            if (!textShown)
                expected.erase(expected.begin() + 2);
            std::vector<std::string> calls;
            for (const RecordedCall& call : Record().calls)
                calls.push_back(call.what);
            EXPECT_EQ(expected, calls) << context;
            EXPECT_NEAR(0.61f, Record().Starting("end panel ")[0].time - ended, 0.07f) << context << ": each wait ends on a frame";
            EXPECT_NEAR(0.71f, Record().Starting("game over sound")[0].time - ended, 0.07f) << context << ": each wait ends on a frame";
            EXPECT_EQ(1u, AnalyticsTests::Recorded().sent.size() / 4) << context;
            EXPECT_FALSE(LevelManager::gameOverRunning) << context << ": the sequence has ended";
            TE::Object::DestroyImmediate(manager->get_gameObject());
            LevelManager::statisticsSent = false;
            AnalyticsTests::Recorded().Clear();
        }
    }

    TEST_F(LevelTest, EachCountOperationAdvancesTheCounterOfItsTypeOrNone)
    {
        typedef void (*Count)(int32_t);
        // A player death of type 3 gives 21: the group starts at 18 and type 3 is at offset 3 in
        // the order 1, 2, 4, 3, 5, 6, 7, 0. Type 4 is at offset 2 and gives 20, and type 0 comes
        // last with 25. Sidekick weapon 2 shares counter 26 with weapons 0 to 3, while weapon 6
        // gives 26 + 3 = 29. Rows with -1 pass a value that has no counter.
        const struct
        {
            Count count;
            int32_t value;
            int32_t counter; // -1: none
        } cases[] = {
            { LevelManager::CountPlayerDeath, 3, 21 },
            { LevelManager::CountPlayerDeath, 0, 25 },
            { LevelManager::CountPlayerDeath, 4, 20 },
            { LevelManager::CountPlayerDeath, 8, -1 },
            { LevelManager::CountPlayerShot, 4, 7 },
            { LevelManager::CountPlayerShot, 5, -1 },
            { LevelManager::CountPlayerHit, 1, 8 },
            { LevelManager::CountPlayerHit, 0, -1 },
            { LevelManager::CountPlayerKillByType, 5, 17 },
            { LevelManager::CountSidekickShot, 2, 26 },
            { LevelManager::CountSidekickShot, 6, 29 },
            { LevelManager::CountSidekickShot, 8, -1 },
            { LevelManager::CountSidekickHit, 3, 34 },
            { LevelManager::CountSidekickKillByType, 2, 37 },
            { LevelManager::CountSidekickDeath, 7, 47 },
            { LevelManager::CountEnemyShot, 8, 53 },
            { LevelManager::CountEnemyShot, 7, -1 },
            { LevelManager::CountEnemyHit, 4, 56 },
            { LevelManager::CountPlayerKilledByEnemy, 0, 65 },
            { LevelManager::CountPlayerKilledByEnemy, 6, -1 },
            { LevelManager::CountArmedEnemyDeathByType, 7, 72 },
            { LevelManager::CountArmedEnemyDeathByType, 0, -1 },
            { LevelManager::AddXp, -3, 2 },
        };
        // Fetched once for the whole loop, so the counting functions must keep writing to this
        // same array; with a new one the checks would see only zeros.
        Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
        for (const auto& c : cases)
        {
            for (int32_t k = 0; k < LevelManager::kCounterCount; ++k)
                (*counters)[k] = 0;
            c.count(c.value);
            // All counters are compared after each call, so a count that lands in a neighbouring
            // group fails as well. Counter 2 holds the XP and moves by the amount passed, here -3,
            // while the others move by 1.
            for (int32_t k = 0; k < LevelManager::kCounterCount; ++k)
                EXPECT_EQ(k == c.counter ? (c.counter == 2 ? c.value : 1) : 0, (*counters)[k]) << "counter " << k << " after " << c.value;
        }
    }

    // Plays a level with known counts on top of known stored totals, so each expected total is a
    // plain sum, such as 1 + 5 = 6 for stat 30.
    class LevelStatisticsTest : public LevelTest
    {
    protected:
        // Level 4, character 2 at difficulty 3, with stored totals, and a
        // level of 12 kills, 2 freed prisoners, 50 XP, 2 player kills, one
        // sidekick death and the two unused counters at 5.
        Ref<LevelManager> PlayLevel(bool saveCharacterStatistics)
        {
            // A new store per call makes the second pass start from these totals again, not from
            // the sums the first pass saved.
            FreshPreferences();
            SetPreference(GameTexts::kSelectedCharacterKey, 2);
            SetPreference(GameTexts::kDifficultyKey, 3);
            SetPreference(GameTexts::kLifetimeKillsKey, 100);
            SetPreference("LifetimeStat30", 1);
            SetPreference("Character2Kills", 10);
            SetPreference("Character2FreedPrisoners", 1);
            SetPreference("Character2Xp", 100);
            SetPreference("Character2Level", 7);
            SetPreference(GameTexts::kHighestLevelKey, 3);
            Ref<LevelManager> manager = MakeManager([saveCharacterStatistics](const Ref<LevelManager>& m) {
                m->levelNumber = 4;
                m->levelIndex = 6;
                m->saveCharacterStatistics = saveCharacterStatistics;
                m->nextSceneName = Text("Next");
            });
            // The counting below must come after the manager has woken, since waking zeroes the
            // counters.
            RunFor(0.1);
            for (int32_t i = 0; i < 12; ++i)
                LevelManager::CountKill();
            LevelManager::CountFreedPrisoner();
            LevelManager::CountFreedPrisoner();
            LevelManager::AddXp(50);
            // Types 1 and 3 advance counters 13 and 16, and the sidekick death of type 0 advances
            // counter 48; the test checks these three by number.
            LevelManager::CountPlayerKillByType(1);
            LevelManager::CountPlayerKillByType(3);
            LevelManager::CountSidekickDeath(0);
            (*LevelManager::GetStatCounters())[30] = 5;
            (*LevelManager::GetStatCounters())[59] = 5;
            return manager;
        }

        static std::vector<std::string> SentNames()
        {
            std::vector<std::string> names;
            for (const RecordedEvent& event : AnalyticsTests::Recorded().sent)
                names.push_back(event.name);
            return names;
        }
    };

    TEST_F(LevelStatisticsTest, TheLevelsCountsJoinTheTotalsAndGoOutAsTheOutcomeEvents)
    {
        // The character's kills are the stored 10 plus the 2 player kills; the sum only happens to
        // equal the level's 12 kills. Freed prisoners make 1 + 2 = 3 and XP 100 + 50 = 150.
        // Without saveCharacterStatistics the stored 10, 1 and 100 stay as they are.
        const struct
        {
            bool won;
            bool saveCharacterStatistics;
            int32_t characterKills;
            int32_t characterFreed;
            int32_t characterXp;
            const char* outcome;
            const char* suffix;
        } cases[] = {
            { true, true, 12, 3, 150, "LevelWon", "Won" },
            { false, false, 10, 1, 100, "LevelLost", "Lost" },
        };
        for (const auto& c : cases)
        {
            const std::string context = c.outcome;
            LogCapture log(LogCapture::kAllowErrors);
            Ref<LevelManager> manager = PlayLevel(c.saveCharacterStatistics);
            if (c.won)
                LevelManager::levelComplete = true;
            else
                LevelManager::EndLevel();
            RunFor(4.0);

            // The lifetime totals depend neither on the outcome nor on saveCharacterStatistics:
            // 100 + 12 = 112 in both cases.
            EXPECT_EQ(112, Preference(GameTexts::kLifetimeKillsKey)) << context;
            EXPECT_EQ(2, Preference(GameTexts::kLifetimeFreedPrisonersKey)) << context;
            EXPECT_EQ(6, Preference(GameTexts::kLastLevelIndexKey)) << context;
            EXPECT_EQ(c.characterKills, Preference("Character2Kills")) << context;
            EXPECT_EQ(c.characterFreed, Preference("Character2FreedPrisoners")) << context;
            EXPECT_EQ(c.characterXp, Preference("Character2Xp")) << context;
            EXPECT_EQ(6, Preference("LifetimeStat30")) << context;
            EXPECT_EQ(5, Preference("LifetimeStat59")) << context;
            EXPECT_EQ(1, Preference("LifetimeStat13")) << context;
            EXPECT_EQ(1, Preference("LifetimeStat16")) << context;
            EXPECT_EQ(1, Preference("LifetimeStat48")) << context;
            EXPECT_EQ(0, Preference("LifetimeStat2")) << context << ": the lifetime counters start at 3";
            EXPECT_FALSE(m_Store->HasPendingChanges()) << context;
            // Winning level 4 lifts the stored 3 to 4, and losing it leaves the 3.
            EXPECT_EQ(c.won ? 4 : 3, Preference(GameTexts::kHighestLevelKey)) << context;
            EXPECT_EQ(c.won ? 1 : 0, Preference("Level4Completed")) << context;

            const std::string suffix = c.suffix;
            const std::vector<std::string> names = { c.outcome, "Level4" + suffix, "Level4" + suffix + "Difficulty3", "Level4" + suffix + "Character2" };
            ASSERT_EQ(names, SentNames()) << context;
            // Listed in the order in which SendLevelStatistics adds them. Xp is the level's own 50
            // in both cases, whereas CharacterXp is the stored total read after the update, 150 or
            // 100.
            const std::vector<std::string> outcome = { "Level=int:4", "Difficulty=int:3", "Character=int:2", "CharacterLevel=int:7", "Kills=int:12",
                "PlayerKills=int:2", "FreedPrisoners=int:2", "SidekickDeaths=int:1", "Xp=int:50", "CharacterXp=int:" + std::to_string(c.characterXp) };
            EXPECT_EQ(outcome, AnalyticsTests::Recorded().sent[0].parameters) << context;
            for (size_t i = 1; i < 4; ++i)
            {
                EXPECT_TRUE(AnalyticsTests::Recorded().sent[i].parameters.empty()) << context;
                EXPECT_FALSE(AnalyticsTests::Recorded().sent[i].nameOnly) << context << ": an empty dictionary";
            }

            TE::Object::DestroyImmediate(manager->get_gameObject());
            LevelManager::levelComplete = false;
            AnalyticsTests::Recorded().Clear();
        }
    }

    TEST_F(LevelStatisticsTest, BothClosingSequencesSendTheStatisticsOnceAndASecondGameOverStartsNothing)
    {
        LogCapture log(LogCapture::kAllowErrors);
        PlayLevel(true);
        // The second call comes while the first sequence is running and the one further down after
        // the win has begun. Neither may start another game over.
        LevelManager::EndLevel();
        LevelManager::EndLevel();
        LevelManager::levelComplete = true;
        RunFor(0.02);
        LevelManager::EndLevel();
        RunFor(4.0);
        EXPECT_EQ(112, Preference(GameTexts::kLifetimeKillsKey)) << "the level's kills were added twice";
        EXPECT_EQ(150, Preference("Character2Xp"));
        // Four events are a single send: the sequence that gets there first sets statisticsSent,
        // and the other returns without sending. Each sequence still plays its own sound once.
        EXPECT_EQ(4u, AnalyticsTests::Recorded().sent.size());
        EXPECT_EQ(1u, Record().Texts("music clip game over").size());
        EXPECT_EQ(1u, Record().Texts("game over sound play").size());
        EXPECT_EQ(1u, Record().Texts("win sound play").size());
    }
}
