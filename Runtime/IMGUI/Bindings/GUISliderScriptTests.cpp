// The script slider over the real hot control, GUI.changed and state cache:
// where a trough click puts the value, the drag that follows, the thumb's
// grab box, inverted ranges, the trough repeat on a manual clock, clamped
// drawing; and the texture drawing the GUI hands the graphics call.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Serialization/ValueTypes/DrawTextureArguments.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Tests/Support/LogSink.h"

namespace GUISliderTests
{
    using namespace TarvoEngine;
    using Style = TarvoEngine::GUIStyle;

    // The manual clock in seconds, read by the slider through the doubled realtimeSinceStartup. It
    // moves only when a test sets it.
    float s_Now = 0;
    float NowDouble() { return s_Now; }
    bool PageScrollbarsDouble() { return true; }
    // Rectangles in drawing order: a full repaint adds the track at 0 and the thumb at 1. They are
    // copied, as the pointer is only good for the call.
    std::vector<Rectf> s_Draws;
    void DrawDouble(intptr_t, Rectf* rect, ScriptObject*, int32_t, bool) { s_Draws.push_back(*rect); }
    std::vector<InternalDrawTextureArguments> s_Textures;
    void DrawTextureDouble(InternalDrawTextureArguments* arguments) { s_Textures.push_back(*arguments); }
    std::vector<int32_t> s_Hints;
    // Gives 9, which differs from kSliderID, so a test can tell an id that was asked for from one
    // passed in.
    int32_t ControlIDWithRectDouble(int32_t hint, int32_t, Rectf*)
    {
        s_Hints.push_back(hint);
        return 9;
    }

    constexpr int32_t kSliderID = 42;

