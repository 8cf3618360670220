// The script GUI's basic controls: the ids they take, the events they draw
// on, the styles and values they hand the native handling, and the skin the
// short forms read.
#include <optional>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Skin/GUISkin.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace GUIControlsTests
{
    using namespace TarvoEngine;
    using Style = TarvoEngine::GUIStyle;

    // What the native side was asked, in order.
    std::vector<std::string> s_Calls;

    // Answers 7 where the rect variant answers 8, so the id in a later record tells which of the
    // two calls supplied it.
    int32_t ControlIDDouble(int32_t hint, int32_t) { s_Calls.push_back("id " + std::to_string(hint)); return 7; }
    int32_t ControlIDWithRectDouble(int32_t hint, int32_t, Rectf* rect)
    {
        // The position is cut to a whole number, so a rect starting at x 5 is recorded as "at 5".
        s_Calls.push_back("id " + std::to_string(hint) + " at " + std::to_string(int(rect->x)));
        return 8;
    }
    // A zero style pointer adds a suffix to the record, so a plain "draw 7" also proves that a
    // style was passed.
    void DrawDouble(intptr_t style, Rectf*, ScriptObject*, int32_t id, bool) { s_Calls.push_back("draw " + std::to_string(id) + (style != 0 ? "" : " without style")); }
    // Set by the test that checks the skin's styles. The doubles compare the pointer they receive
    // with these.
    intptr_t s_LabelStyle = 0, s_ButtonStyle = 0;
    void LabelDouble(Rectf*, ScriptObject*, intptr_t style) { s_Calls.push_back(style == s_LabelStyle ? "label in the skin's label style" : "label"); }
    // Answers true so that a test can see the native result come back out of GUI::Button.
    bool ButtonDouble(Rectf*, ScriptObject*, intptr_t style) { s_Calls.push_back(style == s_ButtonStyle ? "button in the skin's button style" : "button"); return true; }
    bool ToggleDouble(Rectf*, int32_t id, bool value, ScriptObject*, intptr_t)
    {
        s_Calls.push_back("toggle " + std::to_string(id));
        // Answers the opposite of its input, as a click would, so the returned value cannot be
        // mistaken for the one passed in.
        return !value;
    }

    class GUIControlsScript : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The module comes first because the doubles replace calls that it registers. The
            // event and the depth then put the test inside a GUI pass: at depth 0 the controls
            // raise.
            IMGUIModuleInitialize();
            Event::set_current(New<Event>());
            GetCurrentGUIState().onGUIDepth = 1;
            s_Calls.clear();
            m_Doubles.emplace();
        }
        void TearDown() override
        {
            // The doubles are dropped while the module's calls still exist, in the reverse order
            // of SetUp.
            m_Doubles.reset();
            IMGUIModuleCleanup();
        }

        // A member, so it is built before SetUp and destroyed after TearDown, and spans the script
        // objects made in both.
        ScriptFrameScope m_Frame;
        // Made once the module's calls are there.
        struct Doubles
        {
            ScopedInternalCallDouble<int32_t(int32_t, int32_t)> id{ "TarvoEngine.GUIUtility::GetControlID", &ControlIDDouble };
            ScopedInternalCallDouble<int32_t(int32_t, int32_t, Rectf*)> idWithRect{ "TarvoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
                &ControlIDWithRectDouble };
            ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, bool)> draw{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &DrawDouble };
            ScopedInternalCallDouble<void(Rectf*, ScriptObject*, intptr_t)> label{ "TarvoEngine.GUI::INTERNAL_CALL_DoLabel", &LabelDouble };
            ScopedInternalCallDouble<bool(Rectf*, ScriptObject*, intptr_t)> button{ "TarvoEngine.GUI::INTERNAL_CALL_DoButton", &ButtonDouble };
            ScopedInternalCallDouble<bool(Rectf*, int32_t, bool, ScriptObject*, intptr_t)> toggle{ "TarvoEngine.GUI::INTERNAL_CALL_DoToggle", &ToggleDouble };
        };
        // Optional because a plain member would be built along with the fixture, before SetUp has
        // initialized the module.
        std::optional<Doubles> m_Doubles;
    };

    TEST_F(GUIControlsScript, ABoxTakesItsIdOnEveryEventAndDrawsOnARepaintOnly)
    {
        const std::string hint = std::to_string(GUI::BoxHint());
        const Ref<Event> event = Event::get_current();
        // The mouse event adds just an id record and the repaint an id and a draw, which gives the
        // three entries expected below.
        for (EventType type : { EventType::MouseDown, EventType::Repaint })
        {
            event->set_type(type);
            GUI::Box(Rect(1, 2, 30, 40), GUIContent::get_none(), New<Style>());
        }
        EXPECT_EQ((std::vector<std::string>{ "id " + hint, "id " + hint, "draw 7" }), s_Calls);
        // Drawing has not used up the event: its type is still the one that was set.
        EXPECT_EQ(EventType::Repaint, event->get_type());
    }

    TEST_F(GUIControlsScript, ShortFormsTakeTheSkinsStylesAndTheToggleItsHintedId)
    {
        const Ref<GUISkin> skin = ScriptableObject::CreateInstance<GUISkin>();
        GUI::set_skin(skin);
        // m_Ptr is the native pointer that the script style hands to the calls, so equal values
        // mean the very same style and not merely an equal one.
        s_LabelStyle = skin->get_label()->m_Ptr;
        s_ButtonStyle = skin->get_button()->m_Ptr;
        GUI::Label(Rect(0, 0, 10, 10), String::NewFromUTF8("text"));
        EXPECT_TRUE(GUI::Button(Rect(0, 0, 10, 10), String::NewFromUTF8("press")));
        // The value goes in as false and the double inverts it, hence true. The id comes from the
        // rect variant, which is why x is 5 and the toggle is recorded with id 8.
        EXPECT_TRUE(GUI::Toggle(Rect(5, 0, 10, 10), false, GUIContent::get_none(), skin->get_toggle()));
        EXPECT_EQ((std::vector<std::string>{ "label in the skin's label style", "button in the skin's button style",
                      "id " + std::to_string(GUI::ToggleHint()) + " at 5", "toggle 8" }),
            s_Calls);
    }

    TEST_F(GUIControlsScript, ControlsOutsideAPassRaiseAndTouchNothing)
    {
        // Depth 0 stands for code running outside OnGUI; all else stays as SetUp left it.
        GetCurrentGUIState().onGUIDepth = 0;
        const char kOutside[] = "System.ArgumentException: GUI functions can only be called from inside OnGUI.";
        EXPECT_EQ(kOutside, RaisedBy([] { GUI::Box(Rect(), GUIContent::get_none(), New<Style>()); }));
        EXPECT_EQ(kOutside, RaisedBy([] { GUI::Label(Rect(), GUIContent::get_none(), New<Style>()); }));
        EXPECT_EQ(kOutside, RaisedBy([] { GUI::Button(Rect(), GUIContent::get_none(), New<Style>()); }));
        EXPECT_EQ(kOutside, RaisedBy([] { GUI::Toggle(Rect(), true, GUIContent::get_none(), New<Style>()); }));
        EXPECT_EQ(kOutside, RaisedBy([] { GUI::get_skin(); }));
        // Not even an id was asked for, so the depth check comes before any native call in each of
        // these controls.
        EXPECT_TRUE(s_Calls.empty());
        // The hints are fixed and distinct.
        EXPECT_NE(GUI::BoxHint(), GUI::ToggleHint());
        EXPECT_NE(GUI::SliderHint(), GUI::BeginGroupHint());
    }

    std::string RectText(const Rect& r)
    {
        // %g prints at most 13 characters for a number, so four of them with three spaces and the
        // terminator need 56 of the 96. It also drops trailing zeros, which lets the cases say
        // "0.25" and "1".
        char text[96];
        snprintf(text, sizeof(text), "%g %g %g %g", r.get_x(), r.get_y(), r.get_width(), r.get_height());
        return text;
    }

    TEST_F(GUIControlsScript, ATextureIsFittedOrCroppedToItsAspect)
    {
        // Expected results for an aspect, width over height, of 2 in a square of 100 at 10, 20.
        // Crop keeps the whole rectangle and shows 1 / 2 = 0.5 of the texture's width, starting at
        // (1 - 0.5) / 2 = 0.25. Fit keeps the whole texture and lowers the height to 100 / 2 = 50,
        // starting at 20 + (100 - 50) / 2 = 45.
        struct Case
        {
            TextureScaleMode mode;
            const char* screen;
            const char* source;
        } const cases[] = {
            { TextureScaleMode::Stretch, "10 20 100 100", "0 0 1 1" },
            { TextureScaleMode::Crop, "10 20 100 100", "0.25 0 0.5 1" },
            { TextureScaleMode::Fit, "10 45 100 50", "0 0 1 1" },
        };
        // A 200 x 100 texture in a 100 x 100 rectangle; a tall one fits
        // the other way.
        for (const Case& c : cases)
        {
            Rect screen, source;
            EXPECT_TRUE(GUI::CalculateScaledTextureRects(Rect(10, 20, 100, 100), c.mode, 2, &screen, &source));
            EXPECT_EQ(c.screen, RectText(screen));
            EXPECT_EQ(c.source, RectText(source));
        }
        Rect screen, source;
        // With aspect 0.5 the width gives way instead: 100 * 0.5 = 50, centred at 10 + (100 - 50)
        // / 2 = 35.
        GUI::CalculateScaledTextureRects(Rect(10, 20, 100, 100), TextureScaleMode::Fit, 0.5f, &screen, &source);
        EXPECT_EQ("35 20 50 100", RectText(screen));
        // Cropping now takes from top and bottom: half the height, starting at 0.25.
        GUI::CalculateScaledTextureRects(Rect(10, 20, 100, 100), TextureScaleMode::Crop, 0.5f, &screen, &source);
        EXPECT_EQ("0 0.25 1 0.5", RectText(source));
        // 7 is not one of the modes, so the call answers false and writes neither output. One rect
        // can therefore stand for both.
        Rect untouched(1, 2, 3, 4);
        EXPECT_FALSE(GUI::CalculateScaledTextureRects(Rect(10, 20, 100, 100), static_cast<TextureScaleMode>(7), 2, &untouched, &untouched));
        EXPECT_EQ("1 2 3 4", RectText(untouched));
    }
}
