// The panel invoker with its show and hide targets, and the level entry
// menu that opens its panel with it.
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelTargets.h"
#include "Scripts/Game/Scene/LevelEntryMenu.h"

namespace PanelTests
{
    using namespace FrontEndTests;

    class PanelTest : public ScreensTest
    {
    protected:
        // A panel of the name that shows and hides itself.
        Ref<TE::GameObject> MakePanel(const char* name)
        {
            Ref<TE::GameObject> panel = UiObject(name);
            panel->AddComponent<PanelShow>();
            panel->AddComponent<PanelHide>();
            return panel;
        }

        // An invoker that shows a hidden panel with its first target and
        // hides it with its second.
        Ref<PanelInvoker> MakeInvoker()
        {
            Ref<TE::GameObject> panel = MakePanel("Panel");
            panel->SetActive(false);
            Ref<PanelInvoker> invoker = UiObject("Invoker")->AddComponent<PanelInvoker>();
            // Both targets are one object, so a test reads the same active flag through either of
            // them: true once the first target has opened, false once the second has.
            invoker->firstTarget = panel;
            invoker->secondTarget = panel;
            return invoker;
        }

        static bool RaisedNullReference(const LogCapture& log)
        {
            // An exception raised while a frame runs does not come back through the test's own
            // call, so it is looked for by its type name in the captured log.
            for (const CapturedLogMessage& message : log.GetMessages())
                if (message.message.find("NullReferenceException") != std::string::npos)
                    return true;
            return false;
        }
    };

    TEST_F(PanelTest, TheInvokerOpensOnTheNextDelayedCallsAndClosesASecondLater)
    {
        Ref<PanelInvoker> invoker = MakeInvoker();
        Frames(1);
        invoker->InvokeFirst();
        EXPECT_FALSE(Active(invoker->firstTarget)) << "called by name, not at once";
        Frames(1);
        EXPECT_TRUE(Active(invoker->firstTarget));

        // This is the panel that was just shown; hiding it makes the coroutine start from a hidden
        // panel again.
        invoker->secondTarget->SetActive(false);
        invoker->StartCoroutine(invoker->InvokeFirstThenSecond());
        // A frame lasts 0.02 s: these 2 and the next 45 make 0.94 s, just short of the second, and
        // the last 5 make 1.04 s, just past it.
        Frames(2);
        EXPECT_TRUE(Active(invoker->firstTarget));
        Frames(45);
        EXPECT_TRUE(Active(invoker->firstTarget)) << "0.94 s on";
        Frames(5);
        EXPECT_FALSE(Active(invoker->secondTarget)) << "hidden a second after it was shown";
    }

    TEST_F(PanelTest, AnInvokerMayOpenOnStartAndRefusesAMissingTarget)
    {
        Ref<PanelInvoker> invoker = MakeInvoker();
        // No frame has run since the invoker was made, so the flag set while it is inactive is in
        // place before its first one.
        invoker->get_gameObject()->SetActive(false);
        invoker->invokeFirstOnStart = true;
        invoker->get_gameObject()->SetActive(true);
        Frames(2);
        EXPECT_TRUE(Active(invoker->firstTarget));

        LogCapture log(LogCapture::kAllowErrors);
        invoker->secondTarget = Ref<TE::GameObject>();
        // The missing target is refused within the call itself, not in a later frame, so the
        // exception reaches the test directly. It is thrown as a pointer, hence the type caught.
        EXPECT_THROW(invoker->InvokeSecond(), NullReferenceException*);
    }

    class LevelEntryMenuTest : public PanelTest
    {
    protected:
        // The menu over the panel of its fixed name, with both groups shown
        // and placeholder texts.
        Ref<LevelEntryMenu> MakeMenu(int32_t lastScene, int32_t won)
        {
            // Stored before the menu is created, because the menu reads both values as it starts.
            TE::PlayerPrefs::SetInt(Text(GameTexts::kLastSceneKey), lastScene);
            TE::PlayerPrefs::SetInt(Text(GameTexts::kLevelWonKey), won);
            // The panel carries its own invoker, which the menu finds.
            Ref<TE::GameObject> panel = MakePanel(GameTexts::kLevelEntryPanelName);
            Ref<PanelInvoker> invoker = panel->AddComponent<PanelInvoker>();
            invoker->firstTarget = panel;
            invoker->secondTarget = panel;
            Ref<TE::GameObject> holder = UiObject("EntryMenu");
            // Kept inactive while the groups and texts are filled in, so that the menu cannot
            // start without them. The two frames after activation cover its start and the delayed
            // opening of the panel.
            holder->SetActive(false);
            Ref<LevelEntryMenu> menu = holder->AddComponent<LevelEntryMenu>();
            menu->finishedGroup = UiObject("Finished");
            menu->unfinishedGroup = UiObject("Unfinished");
            menu->titleText = UiText("Title");
            menu->buttonText = UiText("ButtonLabel");
            menu->finishedTitle = Text("Well done");
            menu->finishedButton = Text("Play on");
            menu->unfinishedTitle = Text("Welcome back");
            menu->unfinishedButton = Text("Continue");
            holder->SetActive(true);
            Frames(2);
            return menu;
        }
    };

    TEST_F(LevelEntryMenuTest, ItOpensItsPanelWithTheGroupAndTextsOfTheStoredLevelsState)
    {
        struct Case
        {
            int32_t won;
            bool finished;
            const char* title;
            const char* button;
        };
        // A stored 0 selects the unfinished group and texts, while 1 and 2 both select the
        // finished ones. With 2, for example, the Finished object is active, Unfinished is not,
        // and the button reads "Play on".
        for (const Case& c : { Case{ 0, false, "Welcome back", "Continue" }, Case{ 1, true, "Well done", "Play on" }, Case{ 2, true, "Well done", "Play on" } })
        {
            SCOPED_TRACE(c.won);
            Ref<LevelEntryMenu> menu = MakeMenu(3, c.won);
            EXPECT_EQ(3, menu->savedLevel);
            ASSERT_TRUE(Active(menu->menuPanel));
            EXPECT_EQ(c.finished, Active(menu->finishedGroup));
            EXPECT_EQ(!c.finished, Active(menu->unfinishedGroup));
            EXPECT_EQ(c.title, TextOf(menu->titleText));
            EXPECT_EQ(c.button, TextOf(menu->buttonText));
            menu->Close();
            // The invoker calls its target by name and not at once, so a frame has to pass before
            // the panel is hidden.
            Frames(1);
            EXPECT_FALSE(Active(menu->menuPanel)) << "closed through its invoker";
            // Each case makes a panel of the same fixed name; the old one must be gone, or the
            // next menu could find it instead of its own.
            DestroyAll();
        }
    }

    TEST_F(LevelEntryMenuTest, WithoutItsPanelItFailsToStart)
    {
        LogCapture log(LogCapture::kAllowErrors);
        // No panel of the fixed name is made in this test, so the menu has nothing to find when
        // the frame starts it.
        Ref<LevelEntryMenu> menu = UiObject("EntryMenu")->AddComponent<LevelEntryMenu>();
        Frames(1);
        EXPECT_TRUE(RaisedNullReference(log));
        EXPECT_EQ(0, menu->levelFinished) << "stopped before reading the preferences";
    }
}
