// The colour and float tweens and their driver on the owner's coroutines:
// the values each frame, the end value, the modes, time scale, a second
// start, an inactive owner and a driver without one.
#include <string>
#include <vector>
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Core/TweenDriver.h"
#include "Scripts/UI/Core/Tweens.h"
#include "Scripts/UI/Events/EventTestSupport.h"

namespace UIEventTests
{
    namespace
    {
        // Filled by the plain callback functions below and shared by all tweens of a test, so
        // values from two drivers land in one list in the order they were produced.
        std::vector<float> s_Values;
        std::vector<TE::Color> s_Colors;

        // std::to_string keeps six decimals, so comparing text tolerates tiny float rounding in
        // blended channels and prints readable colours on failure.
        std::string ColorText(TE::Color c)
        {
            return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
        }

        void RecordValue(float value) { s_Values.push_back(value); }
        void RecordColor(TE::Color value) { s_Colors.push_back(value); }

        // The callback is attached here because a tween without one has no valid target and its
        // coroutine ends before producing a value.
        FloatTween Tween(float from, float to, float duration, bool ignoreTimeScale = false)
        {
            FloatTween tween;
            tween.set_startValue(from);
            tween.set_targetValue(to);
            tween.set_duration(duration);
            tween.set_ignoreTimeScale(ignoreTimeScale);
            tween.AddOnChangedCallback(TE::Events::TarvoAction<float>::FromFunction(&RecordValue));
            return tween;
        }

        class TweenTest : public UIEventTest
        {
        protected:
            void SetUp() override
            {
                UIEventTest::SetUp();
                s_Values.clear();
                s_Colors.clear();
                // The first two frames of a fresh clock are short: from the
                // third the frame time is the fixture's 0.125 s.
                RunFrames(3);
            }

            void TearDown() override
            {
                // The time scale is global. Restoring it here, where it runs even after a failed
                // expectation, keeps a zero scale from freezing later tests.
                TE::Time::set_timeScale(1.0f);
                UIEventTest::TearDown();
            }

            Ref<TweenDriver<FloatTween>> Driver()
            {
                Ref<TweenDriver<FloatTween>> driver = New<TweenDriver<FloatTween>>();
                // The recorder serves only as a component that can host coroutines; each call
                // makes a new owner.
                driver->Init(MakeComponent<ClickRecorder>("Owner"));
                return driver;
            }
        };

        TEST_F(TweenTest, EachFrameAdvancesByItsTimeAndTheEndValueComesLast)
        {
            Ref<TweenDriver<FloatTween>> driver = Driver();
            driver->StartTween(Tween(0, 10, 0.5f));
            // StartTween takes the first step itself: 0.125 / 0.5 of the way to 10 is 2.5. Three
            // frames add 5, 7.5 and 10, the fourth leaves the loop and sends the exact end value
            // again, and the last two add nothing.
            RunFrames(6);
            // Frames of 0.125 s: the first value is already a frame on.
            EXPECT_EQ((std::vector<float>{ 2.5f, 5, 7.5f, 10, 10 }), s_Values);

            s_Values.clear();
            // No frame is run after this start. A zero duration never enters the loop, which also
            // avoids dividing by it, and the end value is sent within StartTween.
            driver->StartTween(Tween(3, 4, 0));
            EXPECT_EQ((std::vector<float>{ 4 }), s_Values) << "no duration: the end value in the first step";
        }

        TEST_F(TweenTest, AtTimeScaleZeroAScaledTweenStandsAndAnUnscaledOneFinishes)
        {
            Ref<TweenDriver<FloatTween>> scaled = Driver();
            Ref<TweenDriver<FloatTween>> unscaled = Driver();
            TE::Time::set_timeScale(0.0f);
            // The first step reads the delta time inside StartTween, so one frame must pass under
            // the zero scale before the tween starts.
            RunFrames(1);
            scaled->StartTween(Tween(0, 1, 0.25f));
            RunFrames(4);
            // One value from the start and one from each of the four frames. Elapsed time never
            // grows, so the loop does not end by itself.
            EXPECT_EQ((std::vector<float>{ 0, 0, 0, 0, 0 }), s_Values);
            s_Values.clear();
            // A standing tween goes on reporting 0 each frame, which would mix with the unscaled
            // tween's values in the shared list.
            scaled->StopTween();
            unscaled->StartTween(Tween(0, 1, 0.25f, true));
            RunFrames(4);
            // 0.125 / 0.25 gives 0.5 at the start, the next frame gives 1, and the one after
            // repeats 1 as the end value.
            EXPECT_EQ((std::vector<float>{ 0.5f, 1, 1 }), s_Values);
        }

