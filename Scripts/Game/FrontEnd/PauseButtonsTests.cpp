/*
 * These tests drive the buttons through simulated keys, pad presses and clicks, and then check the
 * time scale, the active objects and the requested scenes. Press delays are measured in game time,
 * which stands still during a pause, so the tests advance the clock before a press that should be
 * accepted. MakePauseMenu wires one menu for the pause tests; the later tests make only the
 * buttons they need.
 */
#include "Platform/Host/URLOpening.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"

namespace FrontEndTests
{
    // The pause menu's parts; held on the test's stack.
    struct PauseMenu
    {
        // Shared by both buttons; the triggers it receives can be read back from Record().
        Ref<TE::Animator> panelAnimator;
        Ref<TarvoUI::EventSystem> eventSystem;
        Ref<TE::GameObject> panel;
        // MakePauseMenu leaves it unhidden, so finding it inactive after a resume shows that
        // Resume closed it.
        Ref<TE::GameObject> secondPanel;
        Ref<TE::GameObject> firstControl;
        Ref<PauseButton> pause;
        Ref<ResumeButton> resume;
    };

    class PauseMenuTest : public FrontEndTest
    {
    protected:
        static constexpr int32_t kEscape = 27;

        // A pause button, and a hidden pause panel holding the first control
        // and the resume button; an event-system object and a second panel.
        PauseMenu MakePauseMenu()
        {
            PauseMenu menu;
            menu.eventSystem = MakeComponent<TarvoUI::EventSystem>(GameTexts::kEventSystemObjectName);
            menu.panelAnimator = StandIn<TE::Animator>("panel animator");
            menu.panel = MakeGameObject("PausePanel");
            // Hidden before the resume button is made under it, so that button gets no Update
            // until a pause shows the panel.
            menu.panel->SetActive(false);
            menu.secondPanel = MakeGameObject("SecondPanel");
            menu.firstControl = Child(menu.panel, "FirstControl");
            // Hidden in its own right too, so showing the panel is not enough and Pause must
            // activate this control itself.
            menu.firstControl->SetActive(false);
            menu.pause = MakeButton<TarvoGame::PauseButton>("PauseButton");
            menu.pause->pausePanel = menu.panel;
            menu.pause->firstControl = menu.firstControl;
            menu.pause->panelAnimator = menu.panelAnimator;
            menu.resume = MakeButton<TarvoGame::ResumeButton>("ResumeButton", menu.panel);
            menu.resume->pauseButton = menu.pause->get_gameObject();
            menu.resume->pausePanel = menu.panel;
            menu.resume->secondPanel = menu.secondPanel;
            menu.resume->panelAnimator = menu.panelAnimator;
            return menu;
        }

        // An exact comparison works because Pause sets the literal 0.
        static bool Paused() { return TE::Time::get_timeScale() == 0.0f; }

        static void ExpectPaused(const PauseMenu& menu, const char* context)
        {
            EXPECT_TRUE(Paused()) << context;
            EXPECT_TRUE(menu.panel->get_activeSelf()) << context;
            EXPECT_FALSE(menu.pause->get_gameObject()->get_activeSelf()) << context;
        }

        // Leaves the second panel out, as it is still showing before the first resume.
        static void ExpectRunning(const PauseMenu& menu, const char* context)
        {
            EXPECT_EQ(1.0f, TE::Time::get_timeScale()) << context;
            EXPECT_FALSE(menu.panel->get_activeSelf()) << context;
            EXPECT_TRUE(menu.pause->get_gameObject()->get_activeSelf()) << context;
        }

    };

    TEST_F(PauseMenuTest, OneEscapePressPausesOrResumesNeverBoth)
    {
        const PauseMenu menu = MakePauseMenu();
        // The last press starts at 0 and the delay is 10 s, so 10.2 s of play lets the first press
        // through.
        RunFor(10.2);
        PressKeyForAFrame(kEscape);
        ExpectPaused(menu, "first press");
        // With no new press the pause must hold, although the resume button is now active and
        // polling.
        RunFrames(4);
        ExpectPaused(menu, "held paused");
        EXPECT_TRUE(TE::Object::op_Equality(menu.firstControl, menu.eventSystem->get_currentSelected()));
        EXPECT_TRUE(menu.firstControl->get_activeSelf());

        // Resuming is not debounced; the pause button shown again does not
        // act on the same press.
        PressKeyForAFrame(kEscape);
        ExpectRunning(menu, "second press");
        EXPECT_FALSE(menu.secondPanel->get_activeSelf());
        RunFrames(2);
        ExpectRunning(menu, "after the second press");

        // Pausing is: the paused time did not count towards the 10 s.
        PressKeyForAFrame(kEscape);
        ExpectRunning(menu, "a press too soon");
        // The last accepted pause was at about 10.2 s of game time and the refused press came only
        // a few frames of play later. Ten more seconds bring the clock past 20.2 s, so the next
        // press is accepted.
        RunFor(10.0);
        PressKeyForAFrame(kEscape);
        ExpectPaused(menu, "ten seconds of play later");
        // The exact list also shows that the refused press sent no trigger.
        EXPECT_EQ((std::vector<std::string>{ "panel animator trigger Open", "panel animator trigger Close", "panel animator trigger Open" }), Record().Texts("panel animator"));
    }

