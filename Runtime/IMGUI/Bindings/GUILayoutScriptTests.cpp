// The automatic-layout controls over the real layout: spaces along the
// group's direction, flexible spaces sharing the leftover, groups without a
// style drawing nothing, areas ending in a used event; and GUI groups, which
// take an id and push a clip whatever they draw.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

namespace GUILayoutTests
{
    using namespace TarvoEngine;
    using Options = GUILayout::Options;
    using Style = TarvoEngine::GUIStyle;

    // One list shared by all the doubles, so a test can check the order between different calls
    // and not just their number.
    std::vector<std::string> s_Calls;
    int32_t ControlIDDouble(int32_t hint, int32_t)
    {
        s_Calls.push_back("id " + std::to_string(hint));
        // A fixed id, which shows up again as "draw 3" when a group draws itself.
        return 3;
    }
    void DrawDouble(intptr_t, Rectf*, ScriptObject*, int32_t id, bool) { s_Calls.push_back("draw " + std::to_string(id)); }
    void PushDouble(Rectf* rect, Vector2f*, Vector2f*, bool) { s_Calls.push_back("push " + std::to_string(int(rect->x))); }
    void PopDouble() { s_Calls.push_back("pop"); }

    // Passed to the fixture's base as its template argument. Ids, drawing and clips are replaced;
    // the layout code itself runs for real.
    struct LayoutDoubles
    {
        ScopedInternalCallDouble<int32_t(int32_t, int32_t)> id{ "TarvoEngine.GUIUtility::GetControlID", &ControlIDDouble };
        ScopedInternalCallDouble<void(intptr_t, Rectf*, ScriptObject*, int32_t, bool)> draw{ "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &DrawDouble };
        ScopedInternalCallDouble<void(Rectf*, Vector2f*, Vector2f*, bool)> push{ "TarvoEngine.GUIClip::INTERNAL_CALL_Internal_Push", &PushDouble };
        ScopedInternalCallDouble<void()> pop{ "TarvoEngine.GUIClip::Internal_Pop", &PopDouble };
    };

    class GUILayoutScript : public InsideGUIPassTest<LayoutDoubles>
    {
    protected:
        void SetUp() override
        {
            InsideGUIPassTest::SetUp();
            // Cleared after the base's SetUp, so a test starts from an empty list even if that
            // setup made a call.
            s_Calls.clear();
        }

        void Pass(EventType type)
        {
            // The type is set first because beginning a pass acts on the current event: Layout
            // starts a new record, Repaint replays the old one. The id is the same each time, so
            // the replay finds what was recorded.
            Event::get_current()->set_type(type);
            GUILayoutUtility::BeginLayoutPass(1);
        }
        // A control of fixed size in the empty style (no margins).
        static Rect Control(float width, float height, const Ref<Style>& style = Style::get_none())
        {
            return GUILayoutUtility::GetRect(width, height, style, Ref<Options>());
        }
        // The rect the probe control after the calls gets in a replay.
        template<class Calls>
        Rect Laid(Calls calls)
        {
            // Runs the calls twice. The first run records entries and its placeholder rect is
            // thrown away, LayoutScreen then gives the entries their places, and the second run
            // reads them back. The calls must request the same entries in the same order both
            // times, or the replay no longer matches the record.
            Pass(EventType::Layout);
            calls();
            GUILayoutUtility::LayoutScreen();
            Pass(EventType::Repaint);
            return calls();
        }

        TestScreenManager m_Screen;
    };

    TEST_F(GUILayoutScript, ASpaceTakesItsLengthAlongTheGroupOnlyWithNothingAroundIt)
    {
        // The space of 10 lies along the column, so the probe starts at y 10 and its x stays 0.
        // The row further down swaps the two.
        const Rect inColumn = Laid([] {
            GUILayout::BeginVertical(Ref<Options>());
            GUILayout::Space(10);
            const Rect probe = Control(30, 20);
            GUILayout::EndVertical();
            return probe;
        });
        EXPECT_EQ(10, inColumn.get_y());
        EXPECT_EQ(0, inColumn.get_x());
        const Rect inRow = Laid([] {
            GUILayout::BeginHorizontal(Ref<Options>());
            GUILayout::Space(10);
            const Rect probe = Control(30, 20);
            GUILayout::EndHorizontal();
            return probe;
        });
        EXPECT_EQ(10, inRow.get_x());
        EXPECT_EQ(0, inRow.get_y());
        // Groups without a style or content draw nothing and take no id.
        EXPECT_TRUE(s_Calls.empty());
    }

