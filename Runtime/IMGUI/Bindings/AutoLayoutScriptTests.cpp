// The automatic-layout tree: options on entries and groups, measuring and
// distributing along and across a group's axis, rounding, and the replay
// cursor's error.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutGroup.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"
#include "Scripts/Engine/NativeValues/RectOffset.h"

namespace AutoLayoutTests
{
    using namespace TarvoEngine;
    using Options = AutoLayoutEntry::Options;

    // AsObject boxes the value with its own type, so the literal picks the kind of box: 30.0f
    // gives a float and int32_t(3) an integer. A plain 30.0 would not compile, being ambiguous
    // between the two overloads.
    Ref<AutoLayoutOption> Option(AutoLayoutOptionKind kind, float value) { return New<AutoLayoutOption>(kind, AsObject(value)); }
    Ref<AutoLayoutOption> Option(AutoLayoutOptionKind kind, int32_t value) { return New<AutoLayoutOption>(kind, AsObject(value)); }

    // Keeps the list's order, which matters because a later option can override an earlier one.
    Ref<Options> OptionsOf(std::initializer_list<Ref<AutoLayoutOption>> list)
    {
        Ref<Options> options = Options::New(static_cast<int64_t>(list.size()));
        int64_t i = 0;
        for (const Ref<AutoLayoutOption>& option : list)
            options->Set(i++, option);
        return options;
    }

    // A control of fixed limits with the empty style (margin 0) and a weight.
    Ref<AutoLayoutEntry> Control(float minWidth, float maxWidth, int32_t stretch, float height = 10)
    {
        Ref<AutoLayoutEntry> entry = New<AutoLayoutEntry>(minWidth, maxWidth, height, height, GUIStyle::get_none());
        entry->stretchWidth = stretch;
        return entry;
    }

    // All four limits are the same size, so the space works along either axis. The weight of 0
    // keeps it from taking a share of extra width.
    Ref<AutoLayoutEntry> Space(float size)
    {
        Ref<AutoLayoutEntry> space = New<AutoLayoutEntry>(size, size, size, size, GUILayoutUtility::get_spaceStyle());
        space->stretchWidth = 0;
        return space;
    }

    Ref<AutoLayoutGroup> Horizontal(std::initializer_list<Ref<AutoLayoutEntry>> children)
    {
        Ref<AutoLayoutGroup> group = New<AutoLayoutGroup>();
        group->isVertical = false;
        for (const Ref<AutoLayoutEntry>& child : children)
            group->Add(child);
        return group;
    }

    // One layout of the group in a width: both measures, then both passes.
    void LayOut(const Ref<AutoLayoutGroup>& group, float width)
    {
        // SetHorizontal shares out the width by the limits CalcWidth has just gathered, so the
        // measure must come before the pass; the same holds for the two height calls.
        group->CalcWidth();
        group->SetHorizontal(0, width);
        group->CalcHeight();
        group->SetVertical(0, 100);
    }

    class AutoLayout : public testing::Test
    {
    protected:
        void SetUp() override
        {
            IMGUIModuleInitialize();
            Ref<Event> event = New<Event>();
            // The error text of GetNext names the current event, so the last test depends on this
            // type.
            event->set_type(EventType::Repaint);
            Event::set_current(event);
        }
        void TearDown() override { IMGUIModuleCleanup(); }

        // As a fixture member it is built before SetUp and destroyed after TearDown, so it
        // encloses all script objects a test makes.
        ScriptFrameScope m_Frame;
    };

