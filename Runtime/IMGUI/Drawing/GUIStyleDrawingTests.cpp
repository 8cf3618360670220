/*
 * Checks the decisions behind style drawing without reading a pixel: which state is chosen, where
 * image and text go, how rects round and what a new style record contains. The first fixture
 * creates the GUI states and one texture whose instance ID serves as every background. The second
 * builds on it and drives a button and a toggle through sequences of events, each in an ID pass of
 * its own. Between those events the press survives only in the shared hot control, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUINativeControls.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"

namespace GUIStyleDrawingTests
{
    class GUIStyleDrawing : public testing::Test
    {
    protected:
        void SetUp() override
        {
            CreateGUIStates();
            // Only the instance ID of this texture is used, so it gets no size and no pixels.
            m_Texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
            m_Texture->Reset();
        }
        void TearDown() override
        {
            DestroySingleObject(m_Texture);
            DestroyGUIStates();
        }

        DisplayGUIState& State() { return GetGUIState(0); }

        // Backgrounds on the states named by the bits of mask.
        GUIStyle StyleWithBackgrounds(uint32_t mask) const
        {
            GUIStyle style;
            for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
            {
                // Bit i belongs to states[i]; a state whose bit is clear gets ID 0, meaning no
                // background.
                style.states[i].background = (mask & (1u << i)) != 0 ? m_Texture->GetInstanceID() : 0;
                style.states[i].textColor = ColorRGBAf(float(i) / 8.0f, 0.0f, 0.0f, 1.0f);
            }
            return style;
        }

        Texture2D* m_Texture = nullptr;
    };

    TEST_F(GUIStyleDrawing, TheChosenStateNeedsABackgroundAndFollowsHoverFocusAndActive)
    {
        // One bit per state, so that a case can spell out its backgrounds as a sum such as N | H.
        const uint32_t N = 1u << kGUIStyleNormal, H = 1u << kGUIStyleHover, A = 1u << kGUIStyleActive, F = 1u << kGUIStyleFocused;
        const uint32_t ON = 1u << kGUIStyleOnNormal, OH = 1u << kGUIStyleOnHover, OA = 1u << kGUIStyleOnActive;
        // Each row asks for a state through its flags and limits what is available through its
        // backgrounds. Focus with N | H | F gives focused; without F it gives hover, and with N
        // alone normal. In the disabled rows all eight low bits are set and hover, active and
        // focus are all true, yet only the on flag still counts.
        const struct
        {
            uint32_t backgrounds;
            bool hover, active, on, focus, enabled;
            int32_t expected;
        } cases[] = {
            { N, true, false, false, false, true, kGUIStyleNormal },     // hover without background: normal, its text colour too
            { N | H, true, false, false, false, true, kGUIStyleHover },
            { N, false, false, true, false, true, kGUIStyleNormal },     // on without onNormal background
            { N | ON, false, false, true, false, true, kGUIStyleOnNormal },
            { N | ON | OH, true, false, true, false, true, kGUIStyleOnHover },
            { 0xFF, true, true, false, true, false, kGUIStyleNormal },   // disabled
            { 0xFF, true, true, true, true, false, kGUIStyleOnNormal },
            { N | H | F, false, false, false, true, true, kGUIStyleFocused },
            { N | H, false, false, false, true, true, kGUIStyleHover },  // focus falls back on hover
            { N, true, false, false, true, true, kGUIStyleNormal },      // then on the earlier candidate
            { N | H | A, true, true, false, false, true, kGUIStyleActive },
            { N | H | A, false, true, false, false, true, kGUIStyleNormal }, // active needs hover
            { N | ON | OA, true, true, true, false, true, kGUIStyleOnActive },
        };
        for (const auto& entry : cases)
        {
            const GUIStyle style = StyleWithBackgrounds(entry.backgrounds);
            // Enabled is read from the display's state and not passed as an argument, so it has to
            // be set before the choice is made.
            State().enabled = entry.enabled ? 1 : 0;
            const GUIStyleState& chosen = ChooseStyleState(style, State(), entry.hover, entry.active, entry.on, entry.focus);
            // Addresses are compared, not values: the result refers to an element of the style
            // passed in, and so is valid only as long as that style lives.
            EXPECT_EQ(&style.states[entry.expected], &chosen) << "backgrounds " << entry.backgrounds << " expected " << entry.expected;
        }
    }

    TEST_F(GUIStyleDrawing, ContentIsPlacedByImagePositionAndAnchor)
    {
        // Spans x 10 to 110 and y 20 to 70; the expected positions below are worked out from these
        // edges.
        const Rectf content(10.0f, 20.0f, 100.0f, 50.0f);
        const Vector2f text(30.0f, 16.0f);
        const Rectf none(0.0f, 0.0f, 0.0f, 0.0f);
        // For ImageLeft with anchor 4, image and text are 40 + 30 = 70 wide, so the image starts
        // at 10 + (100 - 70) / 2 = 25. The text follows one pixel after it at 25 + 40 + 1 = 66 and
        // is centred on the image's height: 35 + (20 - 16) / 2 = 37. That extra pixel is not part
        // of the 70, so with anchor 8 the text ends at 111.
        const struct
        {
            int32_t position;
            // 0 places at the upper left, 4 in the centre and 8 at the lower right.
            int32_t anchor;
            // The 200 x 100 image is scaled by min(50 / 100, (100 - 30) / 200) = 0.35 to 70 x 35.
            // A size of (0, 0) stands for no image, and the text is then placed alone, without the
            // one-pixel gap.
            Vector2f image;
            // For ImageAbove the heights add up: with anchor 4, 20 + 16 = 36 puts the image at 20
            // + (50 - 36) / 2 = 27 and the text at 47. The text is centred under the image, so
            // with anchor 0 it starts at 10 + (40 - 30) / 2 = 15.
            Rectf imageRect;
            // A width of zero in either rect means that part is expected to be absent.
            Rectf textRect;
        } cases[] = {
            { kImageLeft, 0, { 40, 20 }, { 10, 20, 40, 20 }, { 51, 22, 30, 16 } },
            { kImageLeft, 4, { 40, 20 }, { 25, 35, 40, 20 }, { 66, 37, 30, 16 } },
            { kImageLeft, 8, { 40, 20 }, { 40, 50, 40, 20 }, { 81, 52, 30, 16 } },
            { kImageLeft, 0, { 200, 100 }, { 10, 20, 70, 35 }, { 81, 29.5f, 30, 16 } }, // shrunk by the width left for the text
            { kImageLeft, 0, { 0, 0 }, none, { 10, 20, 30, 16 } },
            { kImageLeft, 4, { 0, 0 }, none, { 45, 37, 30, 16 } },
            { kImageLeft, 8, { 0, 0 }, none, { 80, 54, 30, 16 } },
            { kImageAbove, 0, { 40, 20 }, { 10, 20, 40, 20 }, { 15, 40, 30, 16 } },
            { kImageAbove, 4, { 40, 20 }, { 40, 27, 40, 20 }, { 45, 47, 30, 16 } },
            { kImageAbove, 8, { 40, 20 }, { 70, 34, 40, 20 }, { 75, 54, 30, 16 } },
            { kImageAbove, 0, { 0, 0 }, none, { 10, 20, 30, 16 } },
            { kImageAbove, 4, { 0, 0 }, none, { 45, 37, 30, 16 } },
            { kImageAbove, 8, { 0, 0 }, none, { 80, 54, 30, 16 } },
            { kImageOnly, 0, { 40, 20 }, { 10, 20, 40, 20 }, none },
            { kImageOnly, 4, { 40, 20 }, { 40, 35, 40, 20 }, none },
            { kImageOnly, 8, { 40, 20 }, { 70, 50, 40, 20 }, none },
            { kImageOnly, 4, { 0, 0 }, none, none },
            { kTextOnly, 0, { 40, 20 }, none, { 10, 20, 30, 16 } },
            { kTextOnly, 4, { 40, 20 }, none, { 45, 37, 30, 16 } },
            { kTextOnly, 8, { 40, 20 }, none, { 80, 54, 30, 16 } },
        };
        for (const auto& entry : cases)
        {
            // The layout is handed sizes that are already measured, so a style showing only its
            // image passes an empty text size.
            const Vector2f shownText = entry.position == kImageOnly ? Vector2f(0.0f, 0.0f) : text;
            const GUIStyleContentLayout layout = LayoutStyleContent(content, entry.image, shownText, entry.position, entry.anchor, Vector2f(0.0f, 0.0f));
            const std::string label = "position " + std::to_string(entry.position) + " anchor " + std::to_string(entry.anchor) + " image "
                + std::to_string(entry.image.x);
            // Scaling an image of size (0, 0) to fit would divide by zero. Nothing else here looks
            // at contentSize, so a NaN in it would otherwise go unnoticed.
            EXPECT_FALSE(std::isnan(layout.contentSize.x) || std::isnan(layout.contentSize.y)) << label;
            EXPECT_EQ(entry.imageRect.width > 0.0f, layout.hasImage) << label;
            // The rect is compared only when its flag is set; what an absent part's rect contains
            // is left open.
            if (layout.hasImage)
            {
                EXPECT_EQ(entry.imageRect, layout.imageRect) << label;
            }
            EXPECT_EQ(entry.textRect.width > 0.0f, layout.hasText) << label;
            if (layout.hasText)
            {
                EXPECT_EQ(entry.textRect, layout.textRect) << label;
            }
        }
    }

    TEST_F(GUIStyleDrawing, RectsRoundToPixelsAndFixedSizesReplaceTheirs)
    {
        GUIStyle style;
        // The edges are rounded, not the size: the right edge 10.4 + 20.3 = 30.7 becomes 31, and
        // 31 - 10 gives 21 where rounding the width alone would give 20. The bottom edge 15.8
        // becomes 16, hence a height of 10.
        EXPECT_EQ(Rectf(10.0f, 6.0f, 21.0f, 10.0f), RoundStyleRect(style, Rectf(10.4f, 5.6f, 20.3f, 10.2f)));
        // The new style's fixed sizes left the rect's own size in place above; once set, they
        // replace it while the rounded corner stays at (10, 6).
        style.fixedWidth = 50.0f;
        style.fixedHeight = 7.0f;
        EXPECT_EQ(Rectf(10.0f, 6.0f, 50.0f, 7.0f), RoundStyleRect(style, Rectf(10.4f, 5.6f, 20.3f, 10.2f)));
    }

    TEST_F(GUIStyleDrawing, NativeRecordsStartAsDocumentedAndCopyWhole)
    {
        GUIStyle style;
        EXPECT_EQ(1, style.richText);
        EXPECT_EQ(1, style.stretchWidth);
        EXPECT_EQ(0, style.stretchHeight);
        EXPECT_EQ(0, style.wordWrap);
        for (const GUIStyleState& state : style.states)
        {
            EXPECT_EQ(0, state.background);
            EXPECT_EQ(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), state.textColor);
        }
        // One field of each kind is changed, a string, an element of each nested array and a plain
        // number, so a copy that misses one of them is noticed.
        style.name = "box";
        style.offsets[kGUIStylePadding].left = 3;
        style.states[kGUIStyleOnFocused].background = 7;
        style.fontSize = 12;
        const GUIStyle copy(style);
        EXPECT_EQ(core::string("box"), copy.name);
        EXPECT_EQ(3, copy.Padding().left);
        EXPECT_EQ(7, copy.states[kGUIStyleOnFocused].background);
        EXPECT_EQ(12, copy.fontSize);
    }

    // The button and the toggle over a 20 x 20 rect at (10, 10), each event
    // a pass of its own so the control keeps its id.
    class GUINativeControls : public GUIStyleDrawing
    {
    protected:
        // Runs one control for one event as a full pass and returns the control's result. The
        // current event is changed in place, so after the call a test can read from its type
        // whether the control used it.
        template<class Control>
        auto Event(int64_t type, Vector2f mouse, Control control)
        {
            InputEventRecord& event = *State().currentEvent;
            // Written anew for every event, because a control that used the last one left
            // kEventUsed here.
            event.type = type;
            event.mousePosition = mouse;
            State().clip.mouseInside = true;
            // The same list goes into every pass, so the control gets the same id on release as on
            // press. With a new id it would no longer match the hot control.
            BeginPassIDs(State(), m_IDs);
            // Held until EndPass has run, so that no pass is left open when the next event begins.
            auto result = control();
            EndPass(State());
            return result;
        }
        bool Button(int64_t type, Vector2f mouse)
        {
            return Event(type, mouse, [&] { return DoButton(State(), m_Rect, m_Content, m_Style); });
        }

        // Lives as long as the test, across all its events; the keyboard test also reads the
        // button's id from it.
        ControlIDList m_IDs;
        const Rectf m_Rect = Rectf(10.0f, 10.0f, 20.0f, 20.0f);
        GUIContentData m_Content;
        GUIStyle m_Style;
    };

    TEST_F(GUINativeControls, AButtonClicksOnAReleaseInsideAfterAPressInside)
    {
        const Vector2f inside(15.0f, 15.0f), outside(50.0f, 15.0f);
        // The press is used and makes the button hot, but it is not yet a click.
        EXPECT_FALSE(Button(kEventMouseDown, inside));
        EXPECT_EQ(kEventUsed, State().currentEvent->type);
        EXPECT_NE(0u, GetSharedGUIState().hotControl);
        // While hot, the button also uses drags that have left its rect, and it stays hot for the
        // release.
        EXPECT_FALSE(Button(kEventMouseDrag, outside));
        EXPECT_EQ(kEventUsed, State().currentEvent->type);
        // Cleared just before the release, so the 1 found afterwards can only come from the click.
        State().changed = 0;
        EXPECT_TRUE(Button(kEventMouseUp, inside));
        EXPECT_EQ(kEventUsed, State().currentEvent->type);
        EXPECT_EQ(1, State().changed);
        EXPECT_EQ(0u, GetSharedGUIState().hotControl);

        // Released outside: no click, but the press ends.
        Button(kEventMouseDown, inside);
        State().changed = 0;
        EXPECT_FALSE(Button(kEventMouseUp, outside));
        EXPECT_EQ(kEventUsed, State().currentEvent->type);
        EXPECT_EQ(0u, GetSharedGUIState().hotControl);
        EXPECT_EQ(0, State().changed);

        // A press outside is not the button's.
        EXPECT_FALSE(Button(kEventMouseDown, outside));
        // The type is untouched, which leaves the event free for another control.
        EXPECT_EQ(kEventMouseDown, State().currentEvent->type);
        EXPECT_EQ(0u, GetSharedGUIState().hotControl);
    }

    TEST_F(GUINativeControls, SpaceClicksTheControlWithTheKeyboard)
    {
        // Key code 32 is the space bar. Event() never writes the key code, so setting it once
        // serves all the passes below.
        State().currentEvent->keyCode = 32;
        // The button takes its id inside DoButton, so a layout pass has to run before the test can
        // learn it.
        Button(kEventLayout, Vector2f(0.0f, 0.0f));
        const int32_t id = m_IDs.entries.empty() ? 0 : m_IDs.entries[0].id;
        ASSERT_NE(0, id);
        // The same key does nothing until the button has the keyboard control. The mouse stays at
        // (0, 0), outside the rect, so the click below can come only from the key.
        EXPECT_FALSE(Button(kEventKeyDown, Vector2f(0.0f, 0.0f)));
        State().keyboardControl = id;
        EXPECT_TRUE(Button(kEventKeyDown, Vector2f(0.0f, 0.0f)));
        EXPECT_EQ(kEventUsed, State().currentEvent->type);
    }

    TEST_F(GUINativeControls, AToggleInvertsItsValueOnAClickOnly)
    {
        const Vector2f inside(15.0f, 15.0f);
        // The id 77 is passed in, so the hot control can be checked against a known number. The
        // toggle stores no value: it returns the one passed in, inverted on a click.
        auto toggle = [&](int64_t type, bool value) { return Event(type, inside, [&] { return DoToggle(State(), m_Rect, 77, value, m_Content, m_Style); }); };
        EXPECT_TRUE(toggle(kEventMouseDown, true));
        EXPECT_EQ(77u, GetSharedGUIState().hotControl);
        // Released inside while hot, so true comes back as false. The move after it finds no press
        // and returns true unchanged.
        EXPECT_FALSE(toggle(kEventMouseUp, true));
        EXPECT_TRUE(toggle(kEventMouseMove, true));
    }
}
