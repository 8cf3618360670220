// The button: which clicks and submits raise its event, the stored calls
// that run before the ones added at run time (one naming a method its
// target lacks is passed over), and the pressed look a submit holds through
// the fade duration of real time while the game is paused.
#include <vector>
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Core/UICoreTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        int s_Clicks = 0;
        // The red values in the order they were asked for, so a test can check both which tints
        // came and how many.
        std::vector<float> s_ButtonTints;

        void CountClick() { ++s_Clicks; }

        // The listener is a plain function that captures nothing, so it reaches the page through
        // this static.
        StaticRef<TE::GameObject> s_Page;
        // Starts as true so that a false can only come from SeePage having run while the page was
        // hidden.
        bool s_PageShownAtRuntimeCall = true;

        void SeePage() { s_PageShownAtRuntimeCall = s_Page.Get()->get_activeSelf(); }

        // Keeps the red of every tint it is asked for.
        class ButtonTintRecorder : public Graphic
        {
            TARVO_CLASS_NAMED(ButtonTintRecorder, Graphic, "ButtonTintRecorder", "ButtonTests", "ButtonTests.dll")
        public:
            void CrossFadeColor(TE::Color targetColor, float, bool, bool, bool) override { s_ButtonTints.push_back(targetColor.r); }
        };

        // Gives each test a button with the click counter as its run-time listener and a recorder
        // on the same object. The counters are statics that outlive a test, so SetUp clears them.
        class ButtonTest : public UICoreTest
        {
        protected:
            void SetUp() override
            {
                UICoreTest::SetUp();
                // The static's initializer runs once in the process, so the class is registered a
                // single time however many tests use the fixture. Later tests check the same
                // stored error count.
                static const int32_t s_Errors = [] {
                    ScriptRegistration r("ButtonTests.dll");
                    r.Class<ButtonTintRecorder>("ButtonTests", "ButtonTintRecorder");
                    MonoScript::CreateForClass(ButtonTintRecorder::StaticClass());
                    return r.GetErrorCount();
                }();
                ASSERT_EQ(0, s_Errors);
                s_Clicks = 0;
                s_ButtonTints.clear();
                // Past the fresh clock's short first frames.
                RunFrames(3);
            }

            void TearDown() override
            {
                // The paused test sets the scale to 0. Resetting it here, rather than at the end
                // of that test, also covers a test that stops early.
                TE::Time::set_timeScale(1.0f);
                UICoreTest::TearDown();
            }

            Ref<Button> MakeButton()
            {
                Ref<TE::GameObject> object = MakeElement("Button", MakeCanvas("Canvas")->get_gameObject(), 20, 20);
                // The recorder is the graphic whose tint requests the paused test checks.
                object->AddComponent<ButtonTintRecorder>();
                Ref<Button> button = object->AddComponent<Button>();
                button->get_onClick()->AddListener(TE::Events::TarvoAction<>::FromFunction(&CountClick));
                return button;
            }
        };

        TEST_F(ButtonTest, OnlyAPrimaryClickOnAnActiveInteractableButtonRaisesTheEvent)
        {
            // Each row after the first changes one thing from the row that succeeds, so a failure
            // points to a single condition.
            const struct
            {
                PointerButton pointerButton;
                bool enabled, interactable;
                int clicks;
            } cases[] = {
                { PointerButton::Left, true, true, 1 },
                { PointerButton::Right, true, true, 0 },
                { PointerButton::Middle, true, true, 0 },
                { PointerButton::Left, false, true, 0 },
                { PointerButton::Left, true, false, 0 },
            };
            for (const auto& c : cases)
            {
                // A new button for each row keeps the enabled and interactable settings of one
                // case out of the next.
                Ref<Button> button = MakeButton();
                button->set_interactable(c.interactable);
                button->set_enabled(c.enabled);
                s_Clicks = 0;
                Ref<PointerEventInfo> click = New<PointerEventInfo>(Ref<EventSystem>());
                click->button = c.pointerButton;
                button->OnPointerClick(click);
                EXPECT_EQ(c.clicks, s_Clicks) << int(c.pointerButton) << c.enabled << c.interactable;
                // The click above may have counted, so the submit starts from zero again. OnSubmit
                // ignores its argument, which lets a null event do, and the right and middle rows
                // now expect 1.
                s_Clicks = 0;
                button->OnSubmit(Ref<BaseEventInfo>());
                EXPECT_EQ(c.enabled && c.interactable ? 1 : 0, s_Clicks) << "a submit presses whatever the pointer button";
            }
        }

        TEST_F(ButtonTest, StoredCallsRunBeforeRuntimeListenersAndOneNamingAMissingMethodIsPassedOver)
        {
            Ref<Button> button = MakeButton();
            s_Page = MakeGameObject("Page");
            // The missing method goes in first, so that SetActive still running shows that one bad
            // entry doesn't stop the entries after it.
            for (const char* method : { "NoSuchMethod", "SetActive" })
            {
                Ref<TE::Events::SerializedListener> call = New<TE::Events::SerializedListener>();
                call->m_TargetObject = s_Page.Get();
                call->m_Method = GameTests::Text(method);
                // The stored argument is a bool set to false, so the second call amounts to
                // SetActive(false) on the page.
                call->m_ArgumentMode = TE::Events::ListenerArgumentMode::Bool;
                call->m_Argument->m_BoolArg = false;
                button->get_onClick()->m_SerializedListeners->m_Entries->Add(call);
            }
            // MakeButton has already added CountClick, so the event now holds two stored calls and
            // two run-time listeners. One press should still count one click.
            button->get_onClick()->AddListener(TE::Events::TarvoAction<>::FromFunction(&SeePage));
            s_PageShownAtRuntimeCall = true;
            button->Press();
            EXPECT_EQ(1, s_Clicks);
            EXPECT_FALSE(s_Page.Get()->get_activeSelf()) << "the stored call ran";
            EXPECT_FALSE(s_PageShownAtRuntimeCall) << "before the listener added at run time";
            EXPECT_EQ(0, CountLogged(TE::LogType::Error) + CountLogged(TE::LogType::Exception)) << "the missing method is passed over silently";
            // Lets go of the page, which the static would otherwise keep hold of after the test.
            s_Page = Ref<TE::GameObject>();
        }

        TEST_F(ButtonTest, ASubmitHoldsThePressedLookForTheFadeDurationOfRealTimeWhilePaused)
        {
            Ref<Button> button = MakeButton();
            // This is a local copy, so the changed duration reaches the button only through
            // set_colors.
            TransitionColors colours = button->get_colors();
            colours.set_fadeDuration(0.25f);
            button->set_colors(colours);
            // With scaled time standing still, only a wait that counts unscaled time can end.
            TE::Time::set_timeScale(0.0f);
            // Drops the tints asked for while the button was being set up, so the list starts with
            // the submit.
            s_ButtonTints.clear();
            button->OnSubmit(Ref<BaseEventInfo>());
            EXPECT_EQ(1, s_Clicks);
            const float pressed = colours.get_pressedColor().r;
            EXPECT_EQ(std::vector<float>{ pressed }, s_ButtonTints);
            RunFrames(1);
            EXPECT_EQ(std::vector<float>{ pressed }, s_ButtonTints) << "one frame of 0.125 s is short of the fade";
            // Two readings of 0.125 add up to exactly 0.25, which is no longer less than the fade
            // time, so the loop ends and the normal colour is asked for within these frames.
            RunFrames(2);
            EXPECT_EQ((std::vector<float>{ pressed, colours.get_normalColor().r }), s_ButtonTints) << "then back to the stored state";
            // Further frames show that the coroutine has finished and asks for no third tint.
            RunFrames(3);
            EXPECT_EQ(2u, s_ButtonTints.size()) << "once";
        }
    }
}