    TEST_F(AutoLayout, OptionsSetTheLimitsAndMeaninglessKindsChangeNothing)
    {
        // Each entry starts with limits 5 to 50, as the row without options shows. A minimum of 80
        // lifts the maximum with it, and a maximum of 0 pulls the minimum down. MaxWidth clears
        // the weight, but a StretchWidth after it sets 3.
        const struct
        {
            const char* what;
            Ref<Options> options;
            float minWidth, maxWidth;
            int32_t stretchWidth;
        } cases[] = {
            { "none", Ref<Options>(), 5, 50, 1 },
            { "fixed", OptionsOf({ Option(AutoLayoutOptionKind::FixedWidth, 30.0f) }), 30, 30, 0 },
            { "min above max", OptionsOf({ Option(AutoLayoutOptionKind::MinWidth, 80.0f) }), 80, 80, 1 },
            { "max 0", OptionsOf({ Option(AutoLayoutOptionKind::MaxWidth, 0.0f) }), 0, 0, 0 },
            { "later wins", OptionsOf({ Option(AutoLayoutOptionKind::MaxWidth, 20.0f), Option(AutoLayoutOptionKind::StretchWidth, int32_t(3)) }), 5, 20, 3 },
            { "kinds 8 to 12", OptionsOf({ New<AutoLayoutOption>(AutoLayoutOptionKind(8), AsObject(1.0f)), New<AutoLayoutOption>(AutoLayoutOptionKind(12), AsObject(2.0f)) }),
                5, 50, 1 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Ref<AutoLayoutEntry> entry = New<AutoLayoutEntry>(5, 50, 0, 0, GUIStyle::get_none());
            entry->ApplyOptions(c.options);
            EXPECT_EQ(c.minWidth, entry->minWidth);
            EXPECT_EQ(c.maxWidth, entry->maxWidth);
            EXPECT_EQ(c.stretchWidth, entry->stretchWidth);
            // Width options must leave the height limits alone.
            EXPECT_EQ(0, entry->maxHeight);
        }
        // The first 31 characters are the exception type with its colon and space, so the wording
        // of the message is not compared.
        EXPECT_EQ("System.NullReferenceException: ", RaisedBy([] { New<AutoLayoutEntry>(0, 0, 0, 0, Ref<TarvoEngine::GUIStyle>(), Ref<Options>()); }).substr(0, 31));
    }

    TEST_F(AutoLayout, HorizontalGroupsInterpolateThenStretchByWeight)
    {
        // The worked example: B takes all the extra width.
        Ref<AutoLayoutEntry> a = Control(10, 10, 0);
        Ref<AutoLayoutEntry> b = Control(20, 40, 1);
        // The maxima add up to 10 + 40 = 50. The other 50 go by weight, all to B, which ends at 40
        // + 50 = 90, beyond its own maximum.
        LayOut(Horizontal({ a, b }), 100);
        EXPECT_EQ(0, a->rect.m_XMin);
        EXPECT_EQ(10, a->rect.m_Width);
        EXPECT_EQ(10, b->rect.m_XMin);
        EXPECT_EQ(90, b->rect.m_Width);

        // Below the minimum every child takes its minimum and overflows.
        Ref<AutoLayoutEntry> c = Control(30, 60, 1);
        Ref<AutoLayoutEntry> d = Control(40, 80, 0);
        // The minima need 70 of the 50 available, so d runs from 30 to 70, past the group's edge.
        LayOut(Horizontal({ c, d }), 50);
        EXPECT_EQ(30, c->rect.m_Width);
        EXPECT_EQ(30, d->rect.m_XMin);
        EXPECT_EQ(40, d->rect.m_Width);

        // A flexible space of weight 10000 beside a control of weight 1.
        Ref<AutoLayoutEntry> flexible = Control(0, 0, 10000);
        Ref<AutoLayoutEntry> control = Control(0, 0, 1);
        // The width equals the sum of the weights, so each unit of weight is worth one unit of
        // width.
        LayOut(Horizontal({ flexible, control }), 10001);
        EXPECT_EQ(10000, flexible->rect.m_Width);
        EXPECT_EQ(1, control->rect.m_Width);

        // Positions and sizes round half to even; the next child starts
        // from the unrounded sum.
        Ref<AutoLayoutEntry> first = Control(12.5f, 12.5f, 0);
        Ref<AutoLayoutEntry> second = Control(30.5f, 30.5f, 0);
        Ref<AutoLayoutEntry> third = Control(5, 5, 0);
        // 12.5 rounds to 12 and 30.5 to 30. The third child starts at 12.5 + 30.5 = 43; adding the
        // rounded widths would put it at 42.
        LayOut(Horizontal({ first, second, third }), 48);
        EXPECT_EQ(12, first->rect.m_Width);
        EXPECT_EQ(12, second->rect.m_XMin);
        EXPECT_EQ(30, second->rect.m_Width);
        EXPECT_EQ(43, third->rect.m_XMin);
    }

    TEST_F(AutoLayout, EmptyGroupsAndSpacesMeasureAsTheirPartsSay)
    {
        Ref<TarvoEngine::GUIStyle> padded = New<TarvoEngine::GUIStyle>();
        padded->get_padding()->set_left(3);
        padded->get_padding()->set_right(4);
        padded->get_padding()->set_top(1);
        Ref<AutoLayoutGroup> empty = New<AutoLayoutGroup>();
        empty->set_style(padded);
        // A weight to be found again after measuring. That it equals the padding sum 3 + 4 = 7 in
        // the width checks is a coincidence.
        empty->stretchWidth = 7;
        empty->CalcWidth();
        empty->CalcHeight();
        EXPECT_EQ(7, empty->minWidth);
        EXPECT_EQ(7, empty->maxWidth);
        EXPECT_EQ(1, empty->minHeight);
        EXPECT_EQ(7, empty->stretchWidth) << "the weights are kept";
        // The test never sets 100: it is the value the group starts with, left alone because there
        // are no children.
        EXPECT_EQ(100, empty->childMinWidth) << "nothing is summed";

        Ref<AutoLayoutGroup> spaces = Horizontal({ Space(10), Space(20) });
        spaces->spacing = 4;
        spaces->CalcWidth();
        // The two spaces add up to 30 and the spacing of 4 is taken off once, giving 26; it is not
        // added between them.
        EXPECT_EQ(26, spaces->childMinWidth);
        EXPECT_EQ(26, spaces->childMaxWidth);
    }

    TEST_F(AutoLayout, AnEmptyStyleGroupTakesItsChildrensMarginsByTheOtherAxissFlag)
    {
        Ref<TarvoEngine::GUIStyle> margined = New<TarvoEngine::GUIStyle>();
        margined->get_margin()->set_left(6);
        margined->get_margin()->set_right(8);
        // The child is 20 wide with margins 6 and 8. Moved to the group's own margin they leave
        // its width at 20; kept as padding they make it 20 + 6 + 8 = 34, and the group's own left
        // margin is 0.
        const struct
        {
            const char* what;
            Ref<Options> options;
            float minWidth;
            int32_t ownLeft;
        } cases[] = {
            // Without options the margins move to the group's own margin.
            { "no option", Ref<Options>(), 20, 6 },
            // A height option keeps them as padding in the width pass.
            { "fixed height", OptionsOf({ Option(AutoLayoutOptionKind::FixedHeight, 30.0f) }), 34, 0 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Ref<AutoLayoutGroup> group = New<AutoLayoutGroup>();
            // Options go in before CalcWidth, because that pass decides where the children's
            // margins end up.
            group->ApplyOptions(c.options);
            group->Add(New<AutoLayoutEntry>(20, 20, 10, 10, margined));
            group->CalcWidth();
            EXPECT_EQ(c.minWidth, group->minWidth);
            EXPECT_EQ(c.ownLeft, group->get_margin()->get_left());
        }
    }

    TEST_F(AutoLayout, GetNextPastTheEndRaisesAndChangesNothing)
    {
        // No layout pass runs in this test, so the debug text at the end shows the group at 0 to 0
        // and the child with the limits it was made with.
        Ref<AutoLayoutGroup> group = Horizontal({ Control(1, 1, 0) });
        // Compares the objects themselves, so an equal copy would not pass.
        EXPECT_EQ(group->entries->get_Item(0).GetObject(), group->GetNext().GetObject());
        EXPECT_EQ("System.ArgumentException: The layout group has no entry 1: it holds 1 during the Repaint event.", RaisedBy([&] { group->GetNext(); }));
        // The failed call leaves the cursor at 1, just past the only entry, where the successful
        // call had put it.
        EXPECT_EQ(1, group->cursor);
        group->ResetCursor();
        EXPECT_EQ(0, group->cursor);
        // The debug text: the group, then its child indented.
        EXPECT_EQ(" AutoLayoutGroup: left 0 right 0 top 0 bottom 0, width 0 to 0 (stretches), height 0 to 0\n     AutoLayoutEntry: left 0 right 0 top 0 bottom 0, width 1 to 1, height 10 to 10",
            std::string(ScriptStringToUTF8(group->ToString()).c_str()));
    }
}
