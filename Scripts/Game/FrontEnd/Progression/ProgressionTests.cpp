// The skill screen, its rows and the character selection buttons, on real
// UI elements and the preference store.
#include "Scripts/Game/FrontEnd/Progression/CharacterSelectButton.h"
#include "Scripts/Game/FrontEnd/Progression/SkillRows.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"

namespace FrontEndTests
{
    // Shared builders for the tests below. They fill in the settings by hand and run no frames, so
    // a test can still change fields or preferences before the components first run.
    class ProgressionTest : public ScreensTest
    {
    protected:
        // A skill screen under its object name with every text and image,
        // five upgrade buttons and a default selection.
        Ref<SkillScreen> MakeScreen()
        {
            Ref<SkillScreen> screen = MakeComponent<SkillScreen>(GameTexts::kSkillScreenObjectName);
            screen->nameText = UiText("Name");
            screen->descriptionText = UiText("Description");
            screen->portraitTarget = UiImage("Portrait");
            screen->killsText = UiText("Kills");
            screen->freedText = UiText("Freed");
            screen->badgeTarget = UiImage("Badge");
            screen->xpBar = UiImage("XpBar");
            screen->gradeNameText = UiText("GradeName");
            screen->xpText = UiText("Xp");
            screen->pointsText = UiText("Points");
            // These five are plain objects with no upgrade handler. A test that needs real buttons
            // in the list replaces entries, as the last-point test does with entries 0 and 1.
            screen->upgradeButtons = Objects("Upgrade", 5);
            // The sprite names start with "screen", so a check on the shown badge can tell that it
            // came from this array.
            screen->gradeBadges = Sprites({ "screen badge 0", "screen badge 1", "screen badge 2" });
            screen->defaultSelection = MakeGameObject("Continue");
            return screen;
        }

        // One row of skill n with its upgrade button (an object with a
        // Button and the upgrade handler) and ten pips of each kind.
        Ref<SkillLevelDisplay> MakeRow(int32_t n, SkillKind kind)
        {
            Ref<TarvoUI::Button> button = UiButton(("SkillButton" + std::to_string(n)).c_str());
            Ref<SkillUpgradeButton> upgrade = button->get_gameObject()->AddComponent<SkillUpgradeButton>();
            // The kind is given to the button and the number n to the row, and nothing here checks
            // that they agree. Callers pass matching pairs, such as 2 with Armour or 4 with
            // Damage.
            upgrade->skillKind = kind;
            Ref<SkillLevelDisplay> row = MakeComponent<SkillLevelDisplay>(("Row" + std::to_string(n)).c_str());
            row->skill = n;
            // Ten pips of each kind cover the highest level and the highest cap, both 10.
            row->levelPips = Objects(("Level" + std::to_string(n) + "-").c_str(), 10);
            row->capPips = Objects(("Cap" + std::to_string(n) + "-").c_str(), 10);
            row->upgradeButton = button->get_gameObject();
            return row;
        }

        // Both helpers start from the row's upgradeButton object, because the Button and the
        // upgrade handler sit on that object and not on the row.
        static Ref<SkillUpgradeButton> UpgradeOf(const Ref<SkillLevelDisplay>& row) { return row->upgradeButton->GetComponent<SkillUpgradeButton>(); }
        static void Press(const Ref<SkillLevelDisplay>& row) { row->upgradeButton->GetComponent<TarvoUI::Button>()->Press(); }
        // Reads the stored level and not a component's cached value, so a check sees what a press
        // saved even before the next frame.
        static int32_t Skill(int32_t character, int32_t n) { return Pref(LevelProgress::SkillKey(character, n)); }
    };

