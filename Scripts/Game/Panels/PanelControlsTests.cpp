// The screenshot panel's controls and starters: the modes in which each
// button may be pressed, the take button's one-shot announcement, the mode
// label, and the capture starters' single registration.
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Game/Panels/PanelControls.h"
#include "Scripts/Game/Panels/PanelTestSupport.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Text.h"

namespace PanelControlsTests
{
    using namespace PanelManagerTests;

    // Counts whole-text matches, so a message that merely contains the text adds nothing.
    int32_t CountLogged(const LogCapture& log, const std::string& text)
    {
        int32_t count = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            count += message.message == text ? 1 : 0;
        return count;
    }

    class PanelControlsTest : public PanelManagerTest
    {
    protected:
        // A button object with the control; listen false before its Awake.
        template<class Control>
        Ref<Control> MakeControl(const char* name, bool listen = true)
        {
            Ref<TarvoUI::Button> button = UiButton(name);
            // The object is switched off while the control is added, which holds its start-up
            // calls back until SetActive(true) below. By then the listen flag is set, so the
            // control starts with the wanted value and not the default true.
            button->get_gameObject()->SetActive(false);
            Ref<Control> control = button->get_gameObject()->template AddComponent<Control>();
            // The flag has two names: PreviewButton has registerClick, the other two controls
            // addClickListener. The field that exists picks the branch at compile time.
            if constexpr (requires { control->addClickListener; })
                control->addClickListener = listen;
            else
                control->registerClick = listen;
            button->get_gameObject()->SetActive(true);
            return control;
        }
    };

    TEST_F(PanelControlsTest, EachButtonMayBePressedOnlyInItsMode)
    {
        Ref<PanelManager> manager = MakeManager();
        Ref<TakeScreenshotButton> take = MakeControl<TakeScreenshotButton>("Take");
        Ref<ClosePreviewButton> close = MakeControl<ClosePreviewButton>("Close");
        Ref<PreviewButton> preview = MakeControl<PreviewButton>("Open");
        // The pass without a capture comes first because the one made below stays for the rest of
        // the test.
        for (bool capture : { false, true })
        {
            if (capture)
                MakeScreenshot();
            for (int32_t mode : { 0, 1, 2 })
            {
                // Written straight into the state and not through SetMode, so no event is raised
                // and the buttons have to pick the mode up in the next frame.
                manager->state->mode = mode;
                Frames(1);
                EXPECT_EQ(take->button->get_interactable(), mode == 0) << "mode " << mode;
                EXPECT_EQ(close->button->get_interactable(), mode == 1) << "mode " << mode;
                // Of the six combinations one turns this button on: a kept capture in mode 0. In
                // mode 2 all three buttons are off.
                EXPECT_EQ(preview->button->get_interactable(), capture && mode == 0) << "mode " << mode << " capture " << capture;
            }
        }
    }

    TEST_F(PanelControlsTest, OneClickStartsOneCaptureAndItsAnnouncementIsHeardOnce)
    {
        Ref<PanelManager> manager = MakeManager();
        manager->shownDuringCapture = Objects("Shown", 1);
        // The array is assigned after the manager is made, so its object is hidden by hand; seeing
        // it active later then shows that a capture began.
        manager->shownDuringCapture->Get(0)->SetActive(false);
        Ref<TakeScreenshotButton> quiet = MakeControl<TakeScreenshotButton>("Quiet", false);
        Ref<TakeScreenshotButton> take = MakeControl<TakeScreenshotButton>("Take");
        Frames(1);
        quiet->button->get_onClick()->Invoke();
        EXPECT_FALSE(Active(manager->shownDuringCapture->Get(0))) << "a button without its listener does nothing";

        LogCapture log;
        take->button->get_onClick()->Invoke();
        EXPECT_TRUE(Active(manager->shownDuringCapture->Get(0))) << "the capture began";
        manager->OnCaptureFlashDone();
        // A second finished flash must add no announcement, since the handler unsubscribes itself
        // when it is first called.
        manager->OnCaptureFlashDone();
        EXPECT_EQ(CountLogged(log, GameTexts::kScreenshotAnnouncedLog), 1);
        manager->SetMode(2);
        EXPECT_EQ(CountLogged(log, GameTexts::kPreviewExpandedLog), 2) << "both buttons started";
    }

    TEST_F(PanelControlsTest, TheLabelNamesTheModeAndADestroyedOneHearsNoMore)
    {
        Ref<PanelManager> manager = MakeManager();
        Ref<TarvoUI::Text> text = UiText("Label");
        text->get_gameObject()->AddComponent<PanelModeLabel>();
        // Checked before the next frames run, while the label holds the prefix without a mode
        // name.
        EXPECT_EQ(TextOf(text), "Preview: ");
        Frames(1);
        const char* const names[] = { "Preview: hidden", "Preview: shown", "Preview: expanded" };
        // Mode 0 comes last so that names[0] is on the label when mode 5 follows. SetMode raises
        // no event for 5, so the text has to stay.
        for (int32_t mode : { 1, 2, 0 })
        {
            manager->SetMode(mode);
            EXPECT_EQ(TextOf(text), names[mode]);
        }
        manager->SetMode(5);
        EXPECT_EQ(TextOf(text), names[0]);

        Ref<TextSetter> setter = text->get_gameObject()->AddComponent<TextSetter>();
        setter->SetText(String::NewFromUTF8("Set"));
        EXPECT_EQ(TextOf(text), "Set");

        // The event lists are class-wide and outlive the label, so its handler must be gone before
        // the next SetMode raises PreviewShown.
        TE::Object::DestroyImmediate(text->get_gameObject());
        LogCapture log;
        manager->SetMode(1);
        EXPECT_TRUE(log.GetMessages().empty());
    }

    TEST_F(PanelControlsTest, ThePreviewButtonOpensAKeptCaptureOrWarns)
    {
        MakeManager();
        Ref<PreviewButton> preview = MakeControl<PreviewButton>("Open");
        Frames(1);
        LogCapture log;
        // Invoking the event directly does not depend on the interactable flag, so the handler
        // runs even though there is no capture yet.
        preview->button->get_onClick()->Invoke();
        EXPECT_EQ(CountLogged(log, GameTexts::kPreviewMissingWarning), 1);
        MakeScreenshot();
        preview->button->get_onClick()->Invoke();
        EXPECT_EQ(CountLogged(log, GameTexts::kPreviewOpenedLog), 1);
        // Opening only starts the 0.3 s scale tween. EndShow sets mode 1 when that is over, so
        // these frames have to cover the whole time.
        Frames(20);
        EXPECT_EQ(PanelManager::GetMode(), 1);
    }
}
