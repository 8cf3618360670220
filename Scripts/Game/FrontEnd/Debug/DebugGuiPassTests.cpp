// The developer read-outs in real GUI passes: the overlay's summary leaving
// the skin's label and button styles as they were after every frame, the
// texts of its Times page, its tabs and restart button pressed, the tap on
// the live graph; the frame-time label's place and size.
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleState.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/FrontEnd/Debug/BenchmarkComponents.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"
#include "Scripts/Game/FrontEnd/GUIPassTestSupport.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/ScriptText.h"

namespace
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;
    using GameTests::GUIPass;
    using Page = StatsOverlay::Page;

    // What a style shows: the summary restyles the alignment and font size
    // of the skin's label and clears the button's background.
    struct StyleLook
    {
        TE::TextAnchor alignment;
        int32_t fontSize;
        // Compared by identity and not owned: the texture must stay alive as long as looks are
        // compared.
        ScriptObject* background;

        // Compares member by member, which EXPECT_EQ needs.
        bool operator==(const StyleLook&) const = default;
    };

    StyleLook LookOf(const Ref<TE::GUIStyle>& style)
    {
        return { style->get_alignment(), style->get_fontSize(), style->get_normal()->get_background().GetObject() };
    }

    // GoogleTest finds this by its name and argument type, and a failed comparison then prints the
    // fields and not raw bytes.
    void PrintTo(const StyleLook& look, std::ostream* out)
    {
        *out << "alignment " << int32_t(look.alignment) << ", font size " << look.fontSize << ", background " << look.background;
    }

    // The values are copied when the label is drawn, because the overlay may restyle the same
    // style object later in the frame.
    struct DrawnLabel
    {
        std::string text;
        Rectf rect;
        int32_t fontSize;
    };

    // Shared through a function because RecordLabel stands in for an engine call and has no
    // parameter through which a list could reach it.
    std::vector<DrawnLabel>& DrawnLabels()
    {
        static std::vector<DrawnLabel> s_Labels;
        return s_Labels;
    }

    // Labels draw only in a repaint; the layout pass before it calls too.
    void RecordLabel(Rectf* rect, ScriptObject* content, intptr_t style)
    {
        if (GetCurrentGUIState().currentEvent->type == kEventRepaint)
            DrawnLabels().push_back({ ScriptText(Ref<TE::GUIContent>::FromObject(content)->get_text()), *rect, reinterpret_cast<::GUIStyle*>(style)->fontSize });
    }

    // The labels one repaint draws.
    std::vector<DrawnLabel> RepaintedLabels()
    {
        // While this lives, label calls go to RecordLabel and not to the engine's drawing.
        ScopedInternalCallDouble<void(Rectf*, ScriptObject*, intptr_t)> labels{ "TarvoEngine.GUI::INTERNAL_CALL_DoLabel", &RecordLabel };
        // The list outlasts each test, so labels of an earlier repaint have to go first.
        DrawnLabels().clear();
        GUIPass::Send(kEventRepaint, 0.0f, 0.0f);
        return DrawnLabels();
    }

    class DebugGuiPassTest : public GameTests::GameFrameTest
    {
    protected:
        // A summary frame sets the time scale to 0, which would otherwise hold the game in the
        // tests that follow.
        void TearDown() override { TE::Time::set_timeScale(1.0f); }

        // An overlay on a summary page after four recorded frames of 10, 10,
        // 10 and 50 ms, with band totals 1, 1 and 2.
        Ref<StatsOverlay> MakeSummary(Page page)
        {
            LogCapture noCamera;
            Ref<StatsOverlay> overlay = MakeComponent<StatsOverlay>("Stats");
            // Its start, which clears the statistics, comes before its first GUI.
            Frame();
            // The mean frame is 0.08 / 4 = 20 ms, well away from both the lowest and the highest,
            // so a mixed-up figure on the page shows.
            overlay->frameCount = 4;
            overlay->totalFrameTime = 0.08f;
            overlay->minFrameTime = 0.01f;
            overlay->maxFrameTime = 0.05f;
            overlay->bandTotals[0] = overlay->bandTotals[1] = 1.0f;
            overlay->bandTotals[2] = 2.0f;
            overlay->page = page;
            return overlay;
        }

        // A point inside none of the summary's buttons.
        static void Frame() { GUIPass::Click(0.5f * GUIPass::kWidth, 0.5f * GUIPass::kHeight); }

        GUIPass m_Gui;
        ScopedInputManager m_Input;
        TestInputSource m_Source;
    };

    // Gives the skin's two styles marked values, runs the summary over them and compares what the
    // skin shows after each frame with what it showed before.
    TEST_F(DebugGuiPassTest, EverySummaryFrameLeavesTheSkinsLabelAndButtonStylesAsTheyWere)
    {
        Ref<TE::GUISkin> skin = GUIPass::Skin();
        Ref<TE::GUIStyle> label = skin->get_label(), button = skin->get_button();
        // Label and button get different alignments, sizes and backgrounds, so restoring one from
        // the other would fail as well.
        label->set_alignment(TE::TextAnchor::MiddleRight);
        label->set_fontSize(11);
        Ref<TE::Texture2D> labelBackground = New<TE::Texture2D>(2, 2), buttonBackground = New<TE::Texture2D>(2, 2);
        label->get_normal()->set_background(labelBackground);
        button->set_alignment(TE::TextAnchor::LowerCenter);
        button->set_fontSize(13);
        button->get_normal()->set_background(buttonBackground);
        // Taken before the overlay exists, so nothing it does can have entered the expected looks.
        const StyleLook labelLook = LookOf(label), buttonLook = LookOf(button);

        Ref<StatsOverlay> overlay = MakeSummary(Page::Times);
        // Each page runs twice in a row: the first frame of all prepares the styles and the later
        // ones reuse them, and the skin must be restored in both situations.
        for (Page page : { Page::Times, Page::Times, Page::Objects, Page::Objects })
        {
            SCOPED_TRACE(page == Page::Times ? "Times" : "Objects");
            overlay->page = page;
            Frame();
            // Without this the comparisons below would also hold if the summary had drawn nothing.
            ASSERT_TRUE(overlay->stylesReady) << "the summary ran in the pass";
            EXPECT_EQ(labelLook, LookOf(skin->get_label()));
            EXPECT_EQ(buttonLook, LookOf(skin->get_button()));
            EXPECT_EQ(skin->get_label().GetObject(), skin->FindStyle(GameTests::Text("label")).GetObject()) << "the skin's look-up serves the slot";
            EXPECT_EQ(skin->get_button().GetObject(), skin->FindStyle(GameTests::Text("button")).GetObject());
        }
        // The summary restyled the skin's own label object for itself.
        EXPECT_EQ(label.GetObject(), overlay->skinLabelStyle.GetObject());
        // The old label object keeps the summary's size, 240 * 0.08 = 19.2 cut to 19, while the
        // skin's label above still shows 11. So the skin's slot now holds another object that
        // carries the original look.
        EXPECT_EQ(int32_t(GUIPass::kHeight * 0.08f), label->get_fontSize());
        // 240 * 0.05 gives 12.
        EXPECT_EQ(int32_t(GUIPass::kHeight * 0.05f), overlay->headingStyle->get_fontSize());
        EXPECT_EQ(nullptr, overlay->invisibleButtonStyle->get_normal()->get_background().GetObject());
        // Destroyed only now, since the looks compare the textures by their pointers.
        TE::Object::DestroyImmediate(labelBackground);
        TE::Object::DestroyImmediate(buttonBackground);
    }

    // Reads the page's texts from one repaint, then presses the tabs and the restart button and
    // follows the page, the time scale and the statistics.
    TEST_F(DebugGuiPassTest, TheTimesPageShowsTheRatesAndTheTabsAndRestartSwitchPages)
    {
        Ref<StatsOverlay> overlay = MakeSummary(Page::Times);
        std::vector<std::string> shown;
        for (const DrawnLabel& label : RepaintedLabels())
            shown.push_back(label.text);
        // The frames total 80 ms. The lowest rate comes from the longest frame, 1 / 0.05 = 20, the
        // highest from the shortest, 1 / 0.01 = 100, and the average is 4 / 0.08 = 50. The mean of
        // the four rates would be (100 + 100 + 100 + 20) / 4 = 80.
        for (const char* text : { "80 ms", "Lowest: 20 fps", "Highest: 100 fps", "Average: 50 fps", "Times", "Objects", "Restart" })
            EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), text)) << text << " (the average is one over the mean frame, not the mean rate 80)";

        const float w = GUIPass::kWidth, h = GUIPass::kHeight;
        // Set back to 1 so that the 0 expected below can come only from the next frame.
        TE::Time::set_timeScale(1.0f);
        Frame();
        EXPECT_EQ(0.0f, TE::Time::get_timeScale()) << "every summary frame holds the game";
        // The clicks are fractions of the window: the Objects tab lies at the upper right, Times
        // at the upper left and Restart at the bottom centre.
        GUIPass::Click(0.7f * w, 0.1f * h);
        EXPECT_EQ(Page::Objects, overlay->page);
        GUIPass::Click(0.3f * w, 0.1f * h);
        EXPECT_EQ(Page::Times, overlay->page);
        GUIPass::Click(0.5f * w, 0.9f * h);
        EXPECT_EQ(Page::Live, overlay->page);
        // Leaving the summary has to let the game run again, as its frames had set the scale to 0.
        EXPECT_EQ(1.0f, TE::Time::get_timeScale());
        EXPECT_EQ(0, overlay->frameCount) << "restart clears the statistics";
        EXPECT_EQ(0.0f, overlay->maxFrameTime);
    }

    // The graph's block at the top left, (0, 0, 240, 214) in GUI points;
    // touches and the mouse give screen points, from the bottom.
    TEST_F(DebugGuiPassTest, OnlyATapOnTheGraphOpensTheSummaryOnceAFrameWasTheSlowest)
    {
        Ref<StatsOverlay> overlay = MakeSummary(Page::Live);
        // Measured from the bottom, kHeight - 100 is 100 points below the top and so inside the
        // block's 214; x = 100 is inside its 240 and 300 lies beside it.
        const float inside = GUIPass::kHeight - 100.0f, x = 100.0f, outside = 300.0f;
        const struct
        {
            const char* what;
            // One touch has to both end and lie on the graph, whatever its place in the list; an
            // ended touch beside it and a new one on it do not add up to a tap.
            std::vector<TouchRecord> touches;
            // Counts only while there are no touches: the rows with a moving or a beginning touch
            // stay closed although the mouse is pressed on the graph.
            bool mouseDown;
            float mouseX;
            // At 0 no slowest frame is known yet, and even a proper tap leaves the live page open.
            float slowest;
            bool opens;
        } cases[] = {
            { "the mouse pressed on the graph", {}, true, x, 0.05f, true },
            { "the mouse pressed beside it", {}, true, outside, 0.05f, false },
            { "the mouse over it, not pressed", {}, false, x, 0.05f, false },
            { "a touch ended on it", { ::Touch(x, inside, kTouchEnded) }, false, x, 0.05f, true },
            { "a touch moving on it, the mouse pressed there", { ::Touch(x, inside, kTouchMoved) }, true, x, 0.05f, false },
            { "a touch ended beside it, one beginning on it", { ::Touch(outside, inside, kTouchEnded), ::Touch(x, inside, kTouchBegan) }, true, x, 0.05f,
                false },
            { "the second touch ended on it", { ::Touch(outside, inside, kTouchMoved), ::Touch(x, inside, kTouchEnded) }, false, x, 0.05f, true },
            { "a touch ended on it, no frame the slowest yet", { ::Touch(x, inside, kTouchEnded) }, true, x, 0.0f, false },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // A case that opens the summary leaves the page on Times, so each one starts from the
            // live page again.
            overlay->page = Page::Live;
            overlay->maxFrameTime = c.slowest;
            m_Source.touches = c.touches;
            m_Input->SetMousePosition(Vector2f(c.mouseX, inside));
            m_Input->SetKeyState(kFirstMouseButtonKey, c.mouseDown);
            Frame();
            EXPECT_EQ(c.opens ? Page::Times : Page::Live, overlay->page);
            // Releasing the button and ending the input frame keeps this case's press from being
            // seen by the next.
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
            m_Input->EndFrame();
        }
    }

    // Before anything is averaged in the smoothed frame time is 0 and its
    // rate the float's infinity.
    TEST_F(DebugGuiPassTest, TheFrameTimeLabelIsOneLineOfSixtyFourPointsAtTheTopLeft)
    {
        MakeComponent<FrameTimeLabel>("FrameTime");
        const std::vector<DrawnLabel> drawn = RepaintedLabels();
        // An assertion that stops the test, since the checks below index the first label.
        ASSERT_EQ(1u, drawn.size());
        EXPECT_EQ("0.0 ms Infinity fps", drawn[0].text);
        // The height is 480 / 100 = 4 in whole numbers, where a float division would give 4.8.
        EXPECT_EQ((std::vector<float>{ 18.0f, 8.0f, GUIPass::kWidth, 4.0f }), (std::vector<float>{ drawn[0].rect.x, drawn[0].rect.y, drawn[0].rect.width, drawn[0].rect.height }))
            << "(2 x 240) / 100 in whole numbers";
        EXPECT_EQ(64, drawn[0].fontSize);
    }
}
