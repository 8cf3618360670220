// The scene utilities: the enemy regenerator's timing, the timed destroyer,
// the three activators, the controller logger and the test panel's
// preferences.
#include "Scripts/Game/Actors/EnemyTestSupport.h"
#include "Scripts/Game/Actors/Props/Utilities.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Uses a fixed step of 0.02 s, so RunFor(kStep, kStep) is exactly one frame and expectations
    // can be counted in frames.
    class UtilityTest : public EnemyTest
    {
    protected:
        static constexpr double kStep = 0.02;

        Ref<TE::GameObject> Shown() { return MakeGameObject("Target"); }
    };

    TEST_F(UtilityTest, TheRegeneratorHealsAfterMoreThanItsIntervalThenEveryIntervalPlusAFrame)
    {
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0.0f, 0.0f, 0.0f), [](const Ref<Enemy>& e) { e->maxHealth = 100; });
        // Starts at half of maxHealth, leaving room for both expected heals.
        enemy->SetHealth(50);
        Ref<EnemyRegenerator> regenerator = MakeGameObject("Regenerator")->AddComponent<EnemyRegenerator>();
        regenerator->enemyObject = enemy->get_gameObject();
        regenerator->healInterval = 0.05f;
        regenerator->healAmount = 10;
        // The timer counts 0.02, 0.04, 0.06 and heals in the next frame.
        std::vector<int32_t> health;
        for (int frame = 0; frame < 8; ++frame)
        {
            RunFor(kStep, kStep);
            health.push_back(enemy->health);
        }
        // The heals fall in frames 4 and 8: three frames to pass 0.05, then one that heals and
        // adds no time.
        EXPECT_EQ((std::vector<int32_t>{ 50, 50, 50, 60, 60, 60, 60, 70 }), health);
        enemy->SetHealth(100);
        // Eight frames hold two more heals, and neither may lift health above maxHealth.
        RunFor(8 * kStep, kStep);
        EXPECT_EQ(100, enemy->health) << "nothing at full health";
        regenerator->active = false;
        enemy->SetHealth(40);
        // Ten frames would hold at least two heals if the regenerator were still active.
        RunFor(10 * kStep, kStep);
        EXPECT_EQ(40, enemy->health);
    }

    TEST_F(UtilityTest, ActivatorsShowOrHideByPreferenceChanceAndCharacterFlag)
    {
        Ref<DestroyAfterDelay> destroyer = MakeGameObject("Destroyer")->AddComponent<DestroyAfterDelay>();
        Ref<TE::GameObject> doomed = Shown();
        destroyer->target = doomed;
        destroyer->delay = 0.3f;

        SetPreference(GameTexts::kRatingDeclinedKey, 1);
        Ref<HideIfRatingDeclined> declined = MakeGameObject("Declined")->AddComponent<HideIfRatingDeclined>();
        declined->target = Shown();

        Ref<RandomActivator> always = MakeGameObject("Always")->AddComponent<RandomActivator>();
        always->target = Shown();
        // Hidden beforehand, so finding it shown proves that the activator switched it on.
        always->target->SetActive(false);
        always->oneIn = 1;

        SetPreference("Character2Flag", 1);
        // A stored 0 and character 4's missing key must both hide the target.
        SetPreference("Character3Flag", 0);
        const struct
        {
            int32_t character;
            bool shown;
        } flags[] = { { 2, true }, { 3, false }, { 4, false } };
        Ref<List<Ref<HideUnlessCharacterFlag>>> flagged = New<List<Ref<HideUnlessCharacterFlag>>>();
        for (const auto& row : flags)
        {
            Ref<HideUnlessCharacterFlag> hider = MakeGameObject("Flagged")->AddComponent<HideUnlessCharacterFlag>();
            hider->characterIndex = row.character;
            hider->target = Shown();
            // Added in the order of the table, so the index pairs each hider with its row below.
            flagged->Add(hider);
        }
        // One frame runs every Start. The destroyer's 0.3 s begin here too, so its target must
        // still exist after this frame.
        RunFor(kStep, kStep);
        EXPECT_FALSE(declined->target->get_activeSelf());
        EXPECT_TRUE(always->target->get_activeSelf());
        for (int32_t i = 0; i < flagged->get_Count(); ++i)
            EXPECT_EQ(flags[i].shown, flagged->get_Item(i)->target->get_activeSelf()) << flags[i].character;
        EXPECT_TRUE(doomed);
        RunFor(0.3, kStep);
        // A Ref to a destroyed engine object tests false, although the variable itself was never
        // cleared.
        EXPECT_FALSE(doomed);

        // One start in three shows the target, over many seeds both happen.
        int32_t shown = 0;
        for (int start = 0; start < 60; ++start)
        {
            Ref<RandomActivator> chance = MakeGameObject("Chance")->AddComponent<RandomActivator>();
            chance->target = Shown();
            // The activator draws in Start, so one frame settles the result.
            RunFrames(1);
            shown += chance->target->get_activeSelf() ? 1 : 0;
            // The target is a separate object, so both are removed before the next round.
            TE::Object::DestroyImmediate(chance->target);
            TE::Object::DestroyImmediate(chance->get_gameObject());
        }
        // About 20 of 60 are expected. The bounds accept 9 to 34, wide enough for chance but not
        // for a target that is always or never shown.
        EXPECT_GT(shown, 8);
        EXPECT_LT(shown, 35);
        Ref<HideIfRatingDeclined> kept = MakeGameObject("Kept")->AddComponent<HideIfRatingDeclined>();
        kept->target = Shown();
        // Changed after the component is added but before its first frame: the preference is read
        // in Start, so 0 is what counts.
        SetPreference(GameTexts::kRatingDeclinedKey, 0);
        RunFor(kStep, kStep);
        EXPECT_TRUE(kept->target->get_activeSelf());
    }

    TEST_F(UtilityTest, TheLoggerWritesOneLinePerControllerAndItsClosingLine)
    {
        m_Input->SetJoystickNames({ "Pad One", "Pad Two" });
        LogCapture log;
        MakeGameObject("Logger")->AddComponent<JoystickNameLogger>();
        RunFor(kStep, kStep);
        std::vector<std::string> lines;
        // Keeps messages that begin with the word and cuts each at its first line break; without a
        // break, npos keeps the whole message. The closing line passes the same filter.
        for (const CapturedLogMessage& message : log.GetMessages())
            if (message.message.rfind("Controller", 0) == 0)
                lines.push_back(message.message.substr(0, message.message.find('\n')));
        EXPECT_EQ((std::vector<std::string>{ "Controller: Pad One", "Controller: Pad Two", GameTexts::kControllersListedLog }), lines);
    }

    TEST_F(UtilityTest, TheTestPanelSavesItsDefaultsOnFreshPreferencesAndReloadsOnAnyKey)
    {
        Ref<PrefsTestPanel> panel = MakeGameObject("Panel")->AddComponent<PrefsTestPanel>();
        RunFor(kStep, kStep);
        // The fallback of 0 differs from the default of 100, so a missing key would fail here.
        EXPECT_EQ(100.0f, ::PlayerPrefs::GetFloat(GameTexts::kTestPanelFloatKey, 0.0f));
        EXPECT_EQ(GameTexts::kTestPanelTrueText, std::string(::PlayerPrefs::GetString(GameTexts::kTestPanelBoolKey, "").c_str()));
        EXPECT_EQ(123, ::PlayerPrefs::GetInt(GameTexts::kTestPanelIntKey));
        EXPECT_EQ(GameTexts::kTestPanelDefaultText, std::string(::PlayerPrefs::GetString(GameTexts::kTestPanelTextKey, "").c_str()));
        EXPECT_EQ(GameTexts::kTestPanelDefaultText, Utf8(panel->textValue));

        ::PlayerPrefs::SetInt(GameTexts::kTestPanelIntKey, 7);
        ::PlayerPrefs::SetString(GameTexts::kTestPanelBoolKey, GameTexts::kTestPanelFalseText);
        // Called directly, with no key down, so the stored 7 must not reach the field yet.
        panel->Update();
        EXPECT_EQ(123, panel->intValue) << "no key went down";
        m_Input->SetKeyState(32, true);
        panel->Update();
        // The reload replaces the fields with the values written straight to the preferences
        // above.
        EXPECT_EQ(7, panel->intValue);
        EXPECT_FALSE(panel->boolValue);

        // A stored text key keeps what is stored: nothing is saved over it.
        panel->intValue = 99;
        // The second panel's fields begin at the defaults. If its Start saved them, the stored 7
        // would become 123.
        Ref<PrefsTestPanel> second = MakeGameObject("Second")->AddComponent<PrefsTestPanel>();
        RunFor(kStep, kStep);
        EXPECT_EQ(7, ::PlayerPrefs::GetInt(GameTexts::kTestPanelIntKey));
        EXPECT_EQ(7, second->intValue);
    }
}
