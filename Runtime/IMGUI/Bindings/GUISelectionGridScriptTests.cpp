// The script selection grid: cell rectangles and spacing, the press and
// release that select, and the cells drawn hovered, active and on.
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/Bindings/GUIPassTestSupport.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Serialization/ValueTypes/GUIStyleDrawArguments.h"
#include "Scripts/Engine/IMGUI/GUI.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUIUtility.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace GUISelectionGridTests
{
using namespace TarvoEngine;
using Style = TarvoEngine::GUIStyle;

constexpr int32_t kGrid = 9;
int32_t GridIDDouble(int32_t, int32_t, Rectf*) { return kGrid; }
// Per drawn cell: its x, then h (hover), a (active) and o (on) when set.
std::vector<std::string> s_Cells;
void DrawDouble(ScriptObject*, GUIStyleDrawArguments* arguments)
{
    s_Cells.push_back(std::to_string(int(arguments->position.x)) + (arguments->isHover ? "h" : "") + (arguments->isActive ? "a" : "") +
        (arguments->on ? "o" : ""));
}

struct GridDoubles
{
    ScopedInternalCallDouble<int32_t(int32_t, int32_t, Rectf*)> id{ "TarvoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2", &GridIDDouble };
    ScopedInternalCallDouble<void(ScriptObject*, GUIStyleDrawArguments*)> draw{
        "TarvoEngine.GUIStyle::Internal_Draw(TarvoEngine.GUIContent,TarvoEngine.Internal_DrawArguments&)", &DrawDouble };
};

class GUISelectionGridScript : public InsideGUIPassTest<GridDoubles>
{
protected:
    void SetUp() override
    {
        InsideGUIPassTest::SetUp();
        s_Cells.clear();
    }
    // A row of count 20 x 10 cells from (0, 0), no margins.
    static int32_t Grid(int32_t selected, int32_t count, int32_t xCount = 4)
    {
        Ref<Array<Ref<GUIContent>>> contents = Array<Ref<GUIContent>>::New(count);
        for (int32_t i = 0; i < count; ++i)
            contents->Set(i, New<GUIContent>());
        const Ref<Style> style = New<Style>();
        return GUI::DoButtonGrid(Rect(0, 0, 20 * float(xCount), 10), selected, contents, xCount, style, style, style, style);
    }
};

TEST_F(GUISelectionGridScript, CellsFillRowsFromTheLeftSnappedToEvenHalvesAndSpacedByTheLargerMargin)
{
    const Ref<Style> style = New<Style>();
    const Ref<Array<Rect>> seven = GUI::CalcMouseRects(Rect(0, 0, 60, 30), 7, 3, 20, 10, style, style, style, style);
    ASSERT_EQ(7, seven->GetLength());
    EXPECT_EQ(0, (*seven)[6].get_x());
    EXPECT_EQ(20, (*seven)[6].get_y());
    EXPECT_EQ(40, (*seven)[5].get_x());
    // 10.5 starts at 10 and ends at nearest(30.5) = 30; 11.5 at 12 and 32.
    const float snaps[2][3] = { { 10.5f, 10, 20 }, { 11.5f, 12, 20 } };
    for (const float (&c)[3] : snaps)
    {
        const Rect cell = (*GUI::CalcMouseRects(Rect(c[0], 0, 20, 10), 1, 1, 20, 10, style, style, style, style))[0];
        EXPECT_EQ(c[1], cell.get_x()) << c[0];
        EXPECT_EQ(c[2], cell.get_width()) << c[0];
    }
    const Ref<Style> first = New<Style>(), last = New<Style>();
    first->get_margin()->set_right(3);
    last->get_margin()->set_left(5);
    EXPECT_EQ(5, GUI::CalcTotalHorizSpacing(2, first, style, last));
    last->get_margin()->set_left(1);
    EXPECT_EQ(3, GUI::CalcTotalHorizSpacing(2, first, style, last));
    EXPECT_EQ(0, GUI::CalcTotalHorizSpacing(1, first, style, last));
}

TEST_F(GUISelectionGridScript, APressOnTheGridAndAReleaseAnywhereSelectTheNearestCell)
{
    // A press between cells (in the grid, in no cell) still takes the grid.
    const Ref<Array<Rect>> cells = Array<Rect>::New(2);
    (*cells)[0] = Rect(0, 0, 10, 10);
    (*cells)[1] = Rect(20, 0, 10, 10);
    EXPECT_EQ(-1, GUI::GetButtonGridMouseSelection(cells, Vector2(14, 5), false));
    EXPECT_EQ(0, GUI::GetButtonGridMouseSelection(cells, Vector2(14, 5), true));
    EXPECT_EQ(1, GUI::GetButtonGridMouseSelection(cells, Vector2(16, 5), true));
    At(EventType::MouseDown, 30, 5);
    EXPECT_EQ(1, Grid(1, 4));
    EXPECT_EQ(kGrid, GUIUtility::get_hotControl());
    // Released far right of the grid: the last cell, marked changed though
    // it was the selected one.
    At(EventType::MouseUp, 500, 5);
    GUI::set_changed(false);
    EXPECT_EQ(3, Grid(3, 4));
    EXPECT_TRUE(GUI::get_changed());
    EXPECT_EQ(0, GUIUtility::get_hotControl());
    EXPECT_EQ(EventType::Used, Event::get_current()->get_type());
    // No columns: a warning and the selection as it was.
    At(EventType::MouseDown, 30, 5);
    EXPECT_EQ(2, Grid(2, 4, 0));
    EXPECT_EQ(0, GUIUtility::get_hotControl());
}

TEST_F(GUISelectionGridScript, OnlyAValidSelectionIsDrawnOnLastAndHoverFollowsTheGridsOwnPress)
{
    struct Case
    {
        int32_t selected, hot;
        bool enabled;
        std::vector<std::string> cells;
    } const cases[] = {
        { 1, 0, true, { "0", "40h", "60", "20o" } },
        { -1, 0, true, { "0", "20", "40h", "60" } },
        { 4, 0, true, { "0", "20", "40h", "60" } },
        // Pressed: every cell is active; another control's press or a
        // disabled GUI without the grid's own press shows no hover.
        { 1, kGrid, true, { "0a", "40ha", "60a", "20ao" } },
        { -1, 77, true, { "0", "20", "40", "60" } },
        { -1, kGrid, false, { "0", "20", "40h", "60" } },
        { -1, 0, false, { "0", "20", "40", "60" } },
    };
    for (const Case& c : cases)
    {
        s_Cells.clear();
        GUIUtility::set_hotControl(c.hot);
        GUI::set_enabled(c.enabled);
        At(EventType::Repaint, 45, 5);
        // The pass's root clip, which the grid's own clip goes inside.
        BeginClips(GetCurrentGUIState().clip, *reinterpret_cast<InputEventRecord*>(Event::get_current()->m_Ptr));
        Grid(c.selected, 4);
        EXPECT_EQ(c.cells, s_Cells) << c.selected << " hot " << c.hot;
    }
    GUI::set_enabled(true);
}
}
