// The status panel on the running level's counters and the statistics
// screen on the lifetime keys.
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/FrontEnd/Statistics/StatisticsScreen.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Level/StatCounters.h"

namespace FrontEndTests
{
    namespace SC = StatCounters;

    // Builds both components by hand with their display targets, and offers writers for their two
    // inputs: SetCounter changes the level's shared counter array, SetLifetime the preference key
    // of the same counter number.
    class StatisticsTest : public ScreensTest
    {
    protected:
        void TearDown() override
        {
            // The counters sit in an array shared through LevelManager, so values left here would
            // show up in the next test.
            ClearCounters();
            ScreensTest::TearDown();
        }

        static void ClearCounters()
        {
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            for (int32_t k = 0; k < LevelManager::kCounterCount; ++k)
                (*counters)[k] = 0;
        }

        static void SetCounter(int32_t counter, int32_t value) { (*LevelManager::GetStatCounters())[counter] = value; }
        static void SetLifetime(int32_t counter, int32_t value) { SetPref(LevelProgress::LifetimeCounterKey(counter), value); }

        // Returns a panel whose Awake has already run. When another panel holds Instance, the
        // returned one has asked for its own destruction, which takes effect with the next frame.
        Ref<CharacterStatusPanel> MakePanel(const char* name)
        {
            Ref<TE::GameObject> holder = MakeGameObject(name);
            // The holder stays inactive while the targets are assigned, because Awake may write
            // through them at once when a roster is present.
            holder->SetActive(false);
            Ref<CharacterStatusPanel> panel = holder->AddComponent<CharacterStatusPanel>();
            panel->portraitTarget = UiImage("Portrait");
            panel->nameText = UiText("Name");
            panel->gradeNameText = UiText("GradeName");
            panel->badgeTarget = UiImage("Badge");
            panel->xpBar = UiImage("XpBar");
            panel->xpText = UiText("Xp");
            panel->pointsText = UiText("Points");
            panel->pointsBadge = MakeGameObject("PointsBadge");
            panel->killsText = UiText("Kills");
            panel->playerKillsText = UiText("PlayerKills");
            panel->playerKillsPercentText = UiText("PlayerKillsPercent");
            panel->otherKillsText = UiText("OtherKills");
            panel->otherKillsPercentText = UiText("OtherKillsPercent");
            panel->freedText = UiText("Freed");
            panel->lostText = UiText("Lost");
            panel->survivalText = UiText("Survival");
            // Activation lets Awake run, now with the targets in place.
            holder->SetActive(true);
            return panel;
        }

        // Returns a screen that has its targets but has not yet filled them; the fill comes from
        // Start, so a test has to run a frame before it reads the texts.
        Ref<StatisticsScreen> MakeStatistics()
        {
            Ref<TE::GameObject> holder = MakeGameObject("Statistics");
            holder->SetActive(false);
            Ref<StatisticsScreen> screen = holder->AddComponent<StatisticsScreen>();
            // Names and field addresses are parallel lists: entry i of one belongs to entry i of
            // the other, and the loop below counts their ten entries.
            const char* names[] = { "TotalKills", "RestKills", "RestPercent", "Deaths", "Cause", "SidekickKills", "SidekickPercent", "Freed", "Lost", "Survival" };
            Ref<TarvoUI::Text>* fields[] = { &screen->totalKillsText, &screen->restKillsText, &screen->restPercentText, &screen->deathsText, &screen->causeText,
                &screen->sidekickKillsText, &screen->sidekickPercentText, &screen->freedText, &screen->lostText, &screen->survivalText };
            // Each text starts as "before", so a test can tell a text the screen left alone from
            // one it wrote.
            for (int32_t i = 0; i < 10; ++i)
            {
                *fields[i] = UiText(names[i]);
                (*fields[i])->set_text(Text("before"));
            }
            holder->SetActive(true);
            return screen;
        }
    };