        TEST_F(TweenTest, ASecondStartStopsTheFirstBeforeItsEndValue)
        {
            Ref<TweenDriver<FloatTween>> driver = Driver();
            driver->StartTween(Tween(0, 10, 1));
            RunFrames(2);
            driver->StartTween(Tween(100, 200, 0.125f));
            RunFrames(10);
            // The first tween reports 1.25 at its start and two more values in two frames, and its
            // end value 10 never appears. The second covers its whole duration in one step, hence
            // 200 twice.
            EXPECT_EQ((std::vector<float>{ 1.25f, 2.5f, 3.75f, 200, 200 }), s_Values);
        }

        TEST_F(TweenTest, AnInactiveOwnerGetsTheEndValueAtOnceAndNoOwnerOnlyAWarning)
        {
            Ref<TweenDriver<FloatTween>> driver = Driver();
            // Deactivated after Init, so the driver has an owner but takes the branch that starts
            // no coroutine; the value is checked without running a frame.
            driver->m_CoroutineContainer->get_gameObject()->SetActive(false);
            driver->StartTween(Tween(0, 10, 1));
            EXPECT_EQ((std::vector<float>{ 10 }), s_Values);
            EXPECT_TRUE(driver->m_Tween.IsNull());

            s_Values.clear();
            Ref<TweenDriver<FloatTween>> ownerless = New<TweenDriver<FloatTween>>();
            LogCapture log;
            // With a duration of zero an owned driver would report 10 immediately, so an empty
            // list shows that the missing owner stopped it before any step.
            ownerless->StartTween(Tween(0, 10, 0));
            EXPECT_TRUE(log.ExpectMessage(UITexts::kTweenWithoutOwner, kLogTypeWarning));
            EXPECT_TRUE(s_Values.empty());

            // Without a callback a tween does nothing.
            FloatTween silent;
            silent.set_duration(0.25f);
            Driver()->StartTween(silent);
            RunFrames(3);
            EXPECT_TRUE(s_Values.empty());
        }

        TEST_F(TweenTest, ColourModesKeepTheStartAlphaOrTheStartColour)
        {
            struct Case
            {
                ColorTweenMode mode;
                // The colour expected halfway from (1, 0, 0, 0.2) to (0, 1, 0, 1). Alpha moves to
                // 0.2 + 0.8 / 2 = 0.6 unless the mode is RGB, and the colour channels stay at the
                // start in Alpha mode.
                TE::Color half;
            };
            const Case cases[] = {
                { ColorTweenMode::All, TE::Color(0.5f, 0.5f, 0, 0.6f) },
                { ColorTweenMode::RGB, TE::Color(0.5f, 0.5f, 0, 0.2f) },
                { ColorTweenMode::Alpha, TE::Color(1, 0, 0, 0.6f) },
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(int32_t(c.mode));
                ColorTween tween;
                tween.set_startColor(TE::Color(1, 0, 0, 0.2f));
                tween.set_targetColor(TE::Color(0, 1, 0, 1));
                tween.set_tweenMode(c.mode);
                tween.TweenValue(0.5f);
                EXPECT_FALSE(tween.ValidTarget());
                EXPECT_TRUE(s_Colors.empty()) << "no callback, no value";
                tween.AddOnChangedCallback(TE::Events::TarvoAction<TE::Color>::FromFunction(&RecordColor));
                tween.TweenValue(0.5f);
                // Beyond the end of the range on purpose: 2.0 must give the same colour as 1.0 and
                // not overshoot the target.
                tween.TweenValue(2.0f);
                ASSERT_EQ(2u, s_Colors.size());
                EXPECT_EQ(ColorText(c.half), ColorText(s_Colors[0]));
                // RGB mode ends with the start's alpha of 0.2, and Alpha mode ends with the
                // start's red at full alpha.
                const TE::Color end = c.mode == ColorTweenMode::All ? TE::Color(0, 1, 0, 1)
                                                                    : (c.mode == ColorTweenMode::RGB ? TE::Color(0, 1, 0, 0.2f) : TE::Color(1, 0, 0, 1));
                EXPECT_EQ(ColorText(end), ColorText(s_Colors[1])) << "clamped to the target";
                // The next case begins by expecting an empty list.
                s_Colors.clear();
            }
        }
    }
}