    // Checks one frame's output against stored values for four grade and XP pairs, chosen so the
    // bar is below its range, halfway, above its range, and without a range.
    TEST_F(ProgressionTest, TheScreenShowsTheSelectedCharacterAndItsXpBar)
    {
        struct Case
        {
            int32_t grade;
            int32_t xp;
            float bar;
        };
        // Grades at 0, 100 and 250; the last grade's two thresholds are one.
        const Case cases[] = { { 1, 50, 0.0f }, { 1, 175, 0.5f }, { 0, 400, 1.0f }, { 2, 100, 1.0f } };
        // With thresholds 0, 100 and 250, grade 1 runs from 100 to 250. XP 50 lies below it and
        // gives 0, and 175 gives 75 / 150 = 0.5. Grade 0 with 400 XP is far past 100 and is held
        // at 1. Grade 2 has no range left, so the bar is full although 100 is less than 250.
        for (const Case& c : cases)
        {
            // Preferences are wiped for each case and the objects destroyed at its end, so neither
            // values nor a previous screen carry over.
            FreshPreferences();
            MakeRoster({ 1, 1 });
            SetPref(GameTexts::kSelectedCharacterKey, 1);
            SetPref(CharacterKey(1, GameTexts::kCharacterUnlockSuffix), 1);
            SetPref(CharacterKey(1, GameTexts::kCharacterLevelSuffix), c.grade);
            SetPref(CharacterKey(1, GameTexts::kCharacterXpSuffix), c.xp);
            SetPref(CharacterKey(1, GameTexts::kCharacterKillsSuffix), 12);
            SetPref(CharacterKey(1, GameTexts::kCharacterFreedPrisonersSuffix), 3);
            SetPref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix), 7);
            SetPref(CharacterKey(1, GameTexts::kCharacterSpentSuffix), 2);
            Ref<SkillScreen> screen = MakeScreen();
            Frames(1);
            EXPECT_EQ(screen, SkillScreen::Instance.Get());
            EXPECT_EQ("Hero1", TextOf(screen->nameText));
            EXPECT_EQ("About hero 1", TextOf(screen->descriptionText));
            EXPECT_EQ("portrait 1", SpriteOf(screen->portraitTarget));
            EXPECT_EQ("12", TextOf(screen->killsText));
            EXPECT_EQ("3", TextOf(screen->freedText));
            EXPECT_EQ("screen badge " + std::to_string(c.grade), SpriteOf(screen->badgeTarget)) << "the screen's own badges";
            // The threshold shown after the slash: 100 for grade 0, and 250 for both grade 1 and
            // the last grade, which has no higher one to show.
            const int32_t next = c.grade == 0 ? 100 : 250;
            EXPECT_EQ("XP " + std::to_string(c.xp) + " / " + std::to_string(next), TextOf(screen->xpText));
            // 7 points earned less 2 spent.
            EXPECT_EQ("5", TextOf(screen->pointsText));
            const TE::Vector3 scale = screen->xpBar->get_rectTransform()->get_localScale();
            // The bar's fill is its horizontal scale. The checks after this one pin the other two
            // axes, so a change to how the scale is written shows up here.
            EXPECT_FLOAT_EQ(c.bar, scale.x) << c.xp;
            EXPECT_EQ(1.0f, scale.y);
            EXPECT_EQ(0.0f, scale.z);
            DestroyAll();
        }
    }

    TEST_F(ProgressionTest, TheCapFollowsTheGradeAndTheButtonShowsBelowItWithPointsLeft)
    {
        // This row serves as a calculator for CapForGrade with the default cap steps. It has no
        // pips or button assigned, and it is disabled because the frames run below are meant for
        // the other row.
        Ref<SkillLevelDisplay> row = MakeComponent<SkillLevelDisplay>("CapRow");
        row->set_enabled(false);
        // The cap starts at 3, rises by one every second grade and stops at 10. Grade 5 gives 3 +
        // 5 / 2 = 5 in whole numbers, grade 14 gives 10, and grade 16 stays at 10.
        const int32_t caps[] = { 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10 };
        for (int32_t grade = 0; grade < 17; ++grade)
            EXPECT_EQ(caps[grade], row->CapForGrade(grade)) << grade;

        struct Case
        {
            int32_t grade;
            int32_t level;
            int32_t earned;
            bool button;
        };
        // Grade 2 has cap 4 and grade 0 has cap 3. The button needs a level below the cap and a
        // point left: level 4 of 4 hides it despite 5 points, level 3 of 4 shows it, and the same
        // level with 0 points hides it again.
        const Case cases[] = { { 2, 4, 5, false }, { 2, 3, 5, true }, { 2, 3, 0, false }, { 0, 2, 1, true }, { 0, 3, 1, false } };
        for (const Case& c : cases)
        {
            FreshPreferences();
            MakeRoster({ 1 });
            SetPref(CharacterKey(0, GameTexts::kCharacterLevelSuffix), c.grade);
            SetPref(LevelProgress::SkillKey(0, 2), c.level);
            // No spent value is stored after the wipe, so the available points equal the earned
            // ones.
            SetPref(CharacterKey(0, GameTexts::kCharacterEarnedSuffix), c.earned);
            MakeScreen();
            Ref<SkillLevelDisplay> shown = MakeRow(2, SkillKind::Armour);
            Frames(1);
            // Level pips count the stored level and cap pips count the cap, so the case with grade
            // 2 and level 3 shows 3 of one and 4 of the other.
            EXPECT_EQ(c.level, CountActive(shown->levelPips)) << c.grade << " " << c.level;
            EXPECT_EQ(row->CapForGrade(c.grade), CountActive(shown->capPips));
            EXPECT_EQ(c.button, Active(shown->upgradeButton)) << c.grade << " " << c.level;
            DestroyAll();
        }
    }

    // Follows one button through two upgrades, from level 8 to the top, with a press during the
    // cooldown in between and a refused call at the end.
    TEST_F(ProgressionTest, APressRaisesOneLevelSendsTheEventsAndCoolsDown)
    {
        MakeRoster({ 1 });
        SetPref(CharacterKey(0, GameTexts::kCharacterLevelSuffix), 2);
        SetPref(CharacterKey(0, GameTexts::kCharacterEarnedSuffix), 10);
        SetPref(LevelProgress::SkillKey(0, 4), 8);
        Ref<SkillScreen> screen = MakeScreen();
        Ref<SkillLevelDisplay> row = MakeRow(4, SkillKind::Damage);
        // At grade 2 the default cap is 4, which would leave a skill at level 8 without a button.
        // Lowering the step for cap 10 to grade 2 makes room for levels 9 and 10.
        row->capStep10 = 2;
        Frames(2);
        // Drops whatever was recorded while the screen opened, so the comparison below sees just
        // the events of the press.
        AnalyticsTests::Recorded().Clear();
        Press(row);
        EXPECT_EQ(9, Skill(0, 4));
        EXPECT_EQ(1, Pref(CharacterKey(0, GameTexts::kCharacterSpentSuffix)));
        EXPECT_EQ("9", TextOf(screen->pointsText)) << "the screen refreshed";
        // The order is part of the check: the detailed event comes first, then the one naming the
        // skill, then the one naming skill and level. The level sent is the new one, 9, not the 8
        // it rose from.
        EXPECT_EQ((std::vector<std::string>{ "SkillUpgrade Character=int:0 Grade=int:2 Skill=int:4 Level=int:9", "Skill4Upgrade", "Skill4Level9" }), Events());

        // A second press inside the cooldown only logs.
        Press(row);
        // The level is still 9 because the handler was busy, although the button itself could be
        // pressed.
        EXPECT_EQ(9, Skill(0, 4));
        // Long enough for the cooldown to end, as the next press counts again.
        RunFor(0.15);
        Press(row);
        EXPECT_EQ(10, Skill(0, 4)) << "9 rises to 10";
        RunFor(0.15);
        // 8 of the 10 points are still unspent, so it is the cap and not a lack of points that
        // hides the button.
        EXPECT_FALSE(Active(row->upgradeButton)) << "the cap is reached";
        {
            LogCapture log;
            // Calls the handler directly, because its button is hidden by now. The handler has to
            // refuse by itself and not rely on the button being out of reach.
            UpgradeOf(row)->OnClick();
            EXPECT_TRUE(log.ExpectMessage("Skill 4: no upgrade.", kLogTypeLog));
        }
        EXPECT_EQ(10, Skill(0, 4)) << "10 is the highest level";
        // Two upgrades cost two points, and neither the press during the cooldown nor the refused
        // call was charged.
        EXPECT_EQ(2, Pref(CharacterKey(0, GameTexts::kCharacterSpentSuffix)));
    }

    // Both characters get points, so a failed second upgrade could not be blamed on an empty
    // balance.
    TEST_F(ProgressionTest, ACharacterChangeEndsTheCooldownAndAnUnknownKindIsSkillOne)
    {
        MakeRoster({ 1, 1 });
        SetPref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix), 5);
        SetPref(CharacterKey(0, GameTexts::kCharacterEarnedSuffix), 5);
        MakeScreen();
        // 7 is not a registered SkillKind value. The row is given skill 1 so that it agrees with
        // the skill the button falls back to.
        Ref<SkillLevelDisplay> row = MakeRow(1, static_cast<SkillKind>(7));
        Frames(2);
        EXPECT_EQ(1, UpgradeOf(row)->skill);
        Press(row);
        EXPECT_TRUE(UpgradeOf(row)->busy);
        SetPref(GameTexts::kSelectedCharacterKey, 1);
        // A single frame is run in place of waiting out the cooldown, so it is the changed
        // character that clears busy.
        Frames(1);
        EXPECT_FALSE(UpgradeOf(row)->busy);
        Press(row);
        // Each character ends with one level: the first press went to character 0 and the second
        // to character 1, with neither overwriting the other.
        EXPECT_EQ(1, Skill(0, 1));
        EXPECT_EQ(1, Skill(1, 1));
    }

    TEST_F(ProgressionTest, SpendingTheLastPointHidesEveryButtonAndSelectsTheDefault)
    {
        MakeRoster({ 1 });
        SetPref(CharacterKey(0, GameTexts::kCharacterEarnedSuffix), 1);
        // The test needs an event system of its own, because the final check reads which object is
        // selected.
        Ref<TarvoUI::EventSystem> events = MakeEventSystem();
        Ref<SkillScreen> screen = MakeScreen();
        Ref<SkillLevelDisplay> first = MakeRow(1, SkillKind::Health);
        Ref<SkillLevelDisplay> second = MakeRow(2, SkillKind::Armour);
        // Puts the real row buttons into the screen's list, which is how the screen can hide a
        // button whose row was not pressed. Entries 2 to 4 stay plain objects.
        screen->upgradeButtons->Set(0, first->upgradeButton);
        screen->upgradeButtons->Set(1, second->upgradeButton);
        Frames(2);
        ASSERT_TRUE(Active(first->upgradeButton));
        ASSERT_TRUE(Active(second->upgradeButton));
        Press(first);
        // The press refreshes the screen's text at once, whereas the rows notice the spent point
        // in their own frame. That is why the buttons are checked both before and after the next
        // frame.
        EXPECT_EQ("0", TextOf(screen->pointsText));
        EXPECT_TRUE(Active(first->upgradeButton)) << "the rows see the change on their next frame";
        EXPECT_TRUE(Active(second->upgradeButton));
        Frames(1);
        // The pressed row hid its button and the screen, with no points
        // left, the other rows' too.
        EXPECT_EQ(0, CountActive(screen->upgradeButtons));
        // The pressed button is hidden now, so the selection has moved on to the screen's default
        // object.
        EXPECT_EQ(screen->defaultSelection, events->get_currentSelected());
    }

    // Adds selection buttons to the screen and roster builders above, so a press can be checked
    // against a real skill screen.
    class SelectionTest : public ProgressionTest
    {
    protected:
        Ref<CharacterSelectButton> MakeSelectButton(int32_t id)
        {
            Ref<TarvoUI::Button> button = UiButton(("Select" + std::to_string(id)).c_str());
            // The component goes on the same object as the Button, because its Start listens to
            // the button on its own object.
            Ref<CharacterSelectButton> select = button->get_gameObject()->AddComponent<CharacterSelectButton>();
            // The cast takes any number, as CharacterId has a fixed underlying type, which lets a
            // test build a button with id 25. It has to be set before the first frame, since Start
            // reads it once.
            select->characterId = static_cast<CharacterId>(id);
            select->highlight = MakeGameObject(("Highlight" + std::to_string(id)).c_str());
            select->newBadge = MakeGameObject(("New" + std::to_string(id)).c_str());
            select->pointsBadge = MakeGameObject(("PointsBadge" + std::to_string(id)).c_str());
            select->pointsText = UiText(("PointsText" + std::to_string(id)).c_str());
            return select;
        }
    };

    TEST_F(SelectionTest, TheNewBadgeShowsOnceForACharacterWithoutKillsAndTheNoticeClears)
    {
        struct Case
        {
            int32_t kills;
            bool badge;
        };
        // With 0 kills the badge shows on the first opening. With 4 kills it never shows, yet the
        // character is still marked as seen.
        for (const Case& c : { Case{ 0, true }, Case{ 4, false } })
        {
            FreshPreferences();
            SetPref(CharacterKey(1, GameTexts::kCharacterUnlockSuffix), 1);
            SetPref(CharacterKey(1, GameTexts::kCharacterKillsSuffix), c.kills);
            SetPref(GameTexts::kCharacterUnlockedNoticeKey, 1);
            // Each opening builds a new button on the same preferences, so what the first one
            // stored is all that the second one knows.
            for (int32_t opening = 0; opening < 2; ++opening)
            {
                Ref<CharacterSelectButton> button = MakeSelectButton(1);
                Frames(1);
                EXPECT_EQ(c.badge && opening == 0, Active(button->newBadge)) << c.kills << " opening " << opening;
                EXPECT_EQ(1, Pref(CharacterKey(1, GameTexts::kCharacterSeenSuffix)));
                EXPECT_EQ(0, Pref(GameTexts::kCharacterUnlockedNoticeKey));
                DestroyAll();
            }
        }
        // No button new: the opening still clears the notice.
        FreshPreferences();
        // Character 0 has no unlock value here, so ReadFlags returns early and marks nothing. The
        // notice is cleared in Start itself, whatever the flags say.
        SetPref(GameTexts::kCharacterUnlockedNoticeKey, 1);
        MakeSelectButton(0);
        Frames(1);
        EXPECT_EQ(0, Pref(GameTexts::kCharacterUnlockedNoticeKey));
    }

    // Places four buttons side by side: character 0, a locked one, an unlocked one with points,
    // and one with an id out of range.
    TEST_F(SelectionTest, ButtonsFollowTheSelectionAndCharacterZeroAlwaysShows)
    {
        MakeRoster({ 1, 1, 1 });
        SetPref(CharacterKey(2, GameTexts::kCharacterUnlockSuffix), 1);
        SetPref(CharacterKey(2, GameTexts::kCharacterEarnedSuffix), 3);
        Ref<SkillScreen> screen = MakeScreen();
        Ref<CharacterSelectButton> zero = MakeSelectButton(0);
        Ref<CharacterSelectButton> locked = MakeSelectButton(1);
        Ref<CharacterSelectButton> two = MakeSelectButton(2);
        Ref<CharacterSelectButton> outside = MakeSelectButton(25);
        Frames(1);
        EXPECT_TRUE(Active(zero->get_gameObject())) << "character 0 shows although its key is not set";
        EXPECT_FALSE(Active(locked->get_gameObject()));
        EXPECT_TRUE(Active(zero->highlight));
        EXPECT_FALSE(Active(two->highlight));
        EXPECT_EQ(0, outside->index) << "ids outside 1-19 act as character 0";
        EXPECT_TRUE(Active(two->pointsBadge));
        EXPECT_EQ("3", TextOf(two->pointsText));
        EXPECT_FALSE(Active(zero->pointsBadge));

        // The press stores the key and refreshes the screen in the same call, so both are checked
        // without running a frame.
        two->GetComponent<TarvoUI::Button>()->Press();
        EXPECT_EQ(2, Pref(GameTexts::kSelectedCharacterKey));
        EXPECT_EQ("Hero2", TextOf(screen->nameText)) << "the skill screen refreshed";
        // The highlights need this frame, because each button re-reads the selected character in
        // Update. The out-of-range button loses its highlight together with character 0, whose
        // index it shares.
        Frames(1);
        EXPECT_TRUE(Active(two->highlight));
        EXPECT_FALSE(Active(zero->highlight));
        EXPECT_FALSE(Active(outside->highlight));

        // Pressing the selected one writes nothing and still refreshes: the
        // key another screen changed stays, and the screen shows it.
        SetPref(GameTexts::kSelectedCharacterKey, 0);
        // No frame has run since the key changed, so this button still holds 2 as the selected
        // character and skips the write. After a frame it would have read 0, and the press would
        // store 2 again.
        two->GetComponent<TarvoUI::Button>()->Press();
        EXPECT_EQ(0, Pref(GameTexts::kSelectedCharacterKey));
        EXPECT_EQ("Hero0", TextOf(screen->nameText)) << "refreshed";
    }
}