    // Runs the panel on one character and three sets of level counters. The character's
    // expectations stay the same in each round, while the kill and survival texts follow the case.
    TEST_F(StatisticsTest, ThePanelShowsTheCharacterAndTheLevelsFigures)
    {
        struct Case
        {
            int32_t killed;
            int32_t playerKills;
            int32_t freed;
            int32_t lost;
            const char* playerPercent;
            const char* otherPercent;
            const char* survival;
        };
        // Percentages truncate toward zero; no kills read 0 on both sides;
        // more lost than freed is negative.
        const Case cases[] = { { 3, 2, 3, 1, "66%", "34%", "66%" }, { 0, 0, 0, 0, "0%", "0%", "0%" }, { 7, 7, 2, 3, "100%", "0%", "-50%" } };
        // In the first case 2 / 3 gives 66% for the player and 100 - 66 = 34% for the others, and
        // (3 - 1) / 3 gives 66% survival. In the last, (2 - 3) / 2 gives -50%.
        for (const Case& c : cases)
        {
            MakeRoster({ 1 });
            SetPref(CharacterKey(0, GameTexts::kCharacterXpSuffix), 30);
            // The spent points are not set and count as 0, so 2 - 0 = 2 points are available and
            // the badge is on.
            SetPref(CharacterKey(0, GameTexts::kCharacterEarnedSuffix), 2);
            ClearCounters();
            SetCounter(SC::kKills, c.killed);
            // Offset 4 is the last of the five kill types, so the expected number appears only if
            // the sum reaches the end of its range.
            SetCounter(SC::kPlayerKillsByType + 4, c.playerKills);
            SetCounter(SC::kFreedPrisoners, c.freed);
            // Offset 7 does the same for the eight causes of sidekick loss.
            SetCounter(SC::kSidekickDeaths + 7, c.lost);
            Ref<CharacterStatusPanel> panel = MakePanel("Panel");
            Frames(1);
            EXPECT_EQ("Hero0", TextOf(panel->nameText));
            EXPECT_EQ("portrait 0", SpriteOf(panel->portraitTarget));
            EXPECT_EQ("badge 0", SpriteOf(panel->badgeTarget));
            EXPECT_EQ("Rookie", TextOf(panel->gradeNameText));
            EXPECT_EQ("XP 30 / 100", TextOf(panel->xpText));
            // The bar shows progress through its horizontal scale: 30 of 100 XP is 0.3.
            EXPECT_FLOAT_EQ(0.3f, panel->xpBar->get_rectTransform()->get_localScale().x);
            EXPECT_EQ("2", TextOf(panel->pointsText));
            EXPECT_TRUE(Active(panel->pointsBadge));
            EXPECT_EQ(std::to_string(c.killed), TextOf(panel->killsText));
            EXPECT_EQ(std::to_string(c.playerKills), TextOf(panel->playerKillsText));
            EXPECT_EQ(c.playerPercent, TextOf(panel->playerKillsPercentText)) << c.killed;
            EXPECT_EQ(std::to_string(c.killed - c.playerKills), TextOf(panel->otherKillsText));
            EXPECT_EQ(c.otherPercent, TextOf(panel->otherKillsPercentText)) << c.killed;
            EXPECT_EQ(c.survival, TextOf(panel->survivalText)) << c.freed << " " << c.lost;
            // The panel has to go before the next round, since a living Instance would make the
            // next panel destroy itself.
            DestroyAll();
        }
    }