    // In game time the presses come at about 9.0 s (refused), 10.2 s (pause), 10.2 s again
    // (resume, as the clock stood still), 15.2 s (refused) and 20.4 s (pause). The refused press
    // at 15.2 s must not restart the wait, or the one at 20.4 s would fail.
    TEST_F(PauseMenuTest, ControllerPressesWaitTenSecondsOfPlayPerClass)
    {
        const PauseMenu menu = MakePauseMenu();
        InputKitDevice& pad = AddPad();
        RunFor(9.0);
        PressCommandForAFrame(pad);
        ExpectRunning(menu, "before 10 s");
        RunFor(1.2);
        PressCommandForAFrame(pad);
        ExpectPaused(menu, "after 10 s");
        // The resume button's own last press is still at 0.
        PressCommandForAFrame(pad);
        ExpectRunning(menu, "resumed by the pad");
        RunFor(5.0);
        PressCommandForAFrame(pad);
        ExpectRunning(menu, "5 s after the last accepted pause");
        RunFor(5.2);
        PressCommandForAFrame(pad);
        ExpectPaused(menu, "10 s after it");
        // Clicks are never delayed.
        Click("ResumeButton");
        ExpectRunning(menu, "clicked");
    }

    TEST_F(PauseMenuTest, TheLevelExitResumesAndLeavesTheLevelOnce)
    {
        MakeManager([](const Ref<LevelManager>& manager) { manager->nextSceneName = Text("Next"); });
        Ref<LevelExitButton> exit = MakeButton<LevelExitButton>("Exit");
        // One frame lets Start run, which is where the button begins to listen for clicks.
        RunFrames(1);
        PauseControl::Pause();
        EXPECT_TRUE(PauseControl::isPaused);
        EXPECT_EQ(0.0f, TE::Time::get_timeScale());
        // Opened before the clicks, because ScenesRequested reads the requests from this log.
        LogCapture log(LogCapture::kAllowErrors);
        Click("Exit");
        // The same button again: its used flag makes Exit return early, so "Next" is requested
        // once.
        Click("Exit");
        EXPECT_FALSE(PauseControl::isPaused);
        EXPECT_EQ(1.0f, TE::Time::get_timeScale());
        EXPECT_EQ((std::vector<std::string>{ "Next" }), ScenesRequested(log));
        EXPECT_TRUE(exit->used);
    }

    TEST_F(PauseMenuTest, LevelAndSceneButtonsRestoreTheTimeScaleAndLoadTheirScene)
    {
        Ref<LoadLevelButton> level = MakeButton<LoadLevelButton>("Level");
        level->sceneName = Text("Menu");
        Ref<LoadSceneButton> scene = MakeButton<LoadSceneButton>("Scene");
        scene->sceneName = Text("Credits");
        RunFrames(1);
        // A positive number picks "Level" plus that number, so 12 loads "Level12"; 0 and negative
        // numbers fall back to the button's own sceneName.
        const std::pair<int32_t, const char*> cases[] = { { 7, "Level7" }, { 12, "Level12" }, { 0, "Menu" }, { -3, "Menu" } };
        for (const auto& [number, loaded] : cases)
        {
            // One button serves all the cases, so it has to read the stored number at each click
            // and not just at start.
            SetPref(GameTexts::kLevelNumberKey, number);
            // Stopped anew in each case, because the previous click set the scale back to 1.
            TE::Time::set_timeScale(0.0f);
            LogCapture log(LogCapture::kAllowErrors);
            Click("Level");
            EXPECT_EQ(1.0f, TE::Time::get_timeScale()) << number;
            EXPECT_EQ((std::vector<std::string>{ loaded }), ScenesRequested(log)) << number;
        }
        TE::Time::set_timeScale(0.0f);
        LogCapture log(LogCapture::kAllowErrors);
        Click("Scene");
        EXPECT_EQ(1.0f, TE::Time::get_timeScale());
        EXPECT_EQ((std::vector<std::string>{ "Credits" }), ScenesRequested(log));
    }

    TEST_F(PauseMenuTest, TheSceneButtonKeepsItsOwnLastPress)
    {
        Ref<LoadSceneButton> scene = MakeButton<LoadSceneButton>("Scene");
        scene->sceneName = Text("Credits");
        InputKitDevice& pad = AddPad();
        // Enough play for a first press to be accepted while this button's own last press is still
        // at 0.
        RunFor(10.2);
        // Recent presses of the other classes do not hold it back.
        PauseButton::lastPressTime = ResumeButton::lastPressTime = LoadLevelButton::lastPressTime = TE::Time::get_time();
        // Set to the current time, these would make the first pad press too early if the scene
        // button shared any of them.
        LevelExitButton::lastPressTime = GradeUpContinueButton::lastPressTime = TE::Time::get_time();
        LogCapture log(LogCapture::kAllowErrors);
        PressCommandForAFrame(pad);
        // Follows right after the accepted press, so it must not add a second request.
        PressCommandForAFrame(pad);
        EXPECT_EQ((std::vector<std::string>{ "Credits" }), ScenesRequested(log));
    }

    TEST_F(PauseMenuTest, TheLinkButtonHandsItsLinkToTheSystem)
    {
        MakeButton<OpenUrlButton>("Link")->url = Text("https://example.test/help");
        RunFrames(1);
        HeadlessURLOpener opener;
        SetURLOpener(&opener);
        Click("Link");
        // The opener lives on this test's stack, so it is unregistered before the test ends. Doing
        // it ahead of the ASSERT matters, since a failed ASSERT returns at once and would leave a
        // dangling pointer.
        SetURLOpener(nullptr);
        ASSERT_EQ(1u, opener.GetOpenedURLs().size());
        EXPECT_STREQ("https://example.test/help", opener.GetOpenedURLs()[0].c_str());
    }
}