    // A 20-wide control between two flexible spaces in a row of an area
    // 40022 wide: the spaces share the 40002 left over equally, or, when the
    // control stretches too, by weight, 10000 each against its 1 (whole
    // points, as the layout rounds them).
    TEST_F(GUILayoutScript, FlexibleSpacesAroundAControlShareTheLeftoverEqually)
    {
        struct Case
        {
            bool stretches;
            float x;
            float width;
        };
        // Without stretching each space gets (40022 - 20) / 2 = 20001. With it the weights add up
        // to 10000 + 1 + 10000 = 20001, so each unit is worth 40002 / 20001 = 2: the control grows
        // by 2 to 22 and starts after a space of 20000.
        const Case cases[] = {
            { false, 20001, 20 },
            { true, 20000, 22 },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.stretches);
            const Rect probe = Laid([&c] {
                // Made inside the calls, so recording and replay each get their own style object
                // with the same settings.
                const Ref<Style> style = New<Style>();
                style->set_stretchWidth(c.stretches);
                GUILayout::BeginArea(Rect(0, 0, 40022, 10));
                GUILayout::BeginHorizontal(Ref<Options>());
                GUILayout::FlexibleSpace();
                const Rect control = Control(20, 10, style);
                GUILayout::FlexibleSpace();
                GUILayout::EndHorizontal();
                GUILayout::EndArea();
                return control;
            });
            EXPECT_EQ(c.x, probe.get_x());
            EXPECT_EQ(c.width, probe.get_width());
        }
    }

    TEST_F(GUILayoutScript, AnAreaEndingInAUsedEventLeavesTheStackAndWithOnlyTheRootRaises)
    {
        // No area was begun, yet EndArea returns quietly and the stack keeps its count: a Used
        // event skips the usual closing work.
        Pass(EventType::Used);
        const int32_t depth = GUILayoutUtility::Working()->groupStack->get_Count();
        GUILayout::EndArea();
        EXPECT_EQ(depth, GUILayoutUtility::Working()->groupStack->get_Count());
        Pass(EventType::Repaint);
        const std::string raised = RaisedBy([] { GUILayout::EndArea(); });
        // Finding the text at position 0 is a starts-with test: the exception's type is checked
        // and its message left open.
        EXPECT_EQ(0, raised.rfind("System.InvalidOperationException", 0)) << raised;
        // The root is already off the stack when the exception is raised, so the count is 0 and
        // not 1.
        EXPECT_EQ(0, GUILayoutUtility::Working()->groupStack->get_Count());
    }

    TEST_F(GUILayoutScript, AGroupTakesAnIdAndPushesItsClipAndOnlyAStyledOneDrawsOrUsesTheMouse)
    {
        // The mouse at 15, 15 lies inside the groups' rectangle, which runs from 10 to 60 both
        // ways, so only the style decides whether a group takes the mouse.
        At(EventType::MouseDown, 15, 15);
        const Ref<Event> event = Event::get_current();
        const std::string id = "id " + std::to_string(GUI::BeginGroupHint());
        GUI::BeginGroup(Rect(10, 10, 50, 50), GUIContent::get_none(), Style::get_none());
        GUI::EndGroup();
        EXPECT_FALSE(GUIUtility::get_mouseUsed());
        // A new style counts as a style even with nothing set in it; what matters is that it is
        // not the one get_none returns.
        GUI::BeginGroup(Rect(10, 10, 50, 50), GUIContent::get_none(), New<Style>());
        EXPECT_TRUE(GUIUtility::get_mouseUsed());
        // The group marks the mouse as used but leaves the event itself, so controls inside the
        // group still see the mouse down.
        EXPECT_EQ(EventType::MouseDown, event->get_type());
        event->set_type(EventType::Repaint);
        GUI::BeginGroup(Rect(10, 10, 50, 50), GUIContent::get_none(), New<Style>());
        // Each group asks for its id first, then draws if it has to, then pushes its clip. The
        // last two groups are still open at this point, which is why there is a single pop.
        EXPECT_EQ((std::vector<std::string>{ id, "push 10", "pop", id, "push 10", id, "draw 3", "push 10" }), s_Calls);
    }
}