    // Covers the three states that limit the panel: a second copy, a scene with no roster, and
    // frozen.
    TEST_F(StatisticsTest, OnePanelServesTheRunAndFreezesOrWaitsForARoster)
    {
        Ref<CharacterStatusPanel> first = MakePanel("First");
        Ref<CharacterStatusPanel> second = MakePanel("Second");
        // The frame lets the destruction requested in the second panel's Awake take effect before
        // the references are compared.
        Frames(1);
        EXPECT_EQ(first, CharacterStatusPanel::Instance.Get());
        EXPECT_TRUE(second == nullptr) << "a second panel destroys itself";
        EXPECT_TRUE(first != nullptr);
        EXPECT_EQ("", TextOf(first->nameText)) << "no roster: no character";
        // Without a roster the level's figures still update; frozen, nothing.
        SetCounter(SC::kKills, 4);
        Frames(1);
        EXPECT_EQ("4", TextOf(first->killsText));
        // Update returns at once from here on, so the counter value 5 never reaches the text and
        // it still reads 4.
        first->frozen = true;
        SetCounter(SC::kKills, 5);
        Frames(1);
        EXPECT_EQ("4", TextOf(first->killsText));
    }

    // Each case varies only the deaths by cause; kills, rescues and losses are fixed, so their
    // expected texts are the same in each round.
    TEST_F(StatisticsTest, TheScreenShowsTheLifetimeTotalsAndTheMostFrequentCause)
    {
        struct Case
        {
            int32_t deaths[8];
            const char* cause;
        };
        // The first strictly largest count wins.
        const Case cases[] = { { { 0, 3, 0, 3, 0, 0, 0, 1 }, "Blown up" }, { { 0, 0, 0, 0, 0, 0, 0, 2 }, "Crushed" }, { { 0, 0, 0, 0, 0, 0, 0, 0 }, "before" } };
        // In the first case causes 1 and 3 tie at 3 and the lower index wins. The second has its
        // only deaths at the last index, 7. The third has none, so the cause text is never
        // written.
        for (const Case& c : cases)
        {
            // Starts each round without the keys of the round before.
            FreshPreferences();
            int32_t total = 0;
            for (int32_t i = 0; i < 8; ++i)
            {
                SetLifetime(SC::kPlayerDeaths + i, c.deaths[i]);
                total += c.deaths[i];
            }
            // Total kills and freed prisoners have keys of their own, unlike the counters written
            // through SetLifetime.
            SetPref(GameTexts::kLifetimeKillsKey, 10);
            SetLifetime(SC::kPlayerKillsByType, 4);
            // Player 4 and sidekicks 3 leave 10 - 7 = 3 kills to neither, which is what makes the
            // screen write the sidekick and rest texts.
            SetLifetime(SC::kSidekickKillsByType + 2, 3);
            SetPref(GameTexts::kLifetimeFreedPrisonersKey, 4);
            SetLifetime(SC::kSidekickDeaths, 1);
            Ref<StatisticsScreen> screen = MakeStatistics();
            Frames(1);
            EXPECT_EQ("10", TextOf(screen->totalKillsText));
            EXPECT_EQ(std::to_string(total), TextOf(screen->deathsText));
            EXPECT_EQ(c.cause, TextOf(screen->causeText));
            EXPECT_EQ("3", TextOf(screen->sidekickKillsText));
            EXPECT_EQ("30%", TextOf(screen->sidekickPercentText));
            EXPECT_EQ("7", TextOf(screen->restKillsText));
            EXPECT_EQ("70%", TextOf(screen->restPercentText));
            EXPECT_EQ("4", TextOf(screen->freedText));
            EXPECT_EQ("1", TextOf(screen->lostText));
            // Of 4 freed 1 was lost, so (4 - 1) / 4 gives 75%.
            EXPECT_EQ("75%", TextOf(screen->survivalText));
            DestroyAll();
        }
        // No kills beyond the player's and the sidekicks': the four sidekick
        // and rest texts stay as they were.
        FreshPreferences();
        Ref<StatisticsScreen> screen = MakeStatistics();
        Frames(1);
        EXPECT_EQ("0", TextOf(screen->totalKillsText));
        for (const Ref<TarvoUI::Text>& kept : { screen->sidekickKillsText, screen->sidekickPercentText, screen->restKillsText, screen->restPercentText })
            EXPECT_EQ("before", TextOf(kept));
    }
}
