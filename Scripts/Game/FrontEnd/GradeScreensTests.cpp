/*
 * Runs the grade-up panel, its continue button, the character summary and the grade ladder, and
 * checks what they leave behind: preferences, recorded UI calls, animator triggers and analytics
 * events. Components start in the frame after they are made, so preferences set before
 * RunFrames(1) are the ones their Start reads. Panels and screens are made under the object names
 * by which the game code looks them up. The recorded texts and events are compared as strings,
 * mostly in the order in which they were made.
 */
#include "Scripts/Game/FrontEnd/CharacterSummary.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"
#include "Scripts/Game/FrontEnd/GradeLadder.h"
#include "Scripts/Game/FrontEnd/PreferenceSwitches.h"

namespace FrontEndTests
{
    using AnalyticsTests::RecordedEvent;

    class GradeScreensTest : public FrontEndTest
    {
    protected:
        // A grade-up panel under its object name with 3 points per grade,
        // its panel shown; it starts in the next frame.
        Ref<GradeUpPanel> MakePanel()
        {
            // The object name matters: the continue button's routine finds the panel by it.
            Ref<GradeUpPanel> panel = MakeComponent<GradeUpPanel>(GameTexts::kGradeUpPanelObjectName);
            panel->panel = MakeGameObject("Panel");
            panel->panelAnimator = StandIn<TE::Animator>("grade animator");
            panel->portraitTarget = ImageElement("Portrait");
            panel->badgeTarget = ImageElement("Badge");
            panel->gradeNameText = TextElement("GradeName");
            panel->pointsMessageText = TextElement("PointsMessage");
            // With 3 points per grade a count of points cannot pass for a count of grades: 2
            // grades give 6 points.
            panel->pointsPerGrade = 3;
            return panel;
        }

        // Flattens the recorded events to one string each, in sending order: the name, then a
        // space and the text of each parameter. An event without parameters is its bare name, such
        // as "Grade2".
        static std::vector<std::string> Events()
        {
            std::vector<std::string> sent;
            for (const RecordedEvent& event : AnalyticsTests::Recorded().sent)
            {
                std::string line = event.name;
                for (const std::string& parameter : event.parameters)
                    line += " " + parameter;
                sent.push_back(line);
            }
            return sent;
        }
    };