    // Built by the base fixture after the module is initialized and destroyed before its cleanup,
    // so each double lives only while the internal calls exist.
    struct SliderDoubles
    {
        ScopedInternalCallDouble<float()> now{ "TarvoEngine.Time::get_realtimeSinceStartup()", &NowDouble };
        ScopedInternalCallDouble<bool()> pages{ "TarvoEngine.GUI::get_usePageScrollbars", &PageScrollbarsDouble };
        ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, bool)> draw{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &DrawDouble };
        ScopedInternalCallDouble<void(InternalDrawTextureArguments*)> texture{ "TarvoEngine.Graphics::Internal_DrawTexture", &DrawTextureDouble };
        ScopedInternalCallDouble<int32_t(int32_t, int32_t, Rectf*)> id{ "TarvoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
            &ControlIDWithRectDouble };
    };

    class GUISliderScript : public InsideGUIPassTest<SliderDoubles>
    {
    protected:
        void SetUp() override
        {
            // Must come first: the styles made below need the initialized module.
            InsideGUIPassTest::SetUp();
            s_Now = 100;
            s_Draws.clear();
            s_Textures.clear();
            s_Hints.clear();
            m_Track = New<Style>();
            m_Thumb = New<Style>();
            // On the 110-pixel track this leaves 100 pixels of travel for the thumb.
            m_Thumb->set_fixedWidth(10);
        }
        void TearDown() override
        {
            // The hot control and the static style references would outlive the test, so both are
            // cleared while the module is still up.
            GUIUtility::set_hotControl(0);
            m_Track = nullptr;
            m_Thumb = nullptr;
            InsideGUIPassTest::TearDown();
        }

        // Hides the base version to give y a default of 5, halfway down the 10-pixel track.
        static void At(EventType type, float x, float y = 5) { InsideGUIPassTest::At(type, x, y); }
        // Sends one event through the slider and returns the new value. The slider is handed its
        // value on every call, so a test that follows a gesture must pass the last result back in.
        // The event is set first because the slider reads the current one.
        float Slide(EventType type, float x, float value, float size = 0, float start = 0, float end = 10)
        {
            At(type, x);
            return GUI::Slider(Rect(0, 0, 110, 10), value, size, start, end, m_Track, m_Thumb, true, kSliderID);
        }

        // Script references live in statics, which the collector sees.
        static inline StaticRef<Style> m_Track, m_Thumb;
    };

    // 0 to 10 over 110 pixels with a 10-wide thumb: 10 pixels per value.
    TEST_F(GUISliderScript, ATroughClickPutsTheThumbsCentreAtThePointerAndTheDragGoesOnFromThere)
    {
        // The thumb is 10 wide, so its centre is at 55 when its left edge is at 50: 50 / 10 pixels
        // per value = 5.
        EXPECT_FLOAT_EQ(5, Slide(EventType::MouseDown, 55, 0));
        EXPECT_EQ(kSliderID, GUIUtility::get_hotControl());
        EXPECT_TRUE(GUI::get_changed());
        EXPECT_EQ(EventType::Used, Event::get_current()->get_type());
        // The pointer has moved 20 pixels since the press, which adds 2 to the 5 set there.
        EXPECT_FLOAT_EQ(7, Slide(EventType::MouseDrag, 75, 5));
        // Far beyond the end of the track, the dragged value stops at the range's end.
        EXPECT_FLOAT_EQ(10, Slide(EventType::MouseDrag, 500, 7));
        EXPECT_FLOAT_EQ(10, Slide(EventType::MouseUp, 500, 10));
        EXPECT_EQ(0, GUIUtility::get_hotControl());
        // Not hot any more: a drag changes nothing and is not used.
        EXPECT_FLOAT_EQ(10, Slide(EventType::MouseDrag, 20, 10));
        EXPECT_EQ(EventType::MouseDrag, Event::get_current()->get_type());
    }

    TEST_F(GUISliderScript, ANarrowThumbIsGrabbedWithinTwelvePointsAndAnInvertedRangeAndItsPagesFallToTheRight)
    {
        m_Thumb->set_fixedWidth(4);
        // The thumb spans 0..4; its grab box -4..8.
        EXPECT_FLOAT_EQ(0, Slide(EventType::MouseDown, 7, 0));
        // Taken as a trough click, the press would have moved the value to (7 - 2) / 10.6, about
        // 0.47, as a 4-wide thumb leaves 106 pixels for 10 values. Grabbing the thumb takes the
        // control but changes nothing.
        EXPECT_FALSE(GUI::get_changed());
        EXPECT_EQ(kSliderID, GUIUtility::get_hotControl());
        // Lets go by hand, since no release was sent; the next press then starts a new gesture.
        GUIUtility::set_hotControl(0);
        m_Thumb->set_fixedWidth(10);
        // From 10 at the left to 0 at the right: (85 - 5) / -10 + 10.
        EXPECT_FLOAT_EQ(2, Slide(EventType::MouseDown, 85, 10, 0, 10, 0));
        At(EventType::Repaint, 200);
        GUI::Slider(Rect(0, 0, 110, 10), 2, 0, 10, 0, m_Track, m_Thumb, true, kSliderID);
        // Presses draw nothing, so both rectangles come from the one repaint: track, then thumb.
        ASSERT_EQ(2u, s_Draws.size());
        // Value 2 is 8 steps from the start value 10, at 10 pixels each.
        EXPECT_FLOAT_EQ(80, s_Draws[1].x);
        // A page to the right of a thumb of size 2 goes down: 8 - 0.9 x 2.
        GUIUtility::set_hotControl(0);
        EXPECT_FLOAT_EQ(6.2f, Slide(EventType::MouseDown, 100, 8, 2, 10, 0));
    }

    // A thumb of size 2 on a held trough: one page (0.9 x size) at once, the
    // next 250 ms later, then one every 30 ms, on repaints only.
    TEST_F(GUISliderScript, AHeldTroughStepsAtOnceAfterAQuarterSecondThenEveryThirtyMilliseconds)
    {
        // The press at time 100 pages at once, 0 + 0.9 x 2, and starts the wait for the first
        // repeat.
        float value = Slide(EventType::MouseDown, 100, 0, 2);
        EXPECT_FLOAT_EQ(1.8f, value);
        struct Step
        {
            float at;
            EventType type;
            float expected;
        } const steps[] = {
            { 100.1f, EventType::Repaint, 1.8f },
            { 100.26f, EventType::MouseMove, 1.8f },
            { 100.26f, EventType::Repaint, 3.6f },
            { 100.28f, EventType::Repaint, 3.6f },
            { 100.3f, EventType::Repaint, 5.4f },
        };
        // At 100.1 the quarter second is not over. At 100.26 it is, but the mouse move must not
        // step; the repaint does, to 3.6. At 100.28 only 20 ms have passed since that step, at
        // 100.3 40 ms, so the last repaint reaches 5.4.
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.at);
            // The clock must be set before the slider runs, because the slider compares it with
            // the time of its next step.
            s_Now = step.at;
            value = Slide(step.type, 100, value, 2);
            EXPECT_FLOAT_EQ(step.expected, value);
        }
        // Size 0 is a plain slider: the value jumps to the pointer.
        GUIUtility::set_hotControl(0);
        // (100 - 5) / 10, with no paging although the trough was pressed.
        EXPECT_FLOAT_EQ(9.5f, Slide(EventType::MouseDown, 100, 0, 0));
    }

    TEST_F(GUISliderScript, AnOutOfRangeValueIsKeptButDrawnClampedAndAnEmptyRangeDrawsTheTrackOnly)
    {
        EXPECT_FLOAT_EQ(20, Slide(EventType::MouseMove, 50, 20));
        EXPECT_FLOAT_EQ(20, Slide(EventType::Repaint, 50, 20));
        // The mouse move before the repaint draws nothing.
        ASSERT_EQ(2u, s_Draws.size());
        // The thumb sits where value 10 would put it; unclamped, 20 would place it at 200, off the
        // track.
        EXPECT_FLOAT_EQ(100, s_Draws[1].x);
        s_Draws.clear();
        // Start and end are both 4, so no position can stand for a value: the 3 comes back
        // untouched, and the press below does not take the hot control either.
        EXPECT_FLOAT_EQ(3, Slide(EventType::Repaint, 50, 3, 0, 4, 4));
        EXPECT_EQ(1u, s_Draws.size());
        EXPECT_FLOAT_EQ(3, Slide(EventType::MouseDown, 50, 3, 0, 4, 4));
        EXPECT_EQ(0, GUIUtility::get_hotControl());
        // No thumb style: nothing drawn, nothing taken.
        At(EventType::MouseDown, 50);
        EXPECT_FLOAT_EQ(3, GUI::Slider(Rect(0, 0, 110, 10), 3, 0, 0, 10, m_Track, Ref<Style>(), true, kSliderID));
        // The event is not used up, so another control can still take the press.
        EXPECT_EQ(EventType::MouseDown, Event::get_current()->get_type());
    }

    TEST_F(GUISliderScript, OnlyAnIdlessSliderAsksForAnIdAndTheHorizontalFormIsAPlainSlider)
    {
        At(EventType::MouseMove, 0);
        GUI::Slider(Rect(0, 0, 110, 10), 0, 0, 0, 10, m_Track, m_Thumb, true, kSliderID);
        // A slider given an id must not ask for another one.
        EXPECT_TRUE(s_Hints.empty());
        // The id it gets (9) is the one that takes the press.
        EXPECT_FLOAT_EQ(5, (At(EventType::MouseDown, 55), GUI::HorizontalSlider(Rect(0, 0, 110, 10), 0, 0, 10, m_Track, m_Thumb)));
        // Exactly one request, made with the slider's own hint.
        EXPECT_EQ((std::vector<int32_t>{ GUI::SliderHint() }), s_Hints);
        EXPECT_EQ(9, GUIUtility::get_hotControl());
    }

    TEST_F(GUISliderScript, ATextureIsDrawnOnARepaintOnlyFittedToItsOwnAspect)
    {
        // Twice as wide as high, so fitting it to the square rectangles below forces either
        // margins or cropping.
        const Ref<Texture2D> texture = New<Texture2D>(200, 100);
        At(EventType::MouseDown, 0);
        {
            // The event type is checked before the texture, so on a press even a null texture
            // passes silently.
            LogCapture log;
            GUI::DrawTexture(Rect(10, 20, 100, 100), Ref<Texture>());
            GUI::DrawTexture(Rect(10, 20, 100, 100), texture, TextureScaleMode::Fit);
            EXPECT_TRUE(log.GetMessages().empty()) << "not even the missing texture's warning";
        }
        EXPECT_TRUE(s_Textures.empty());
        At(EventType::Repaint, 0);
        {
            LogCapture log;
            GUI::DrawTexture(Rect(10, 20, 100, 100), Ref<Texture>());
            log.ExpectMessage("GUI.DrawTexture was given no texture; nothing is drawn.", kLogTypeWarning);
        }
        EXPECT_TRUE(s_Textures.empty());
        GUI::set_color(Color(1, 0.5f, 0, 1));
        GUI::DrawTexture(Rect(10, 20, 100, 100), texture, TextureScaleMode::Fit);
        GUI::DrawTexture(Rect(10, 20, 100, 100), texture, TextureScaleMode::Crop, false);
        ASSERT_EQ(2u, s_Textures.size());
        const InternalDrawTextureArguments& fit = s_Textures[0];
        // The full width of 100 needs a height of 100 / 2 = 50, centred: 20 + (100 - 50) / 2 = 45.
        EXPECT_EQ(Rectf(10, 45, 100, 50), fit.screenRect);
        EXPECT_EQ(Rectf(0, 0, 1, 1), fit.sourceRect);
        // The GUI colour goes along as bytes; 0.5 x 255 = 127.5 is cut to 127, not rounded up.
        EXPECT_EQ(ColorRGBA32(255, 127, 0, 255), fit.color);
        EXPECT_EQ(-1, fit.pass);
        EXPECT_EQ(texture.GetObject(), fit.texture);
        // Blending is on unless the caller passes false, as the second draw does to get the blit
        // material. The getter is called anew here, so the comparison also needs the same wrapper
        // for the same material each time.
        EXPECT_EQ(GUI::get_blendMaterial().GetObject(), fit.material);
        EXPECT_EQ(Rectf(10, 20, 100, 100), s_Textures[1].screenRect);
        // The square shows 100 / 200 = half of the texture's width at full height, with a quarter
        // cut off on each side.
        EXPECT_EQ(Rectf(0.25f, 0, 0.5f, 1), s_Textures[1].sourceRect);
        EXPECT_EQ(GUI::get_blitMaterial().GetObject(), s_Textures[1].material);
    }
}
