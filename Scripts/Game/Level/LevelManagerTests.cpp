/*
 * Drives a live LevelManager through simulated frames and checks how a level starts, is won,
 * spawns its waves, picks its game-over text and slows down at its end. A test builds the manager
 * with MakeManager, whose optional callback fills in the settings, then advances time with RunFor
 * and reads the manager's fields, the static LevelManager state and the calls kept by Record().
 * The static state outlives a manager, so tests that loop over rows destroy their objects and
 * reset flags between rows. Many checks sit one or two 0.02 s frames after an action, so a change
 * in frame order shows here.
 */
#include "Scripts/Game/Level/LevelTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace LevelTests
{
    // RunFor is not called here, so the checks see what Awake alone leaves behind, before the
    // start sequence has run.
    TEST_F(LevelTest, AwakeReadsTheChoicesKeepsOutOfRangeSettingsAndClearsOnlyTheCounters)
    {
        SetPreference(GameTexts::kSelectedCharacterKey, 2);
        SetPreference(GameTexts::kHighestLevelKey, 5);
        // Kind 3 is in range and replaces the text Custom with its own name, while 9 and -1 keep
        // it. Level index 7 is taken over, but 12 and -1 leave the current index at the 4 set
        // before each row.
        const struct
        {
            int32_t kind;
            int32_t levelIndex;
            const char* winCondition;
            int32_t currentLevelIndex;
        } cases[] = {
            { 3, 7, "KillEnemiesAndWaves", 7 },
            { 9, 12, "Custom", 4 },
            { -1, -1, "Custom", 4 },
        };
        for (const auto& c : cases)
        {
            // The statics start with values Awake must either change or leave alone; with zeros
            // and false, a reset could not be told from no change.
            LevelManager::currentLevelIndex = 4;
            LevelManager::levelComplete = true;
            LevelManager::goalReached = true;
            (*LevelManager::GetStatCounters())[40] = 9;
            Record().calls.clear();
            // The instance is emptied so that the check below proves this manager set it, and so
            // that the music starts while no manager is known.
            LevelManager::instance = Ref<LevelManager>();
            Ref<LevelManager> manager = MakeManager([&c](const Ref<LevelManager>& m) {
                m->winConditionKind = static_cast<WinConditionKind>(c.kind);
                m->winCondition = Text("Custom");
                m->levelIndex = c.levelIndex;
                m->gameOverMessages->Set(7, Text("Out"));
            });
            const std::string context = "kind " + std::to_string(c.kind);
            EXPECT_EQ(c.winCondition, Utf8(manager->winCondition)) << context;
            EXPECT_EQ(c.currentLevelIndex, LevelManager::currentLevelIndex) << context;
            EXPECT_EQ(2, manager->selectedCharacter);
            EXPECT_EQ(5, LevelManager::highestLevel);
            EXPECT_EQ(LevelManager::instance.Get(), manager);
            EXPECT_EQ(0, (*LevelManager::GetStatCounters())[40]);
            EXPECT_TRUE(LevelManager::levelComplete) << "the start sequence clears the level flags, not Awake";
            EXPECT_TRUE(LevelManager::goalReached);
            // The text was set on the manager's own array and is read back through the static
            // table, so Awake has to connect the two.
            EXPECT_EQ("Out", Utf8(LevelManager::GetGameOverMessageTable()->Get(7)));
            // The whole list is compared, which fixes the order: the clip is assigned, then
            // played, and the play comes before the instance is set.
            const std::vector<std::string> music = { "music clip level music", "music play before the manager is known" };
            EXPECT_EQ(music, Record().Texts("music")) << context;
            TE::Object::DestroyImmediate(manager->get_gameObject());
        }
    }

    // What a row does to the level between two checks.
    typedef void (*LevelAction)();

    void DoNothing() {}
    void ReachTheGoal() { LevelManager::goalReached = true; }
    // Used only by rows that create the statue, so the lookup has something to find.
    void DestroyTheStatue() { TE::Object::DestroyImmediate(TE::GameObject::Find(Text("Statue"))); }
    void DestroyTheStatueAndReachTheGoal() { DestroyTheStatue(), ReachTheGoal(); }
    void CollectItemTwo() { CollectedItems::Add(2); }
    void CollectItemFive() { CollectedItems::Add(5); }
    void KillTwo() { LevelManager::CountKill(), LevelManager::CountKill(); }
    void KillOne() { LevelManager::CountKill(); }
    // Makes three kills, reaches the goal, destroys the statue and collects items 2 and 5. That
    // meets the checks of kinds 4 to 8 together, so a row that still has not won shows its kind
    // has no such check.
    void DoEverything() { KillTwo(), KillOne(), ReachTheGoal(), DestroyTheStatue(), CollectItemTwo(), CollectItemFive(); }

    TEST_F(LevelTest, EachWinConditionWinsOnlyWhenItsCheckHolds)
    {
        // Each row acts twice and states whether the level is won after each action. Kind 6
        // appears in both orders because either half alone must not win. Kind 8 has two kills,
        // then a third that meets the target of 3. The first row already makes three kills and
        // collects both items, so the later rows for kinds 7 and 8 also rely on those records
        // starting afresh with each manager.
        const struct
        {
            int32_t kind; // outside 0-8: the text below is kept
            const char* winCondition;
            bool statue;
            LevelAction first;
            bool wonAfterFirst;
            LevelAction second;
            bool wonAfterSecond;
        } cases[] = {
            { 0, "", true, KillTwo, false, DoEverything, false },
            { 4, "", true, DoNothing, false, ReachTheGoal, true },
            { 5, "", false, DoNothing, true, DoNothing, true },
            { 5, "", true, ReachTheGoal, false, DestroyTheStatue, true },
            { 6, "", true, DestroyTheStatue, false, ReachTheGoal, true },
            { 6, "", true, ReachTheGoal, false, DestroyTheStatue, true },
            { 7, "", true, CollectItemTwo, false, CollectItemFive, true },
            { 8, "", true, KillTwo, false, KillOne, true },
            { -1, "Whatever", true, KillTwo, false, DoEverything, false },
        };
        LogCapture log(LogCapture::kAllowErrors); // the next scene is in no build
        for (const auto& c : cases)
        {
            const std::string context = "kind " + std::to_string(c.kind) + (c.statue ? " with the statue" : "");
            Ref<TE::GameObject> column = MakeColumn(5)->get_gameObject();
            if (c.statue)
                MakeGameObject("Statue");
            // The targets of the different kinds are all set in every row, so a kind that looked
            // at another kind's target would win at the wrong time.
            Ref<LevelManager> manager = MakeManager([&c](const Ref<LevelManager>& m) {
                m->winConditionKind = static_cast<WinConditionKind>(c.kind);
                m->winCondition = Text(c.winCondition);
                m->targetObjectName = Text("Statue");
                m->requiredItems = Array<int32_t>::New(2);
                (*m->requiredItems)[0] = 2;
                (*m->requiredItems)[1] = 5;
                m->killTarget = 3;
            });
            RunFor(0.02);
            // A missing target counts as destroyed, so kind 5 without a statue wins in the first
            // frame. The other rows must read false even right after a row that won, which needs
            // the new manager's start to clear levelComplete.
            EXPECT_EQ(c.kind == 5 && !c.statue, LevelManager::levelComplete) << context << ": the first frame";
            RunFor(0.08);
            c.first();
            RunFor(0.04);
            EXPECT_EQ(c.wonAfterFirst, LevelManager::levelComplete) << context;
            c.second();
            RunFor(0.04);
            EXPECT_EQ(c.wonAfterSecond, LevelManager::levelComplete) << context;
            TE::Object::DestroyImmediate(manager->get_gameObject());
            TE::Object::DestroyImmediate(column);
            // Some rows leave their statue standing. The row for kind 4 does, and if it stayed,
            // the next row, kind 5 without a statue, would not win in its first frame.
            if (Ref<TE::GameObject> statue = TE::GameObject::Find(Text("Statue")))
                TE::Object::DestroyImmediate(statue);
            // The flag is static, so a goal reached in this row would otherwise still be set when
            // the next manager is made.
            LevelManager::goalReached = false;
        }
    }

    // The target is the number of enemies that may be left, not the number to kill: with 5 enemies
    // and a target of 3, the second loss wins.
    TEST_F(LevelTest, KillEnemiesCountsOnlyAfterTheDelayThenWinsAtTheTarget)
    {
        LogCapture log(LogCapture::kAllowErrors);
        MakeManager([](const Ref<LevelManager>& m) {
            m->winConditionKind = WinConditionKind::KillEnemies;
            m->showStartText = true;
            m->startText = Text("Go");
            m->enemyTarget = 3;
            m->enemyCountDelay = 30.0f;
        });
        // With no enemies the remaining number is already below 3, so a count that began too early
        // would win here. The 30 s delay is not the whole wait: at 33.2 s the count is still off,
        // and by 33.8 s it has found the five enemies.
        RunFor(33.2, 0.1);
        EXPECT_FALSE(LevelManager::levelComplete) << "no enemies, but the count has not started";
        Ref<List<Ref<TE::GameObject>>> enemies = New<List<Ref<TE::GameObject>>>();
        for (int32_t i = 0; i < 5; ++i)
            enemies->Add(MakeEnemy());
        RunFor(0.6, 0.1);
        EXPECT_FALSE(LevelManager::levelComplete);
        EXPECT_EQ(5, LevelManager::enemiesRemaining);
        TE::Object::DestroyImmediate(enemies->get_Item(0));
        RunFor(0.02);
        EXPECT_FALSE(LevelManager::levelComplete);
        TE::Object::DestroyImmediate(enemies->get_Item(1));
        RunFor(0.02);
        EXPECT_TRUE(LevelManager::levelComplete);
        EXPECT_EQ(3, LevelManager::enemiesRemaining);
    }

    // The two halves are not symmetric. When the waves end first, the win waits for the enemy
    // count; when the count drops first, the waves stop and the win follows one frame later.
    TEST_F(LevelTest, KillEnemiesAndWavesNeedsBothHalvesInEitherOrder)
    {
        const struct
        {
            bool countDropsFirst;
            bool completeWhenWavesDone;
        } cases[] = { { true, false }, { false, false }, { false, true } };
        // The four enemies stand one above the target of 3, so destroying a single one meets the
        // count. The spawned copies do not add to it, since the win comes in the first row while
        // one is still alive.
        LogCapture log(LogCapture::kAllowErrors);
        for (const auto& c : cases)
        {
            const std::string context = c.countDropsFirst ? "count first" : (c.completeWhenWavesDone ? "waves alone" : "waves first");
            Ref<List<Ref<TE::GameObject>>> enemies = New<List<Ref<TE::GameObject>>>();
            for (int32_t i = 0; i < 4; ++i)
                enemies->Add(MakeEnemy());
            Ref<LevelManager> manager = MakeManager([this, &c](const Ref<LevelManager>& m) {
                m->winConditionKind = WinConditionKind::KillEnemiesAndWaves;
                m->enemyTarget = 3;
                m->enemyCountDelay = 0.0f;
                m->completeWhenWavesDone = c.completeWhenWavesDone;
                m->waves = Array<Ref<LevelWave>>::New(2);
                m->waves->Set(0, MakeWave("First", 1));
                m->waves->Set(1, MakeWave("Second", 1));
            });
            RunFor(6.0);
            // An assertion rather than an expectation, because both branches below take item 0 of
            // this list.
            ASSERT_EQ(1, SpawnedCopies(kSpawnedTagName)->get_Count()) << context;
            if (c.countDropsFirst)
            {
                TE::Object::DestroyImmediate(enemies->get_Item(0));
                RunFor(0.02);
                EXPECT_TRUE(manager->firstHalfDone) << context;
                EXPECT_FALSE(manager->wavesRunning) << context;
                EXPECT_FALSE(LevelManager::levelComplete) << context;
                RunFor(0.02);
                EXPECT_TRUE(LevelManager::levelComplete) << context << ": one frame later";
                // Removing the last copy would normally bring on the next wave; nothing may spawn
                // now that the waves have stopped.
                TE::Object::DestroyImmediate(SpawnedCopies(kSpawnedTagName)->get_Item(0));
                RunFor(6.0);
                EXPECT_EQ(0, SpawnedCopies(kSpawnedTagName)->get_Count()) << context << ": the second wave never comes";
            }
            else
            {
                // Each pass removes the only copy of the current wave and leaves 6 s for the next
                // one to appear. After the second pass the index is 2, one past the last wave.
                for (int32_t wave = 0; wave < 2; ++wave)
                {
                    TE::Object::DestroyImmediate(SpawnedCopies(kSpawnedTagName)->get_Item(0));
                    RunFor(6.0);
                }
                EXPECT_EQ(2, manager->waveIndex) << context;
                // With completeWhenWavesDone the waves alone win and firstHalfDone stays false;
                // without it they only set firstHalfDone and the enemy count still has to drop.
                EXPECT_EQ(c.completeWhenWavesDone, LevelManager::levelComplete) << context;
                EXPECT_EQ(!c.completeWhenWavesDone, manager->firstHalfDone) << context;
                TE::Object::DestroyImmediate(enemies->get_Item(0));
                RunFor(0.02);
                EXPECT_TRUE(LevelManager::levelComplete) << context;
            }
            TE::Object::DestroyImmediate(manager->get_gameObject());
            // The list still holds the enemy destroyed above, so each entry is tested first.
            for (Ref<TE::GameObject> enemy : enemies)
                if (enemy)
                    TE::Object::DestroyImmediate(enemy);
            LevelManager::levelComplete = false;
        }
    }

    // A wave ends only when all its copies are gone, and the index moves on after that: it stays 0
    // with one of two copies left, becomes 1 for the second wave and ends at 2.
    TEST_F(LevelTest, SurviveWavesWinsAfterTheLastWaveIsGoneAndTriesNoOther)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<LevelManager> manager = MakeManager([this](const Ref<LevelManager>& m) {
            m->winConditionKind = WinConditionKind::SurviveWaves;
            m->waves = Array<Ref<LevelWave>>::New(2);
            m->waves->Set(0, MakeWave("First", 2));
            m->waves->Set(1, MakeWave("Second", 1));
        });
        RunFor(6.0);
        EXPECT_EQ(2, SpawnedCopies(kSpawnedTagName)->get_Count());
        TE::Object::DestroyImmediate(SpawnedCopies(kSpawnedTagName)->get_Item(0));
        RunFor(3.0);
        EXPECT_EQ(0, manager->waveIndex) << "one of the first wave is left";
        TE::Object::DestroyImmediate(SpawnedCopies(kSpawnedTagName)->get_Item(0));
        RunFor(7.0);
        EXPECT_EQ(1, manager->waveIndex);
        EXPECT_FALSE(LevelManager::levelComplete);
        TE::Object::DestroyImmediate(SpawnedCopies(kSpawnedTagName)->get_Item(0));
        RunFor(0.02);
        EXPECT_FALSE(LevelManager::levelComplete) << "the loop waits one more frame";
        RunFor(0.1);
        EXPECT_TRUE(LevelManager::levelComplete);
        EXPECT_FALSE(manager->wavesRunning);
        EXPECT_EQ(2, manager->waveIndex);
        const std::vector<std::string> titles = { "message First", "message Second" };
        std::vector<std::string> shown;
        // The record also holds the flashing wave numbers and the blank texts, so only the titles
        // are kept. Comparing the whole list then shows that each title came once and in order.
        for (const std::string& message : Record().Texts("message "))
            if (message == titles[0] || message == titles[1])
                shown.push_back(message);
        EXPECT_EQ(titles, shown);
    }

    TEST_F(LevelTest, AWaveSpawnsAroundThePointApartWithEffectsAndFlashesItsNumber)
    {
        Ref<LevelWave> wave = MakeWave("Wave A", 3);
        // The second prefab carries the counted tag, so a copy of it would raise the count and
        // fail the name check below.
        wave->prefab2 = MakeGameObject("Other");
        wave->prefab2->set_tag(Text(kSpawnedTagName));
        wave->count2 = 0;
        Ref<LevelManager> manager = MakeManager([wave](const Ref<LevelManager>& m) {
            m->spawnPoint->set_position(TE::Vector3(10.0f, 20.0f, 0.0f));
            m->waves = Array<Ref<LevelWave>>::New(1);
            m->waves->Set(0, wave);
        });
        std::vector<float> spawnTimes;
        // Looks once per frame, for at most 400 frames or 8 s, and notes the time at which each
        // copy first shows. The inner loop would give two copies from one frame the same time,
        // which the spacing check then rejects.
        for (int32_t frame = 0; frame < 400 && spawnTimes.size() < 3; ++frame)
        {
            RunFor(0.02);
            while (SpawnedCopies(kSpawnedTagName)->get_Count() > static_cast<int32_t>(spawnTimes.size()))
                spawnTimes.push_back(TE::Time::get_time());
        }
        ASSERT_EQ(3u, spawnTimes.size());
        // Copies come 0.1 s apart; the tolerance allows one 0.02 s frame either way.
        EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], 0.1f, 0.021f);
        EXPECT_NEAR(spawnTimes[2] - spawnTimes[1], 0.1f, 0.021f);
        for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
        {
            EXPECT_EQ("Grunt(Clone)", Utf8(copy->get_name())) << "a pair with count 0 spawns nothing";
            const TE::Vector3 position = copy->get_transform()->get_position();
            EXPECT_LE(TE::Vector3::Magnitude(position - TE::Vector3(10.0f, 20.0f, 0.0f)), 1.0f);
            EXPECT_EQ(0.0f, position.z);
            EXPECT_TRUE(copy->get_transform()->get_rotation() == TE::Quaternion::get_identity());
        }
        EXPECT_EQ(3, SpawnedCopies("Effect")->get_Count());
        // The last copy has just appeared, about 0.2 s after the first. After 1.7 s the oldest
        // effect is about 1.9 s old and still there; 0.6 s later the newest is about 2.3 s old, so
        // all are gone.
        RunFor(1.7);
        EXPECT_EQ(3, SpawnedCopies("Effect")->get_Count()) << "effects last 2 s";
        RunFor(0.6);
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count());

        RunFor(2.0);
        const std::vector<RecordedCall> messages = Record().Starting("message ");
        // The title and the blank that removes it 3 s later make two messages. The other 64 are 32
        // pairs of the wave number and a blank, and the number shown is 1 while waveIndex is 0.
        ASSERT_EQ(2u + 64u, messages.size());
        EXPECT_EQ("message Wave A", messages[0].what);
        EXPECT_EQ("message ", messages[1].what);
        EXPECT_NEAR(messages[1].time - messages[0].time, 3.0f, 0.03f);
        for (size_t i = 2; i < messages.size(); ++i)
        {
            EXPECT_EQ(i % 2 == 0 ? "message 1" : "message ", messages[i].what) << i;
            if (i > 2)
            {
                EXPECT_NEAR(messages[i].time - messages[i - 1].time, 0.02f, 0.021f) << i;
            }
        }
        EXPECT_NEAR(messages[2].time, spawnTimes[0], 0.001f) << "the flashing starts with the spawns";
        EXPECT_EQ(1u, Record().Texts("start sound play").size());
        EXPECT_EQ(0, manager->waveIndex) << "the wave's copies are still there";
    }

    TEST_F(LevelTest, GameOverMessagesFollowTheDamageTypeWithTheLastAsDefault)
    {
        MakeManager([](const Ref<LevelManager>& m) {
            for (int32_t i = 0; i < LevelManager::kGameOverMessageCount; ++i)
                m->gameOverMessages->Set(i, Text(("m" + std::to_string(i)).c_str()));
        });
        // Types 0 to 7 read the slot of the same number. Type 9 and the negative -1 have no slot
        // and fall back to slot 7.
        const struct
        {
            int32_t damageType;
            const char* message;
        } cases[] = { { 0, "m0" }, { 3, "m3" }, { 6, "m6" }, { 7, "m7" }, { 9, "m7" }, { -1, "m7" } };
        for (const auto& c : cases)
        {
            LevelManager::SetGameOverMessage(c.damageType);
            EXPECT_EQ(c.message, Utf8(LevelManager::gameOverMessage.Get())) << c.damageType;
        }
    }

    TEST_F(LevelTest, SlowMotionStepsDownToTheBoundAndClimbsBackToExactlyOne)
    {
        LogCapture log(LogCapture::kAllowErrors);
        // From a scale off the step's grid, a plain climb would end a
        // fraction of a step above 1.
        for (float start : { 1.0f, 0.99f })
        {
            Ref<LevelManager> manager = MakeManager();
            RunFor(0.1);
            TE::Time::set_timeScale(start);
            LevelManager::EndLevel();
            std::vector<float> scales;
            for (int32_t frame = 0; frame < 600; ++frame)
            {
                RunFor(0.02);
                // Only changes are kept, so the list holds the steps of the scale and not its
                // value in every frame.
                if (scales.empty() || scales.back() != TE::Time::get_timeScale())
                    scales.push_back(TE::Time::get_timeScale());
            }
            // Repeats the descent in the same float arithmetic, which is why the steps can be
            // compared exactly. The start value is left out, so the first step must fall within
            // the first frame. The last step may pass the bound: from 0.99 the scale goes through
            // 0.31 to 0.29.
            std::vector<float> down;
            for (float scale = start; scale > 0.3f;)
                down.push_back(scale -= 0.02f);
            // Stops the test if there are too few steps, since the range and the index below reach
            // as far as down.size().
            ASSERT_GT(scales.size(), down.size()) << start;
            EXPECT_EQ(down, std::vector<float>(scales.begin(), scales.begin() + down.size())) << start;
            for (size_t i = down.size(); i < scales.size(); ++i)
                EXPECT_GT(scales[i], scales[i - 1]) << start << ": climbing after the bound, step " << i;
            EXPECT_EQ(1.0f, scales.back()) << start;
            TE::Object::DestroyImmediate(manager->get_gameObject());
            // The flag is static and is cleared so that the second start value begins its own slow
            // motion.
            LevelManager::slowMotionActive = false;
        }
    }
}
