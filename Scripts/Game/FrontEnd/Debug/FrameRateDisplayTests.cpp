// The frame-rate displays: their colour bands at the edges, the window's
// digits clamped, the same rate read at a slowed time scale, and the label
// that has no text to write into.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/TextRendering/GUIText/GUIText.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/Debug/FrameRateDisplays.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;

    // Exact comparison is enough, as the colours are predefined ones passed on without arithmetic.
    bool SameColour(TE::Color a, TE::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

    // The script API only writes a GUIText.
    const core::string& NativeText(const Ref<TE::GUIText>& text)
    {
        // Goes from the script wrapper to the engine's own object, so the component must still be
        // alive.
        return static_cast<TextRendering::GUIText*>(Scripting::GetWrapperNativePtr(ToScriptingObject(text.GetObject())))->GetText();
    }

    // At exactly 10 the label has already left its lowest band while the window is still in its
    // own; at exactly 30 both are green.
    TEST(FrameRateDisplays, TheColourBandsMeetAtTheirEdgesAndTheDigitsAreClamped)
    {
        const struct
        {
            float rate;
            // The two displays order their colours differently: from slow to fast the label goes
            // red, yellow, green and the window yellow, red, green.
            TE::Color label, window;
        } bands[] = {
            { 9.9f, TE::Color::get_red(), TE::Color::get_yellow() },
            { 10.0f, TE::Color::get_yellow(), TE::Color::get_yellow() },
            { 10.5f, TE::Color::get_yellow(), TE::Color::get_red() },
            { 29.9f, TE::Color::get_yellow(), TE::Color::get_red() },
            { 30.0f, TE::Color::get_green(), TE::Color::get_green() },
        };
        for (const auto& band : bands)
        {
            SCOPED_TRACE(band.rate);
            EXPECT_TRUE(SameColour(band.label, FrameRateLabel::RateColour(band.rate)));
            EXPECT_TRUE(SameColour(band.window, HUDFPS2::RateTint(band.rate)));
        }
        const struct
        {
            // 20 is cut to 10 decimals and -3 raised to 0. The float nearest 59.1 is about
            // 59.0999985, so the row of zeros shows that it is rounded to a float's precision
            // before the decimals are filled up.
            int32_t decimals;
            const char* shown;
        } digits[] = { { 20, "59.1000000000" }, { 10, "59.1000000000" }, { 1, "59.1" }, { 0, "59" }, { -3, "59" } };
        for (const auto& d : digits)
            EXPECT_EQ(d.shown, ScriptText(HUDFPS2::FormatRate(59.1f, d.decimals))) << d.decimals;
    }

    class FrameRateDisplayTest : public GameTests::GameFrameTest
    {
    protected:
        // The scale is shared by the whole engine and would carry over into later tests.
        void TearDown() override { TE::Time::set_timeScale(1.0f); }
    };

    // Frames of 1/8 s: eight a second whatever the time scale, which the
    // frame time the engine reports is scaled by.
    TEST_F(FrameRateDisplayTest, BothDisplaysReadTheSameRateAtAnyTimeScale)
    {
        // At scale 0.5 the reported frame time is 1/16 s, and 0.5 / (1/16) is again 8; dividing 1
        // by it would give 16.
        Ref<HUDFPS2> hud = MakeComponent<HUDFPS2>("Rate");
        Ref<TE::GameObject> labelled = MakeGameObject("Label");
        Ref<TE::GUIText> text = labelled->AddComponent<TE::GUIText>();
        labelled->AddComponent<FrameRateLabel>();
        for (float scale : { 1.0f, 0.5f, 2.0f })
        {
            SCOPED_TRACE(scale);
            TE::Time::set_timeScale(scale);
            // Twelve frames are 1.5 s of real time, but only 0.75 s of game time at scale 0.5.
            RunFrames(12);
            EXPECT_EQ("8.0", ScriptText(hud->rateText));
            // 8 is below 10, which is yellow for the window; the label's colour for it would be
            // red.
            EXPECT_TRUE(SameColour(TE::Color::get_yellow(), hud->tint));
            EXPECT_EQ("8.00 FPS", std::string(NativeText(text).c_str()));
        }
    }

    TEST_F(FrameRateDisplayTest, ALabelWithoutItsTextLogsOnceAndSwitchesItselfOff)
    {
        // Set up before the label exists, so the message from its start is caught.
        LogCapture log;
        Ref<FrameRateLabel> label = MakeComponent<FrameRateLabel>("Rate");
        // More than one frame, so a message repeated in each would raise the count checked at the
        // end.
        RunFrames(3);
        EXPECT_FALSE(label->get_enabled());
        EXPECT_EQ(0, label->frames) << "it measures nothing once off";
        EXPECT_TRUE(log.ExpectMessage(GameTexts::kFrameRateNoTextLog, kLogTypeLog));
        EXPECT_EQ(1u, log.GetMessages().size());
    }
}