    // XP 260 passes both thresholds, so the character goes from grade 0 to 2 in one start. That
    // gains 2 * 3 = 6 points, and with the 5 already earned 11 are stored.
    TEST_F(GradeScreensTest, XpAboveTheThresholdsGainsGradesPointsAndTheEventsOnce)
    {
        MakeRoster({ 1, 1 });
        SetPref(GameTexts::kSelectedCharacterKey, 1);
        SetPref(CharacterKey(1, GameTexts::kCharacterXpSuffix), 260);
        SetPref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix), 5);
        Ref<GradeUpPanel> panel = MakePanel();
        RunFrames(1);
        EXPECT_EQ(2, panel->reachedGrade);
        EXPECT_EQ(2, panel->gainedGrades);
        EXPECT_EQ(2, Pref(CharacterKey(1, GameTexts::kCharacterLevelSuffix)));
        EXPECT_EQ(11, Pref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix)));
        EXPECT_TRUE(panel->panel->get_activeSelf());
        EXPECT_EQ("You earned 6 skill points!", Ui().texts["PointsMessage"]);
        // Shown again with the new grade.
        EXPECT_EQ("Veteran", Ui().texts["GradeName"]);
        // The panel shows the character twice, before the grades are counted and after they are
        // written, so the last badge call is the one that counts.
        EXPECT_EQ("image Badge = badge 2", Ui().Starting("image Badge").back());
        // Points carries the new total of 11, while the message above names the gain of 6.
        EXPECT_EQ((std::vector<std::string>{ "GradeUp Grade=int:2 Character=int:1 Points=int:11", "Character1GradeUp", "Grade2", "Character1Grade2" }), Events());
        EXPECT_EQ((std::vector<std::string>{ "grade animator trigger Open" }), Record().Texts("grade animator"));

        // A second start with the same XP gains nothing.
        AnalyticsTests::Recorded().Clear();
        // The new panel starts with its counters at 0 but reads the grade 2 stored by the first
        // one, so its gain is 2 - 2 = 0 and it hides its panel.
        TE::Object::DestroyImmediate(panel->get_gameObject());
        Ref<GradeUpPanel> again = MakePanel();
        RunFrames(1);
        EXPECT_EQ(0, again->gainedGrades);
        EXPECT_FALSE(again->panel->get_activeSelf());
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(11, Pref(CharacterKey(1, GameTexts::kCharacterEarnedSuffix)));
    }

    // Each case is one start of a new panel for character 0, which checks the grade its XP
    // reaches, the grade stored afterwards and whether the panel shows.
    TEST_F(GradeScreensTest, GradesNeedXpStrictlyAboveTheirThresholdAndStopAtTheLast)
    {
        struct Case
        {
            int32_t xp;
            int32_t storedGrade;
            int32_t reached;
            int32_t gradeAfter;
        };
        // An XP of exactly 100 or 250 does not pass that threshold, and 100000 stops at the last
        // grade, 2. In the fifth case XP 150 reaches grade 1 while 2 is stored: the gain is -1, so
        // the stored grade stays 2 and the panel hides.
        const Case cases[] = { { 100, 0, 0, 0 }, { 101, 0, 1, 1 }, { 250, 0, 1, 1 }, { 100000, 0, 2, 2 }, { 150, 2, 1, 2 }, { 0, 0, 0, 0 } };
        for (const Case& c : cases)
        {
            // Preferences and recorded events outlast a case, so both are reset before the next
            // one is set up.
            FreshPreferences();
            AnalyticsTests::Recorded().Clear();
            Ref<CharacterRoster> roster = MakeRoster({ 1 });
            SetPref(CharacterKey(0, GameTexts::kCharacterXpSuffix), c.xp);
            // A stored grade of 0 is left as an absent key, which covers the first start of a
            // character.
            if (c.storedGrade != 0)
                SetPref(CharacterKey(0, GameTexts::kCharacterLevelSuffix), c.storedGrade);
            Ref<GradeUpPanel> panel = MakePanel();
            RunFrames(1);
            EXPECT_EQ(c.reached, panel->reachedGrade) << c.xp;
            EXPECT_EQ(c.gradeAfter, Pref(CharacterKey(0, GameTexts::kCharacterLevelSuffix))) << c.xp;
            EXPECT_EQ(c.reached > c.storedGrade, panel->panel->get_activeSelf()) << c.xp;
            if (c.reached <= c.storedGrade)
            {
                // Asks for the key and not its value, because a written 0 would read the same as
                // an absent key.
                EXPECT_FALSE(TE::PlayerPrefs::HasKey(CharacterKey(0, GameTexts::kCharacterEarnedSuffix))) << c.xp << ": nothing is written";
                EXPECT_TRUE(Events().empty()) << c.xp;
            }
            // The panel finds its roster by object name, so a roster left over from this case
            // could be picked up by the next.
            TE::Object::DestroyImmediate(panel->get_gameObject());
            TE::Object::DestroyImmediate(roster->get_gameObject());
        }
    }

    // Follows one press through the button's coroutine: the skill screen refreshes and the close
    // trigger is set at once, and the panel hides after kHideDelay.
    TEST_F(GradeScreensTest, TheContinueButtonActsOnceAndHidesThePanelLater)
    {
        MakeRoster({ 1 });
        // XP 150 gains one grade, so the panel is open when the button is clicked.
        SetPref(CharacterKey(0, GameTexts::kCharacterXpSuffix), 150);
        Ref<GradeUpPanel> panel = MakePanel();
        Ref<SkillScreen> screen = MakeComponent<SkillScreen>(GameTexts::kSkillScreenObjectName);
        screen->gradeBadges = Sprites({ "badge 0", "badge 1", "badge 2" });
        Ref<TE::GameObject> skillScreen = screen->get_gameObject();
        MakeButton<GradeUpContinueButton>("Continue");
        RunFrames(1);
        ASSERT_TRUE(panel->panel->get_activeSelf());
        // The screen shows the XP of its last refresh: one per Continue.
        SetPref(CharacterKey(0, GameTexts::kCharacterXpSuffix), 170);
        Click("Continue");
        SetPref(CharacterKey(0, GameTexts::kCharacterXpSuffix), 180);
        // The button's started flag is already set, so this click does nothing: the screen keeps
        // 170 and no second close trigger is recorded.
        Click("Continue");
        EXPECT_EQ(170, screen->xp);
        EXPECT_EQ((std::vector<std::string>{ "grade animator trigger Open", "grade animator trigger Close" }), Record().Texts("grade animator"));
        // Brackets the delay of 0.75 s: the panel is still shown after 0.625 s and hidden after
        // 0.875 s.
        RunFor(0.625);
        EXPECT_TRUE(panel->panel->get_activeSelf());
        RunFor(0.25);
        EXPECT_FALSE(panel->panel->get_activeSelf());

        // Without a skill screen the close trigger is still set.
        TE::Object::DestroyImmediate(skillScreen);
        panel->Continue();
        // Open, the button's Close and the Close of this direct call make three. The limit to one
        // run lies in the button, not in the panel's own Continue.
        EXPECT_EQ(3u, Record().Texts("grade animator").size());
    }

    // Covers the card in three states: points to spend with a notice pending, neither of the two,
    // and a change of character made by the bonus switch.
    TEST_F(GradeScreensTest, TheSummaryShowsTheSelectedCharacterAndItsBadges)
    {
        MakeRoster({ 1, 1, 1 });
        SetPref(GameTexts::kSelectedCharacterKey, 2);
        SetPref(CharacterKey(2, GameTexts::kCharacterLevelSuffix), 1);
        SetPref(CharacterKey(2, GameTexts::kCharacterEarnedSuffix), 4);
        // Available points are earned minus spent, here 4 - 1 = 3.
        SetPref(CharacterKey(2, GameTexts::kCharacterSpentSuffix), 1);
        SetPref(GameTexts::kCharacterUnlockedNoticeKey, 1);
        Ref<CharacterSummary> summary = MakeComponent<CharacterSummary>("Summary");
        summary->nameText = TextElement("Name");
        summary->portraitTarget = ImageElement("Portrait");
        summary->badgeTarget = ImageElement("Badge");
        summary->gradeNameText = TextElement("GradeName");
        summary->pointsText = TextElement("Points");
        summary->pointsBadge = MakeGameObject("PointsBadge");
        summary->newCharacterBadge = MakeGameObject("NewBadge");
        RunFrames(1);
        EXPECT_EQ("Hero2", Ui().texts["Name"]);
        EXPECT_EQ("Soldier", Ui().texts["GradeName"]);
        EXPECT_EQ("3", Ui().texts["Points"]);
        EXPECT_EQ((std::vector<std::string>{ "image Portrait = portrait 2" }), Ui().Starting("image Portrait"));
        EXPECT_TRUE(summary->pointsBadge->get_activeSelf());
        EXPECT_TRUE(summary->newCharacterBadge->get_activeSelf());

        // All points spent, the notice cleared.
        SetPref(CharacterKey(2, GameTexts::kCharacterSpentSuffix), 4);
        SetPref(GameTexts::kCharacterUnlockedNoticeKey, 0);
        summary->Refresh();
        summary->ShowNoticeBadge();
        EXPECT_EQ("0", Ui().texts["Points"]);
        EXPECT_FALSE(summary->pointsBadge->get_activeSelf());
        EXPECT_FALSE(summary->newCharacterBadge->get_activeSelf());

        // The bonus switch refreshes the card: withdrawn while selected.
        SetPref(GameTexts::kSelectedCharacterKey, BonusCharacterSwitch::kBonusCharacter);
        Ref<BonusCharacterSwitch> bonus = MakeComponent<BonusCharacterSwitch>("Bonus");
        // The switch reaches the card through this reference; the test itself does not call
        // Refresh again.
        bonus->summaryObject = summary->get_gameObject();
        RunFrames(1);
        // The bonus character was selected but not granted, so the selection has fallen back to
        // character 0.
        EXPECT_EQ("Hero0", Ui().texts["Name"]);
        bonus->grantBonusCharacter = true;
        bonus->Apply();
        // Granting the character brings back the notice badge that was cleared above.
        EXPECT_TRUE(summary->newCharacterBadge->get_activeSelf());
    }

    // Starts without a roster, then refreshes by hand at grade 1 of 0 to 2, so there is a grade
    // below, at and above the current one.
    TEST_F(GradeScreensTest, TheLadderDimsTheGradesAboveTheCurrentOneAndMarksOnlyIt)
    {
        Ref<GradeLadder> ladder = MakeComponent<GradeLadder>(GameTexts::kGradeLadderObjectName);
        ladder->gradeNameTexts = Array<Ref<TarvoUI::Text>>::New(3);
        ladder->badgeTargets = Array<Ref<TE::Component>>::New(3);
        ladder->currentMarkers = Array<Ref<TE::Component>>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            ladder->gradeNameTexts->Set(i, TextElement(("Name" + std::to_string(i)).c_str()));
            ladder->badgeTargets->Set(i, ImageElement(("Badge" + std::to_string(i)).c_str()));
            // A transform serves as the marker because the ladder uses just the game object behind
            // the component.
            ladder->currentMarkers->Set(i, MakeGameObject(("Marker" + std::to_string(i)).c_str())->get_transform());
        }
        RunFrames(1);
        // Refresh returns before it touches a text or image when no roster is registered.
        EXPECT_TRUE(Ui().calls.empty()) << "no roster yet";

        Ref<CharacterRoster> roster = MakeRoster({ 1 });
        roster->shownGrade = 1;
        ladder->Refresh();
        // The list fixes the order of calls too: the names first, each as text then colour, then
        // the badges, each as image then colour. Grade 2 lies above the current one and gets alpha
        // 0.5 for its name and 0.4 for its badge.
        EXPECT_EQ((std::vector<std::string>{ "text Name0 = Rookie", "colour Name0 = 1 1 1 1", "text Name1 = Soldier", "colour Name1 = 1 1 1 1", "text Name2 = Veteran",
                      "colour Name2 = 1 1 1 0.5", "image Badge0 = badge 0", "colour Badge0 = 1 1 1 1", "image Badge1 = badge 1", "colour Badge1 = 1 1 1 1",
                      "image Badge2 = badge 2", "colour Badge2 = 1 1 1 0.4" }),
            Ui().calls);
        // One digit per marker, 1 for active, so a single comparison shows both that grade 1 is
        // marked and that the others are not.
        std::string marked;
        for (int32_t k = 0; k < 3; ++k)
            marked += (*ladder->currentMarkers)[k]->get_gameObject()->get_activeSelf() ? '1' : '0';
        EXPECT_EQ("010", marked);
    }
}
