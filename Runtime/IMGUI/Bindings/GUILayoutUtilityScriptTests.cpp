// Automatic layout across events: recording in a Layout event, laying the
// tree out on the screen or bounded, replaying it in later events, the
// replay's mismatch errors, and the caches kept per behaviour and window.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/IMGUI/Event.h"
#include "Scripts/Engine/IMGUI/GUIContent.h"
#include "Scripts/Engine/IMGUI/GUILayoutUtility.h"
#include "Scripts/Engine/IMGUI/Layout/AutoLayoutWrapEntry.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyle.h"

namespace GUILayoutUtilityTests
{
    using namespace TarvoEngine;
    using Options = GUILayoutUtility::Options;
    using Style = TarvoEngine::GUIStyle;

    // What the measuring call was last asked to fit, and what it answers.
    Vector2f s_Constraint;
    // A size that no request in the tests passes in, so a 70 found in an entry must have come from
    // the measuring call.
    Vector2f s_MeasuredSize(70, 12);

    void MeasureDouble(intptr_t, ScriptObject*, Vector2f* maxSize, Vector2f* out)
    {
        s_Constraint = *maxSize;
        *out = s_MeasuredSize;
    }

    using MeasureCall = ScopedInternalCallDouble<void(intptr_t, ScriptObject*, Vector2f*, Vector2f*)>;
    const char kMeasureCall[] = "TarvoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints";

    // Keeps the order of the list, which matters because a later option can override an earlier
    // one of the same kind. Each float is boxed, as the option holds its value as an object.
    Ref<Options> OptionsOf(std::initializer_list<std::pair<AutoLayoutOptionKind, float>> list)
    {
        Ref<Options> options = Options::New(static_cast<int64_t>(list.size()));
        int64_t i = 0;
        for (const auto& [kind, value] : list)
            options->Set(i++, New<AutoLayoutOption>(kind, AsObject(value)));
        return options;
    }

    // The plain group type, for the calls that create their group from a script type.
    Ref<Type> GroupType() { return Type::Of(AutoLayoutGroup::StaticClass()); }

    // Cuts each number to a whole one, so it suits expectations in whole points only.
    std::string RectText(const Rect& r)
    {
        return std::to_string(int(r.get_x())) + " " + std::to_string(int(r.get_y())) + " " + std::to_string(int(r.get_width())) + " " +
            std::to_string(int(r.get_height()));
    }

    class GUILayoutUtilityScript : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The module first, then an event for the layout code to read, then a depth of 1,
            // without which rect requests raise.
            IMGUIModuleInitialize();
            Event::set_current(New<Event>());
            GetCurrentGUIState().onGUIDepth = 1;
        }
        void TearDown() override { IMGUIModuleCleanup(); }

        // Starts the behaviour's pass for an event of this type.
        void Pass(EventType type, int32_t instanceID = 1)
        {
            // The type has to be set before the pass begins, because the pass looks at it to
            // choose between recording and replaying.
            Event::get_current()->set_type(type);
            GUILayoutUtility::BeginLayoutPass(instanceID);
        }

        // A fixed-size request in the empty style, so margins or padding do not shift the expected
        // rects.
        Rect Space(float width, float height) { return GUILayoutUtility::GetRect(width, height, Style::get_none(), Ref<Options>()); }

        ScriptFrameScope m_Frame;
        TestScreenManager m_Screen;
    };

    TEST_F(GUILayoutUtilityScript, ALayoutEventRecordsAndLaterEventsReplayInCallOrder)
    {
        Pass(EventType::Layout);
        // While recording no position is known yet, since later entries can still change it. The
        // caller gets a 1 by 1 placeholder instead.
        EXPECT_EQ("0 0 1 1", RectText(Space(30, 20)));
        EXPECT_EQ("0 0 1 1", RectText(Space(40, 10)));
        GUILayoutUtility::LayoutScreen();

        // A Used event hands out placeholders as well, even though the tree has been laid out by
        // now.
        Pass(EventType::Used);
        EXPECT_EQ("0 0 1 1", RectText(Space(30, 20)));
        Pass(EventType::Repaint);
        // The empty style stretches across the screen's 320 points.
        EXPECT_EQ("0 0 320 20", RectText(Space(30, 20)));
        // The second entry starts where the first ends, at y 20. The replay goes by call order
        // alone: no key ties a request to its entry.
        EXPECT_EQ("0 20 320 10", RectText(Space(40, 10)));
        // Two entries were recorded, at positions 0 and 1, so a third request asks for position 2
        // and raises.
        EXPECT_EQ("System.ArgumentException: The layout group has no entry 2: it holds 2 during the Repaint event.", RaisedBy([&] { Space(1, 1); }));
    }

    TEST_F(GUILayoutUtilityScript, AContentRequestMakesAWrapEntryOnlyForAStyleWhoseHeightFollowsItsWidth)
    {
        MeasureCall measure{ kMeasureCall, &MeasureDouble };
        const Ref<GUIContent> content = New<GUIContent>();
        const Ref<Style> style = New<Style>();
        // Word wrap alone gives a wrap entry. The next two requests keep it on and each add one
        // thing that makes the height independent of the width: showing only the image, then a
        // fixed height.
        style->set_wordWrap(true);
        Pass(EventType::Layout);
        GUILayoutUtility::GetRect(content, style, Ref<Options>());
        // The same style object is changed between requests, so the kind of entry has to be
        // settled at the time of each request.
        style->set_imagePosition(ImagePosition::ImageOnly);
        GUILayoutUtility::GetRect(content, style, Ref<Options>());
        style->set_imagePosition(ImagePosition::ImageLeft);
        style->set_fixedHeight(5);
        GUILayoutUtility::GetRect(content, style, Ref<Options>());
        const Ref<List<Ref<AutoLayoutEntry>>> entries = GUILayoutUtility::Working()->currentGroup->entries;
        EXPECT_TRUE(Is<AutoLayoutWrapEntry>(entries->get_Item(0)));
        EXPECT_FALSE(Is<AutoLayoutWrapEntry>(entries->get_Item(1)));
        EXPECT_FALSE(Is<AutoLayoutWrapEntry>(entries->get_Item(2)));
        // A style without wrapping is measured at once, and the entry takes the double's width of
        // 70.
        EXPECT_EQ(70, entries->get_Item(1)->maxWidth);
    }

    TEST_F(GUILayoutUtilityScript, TheLastMaxWidthConstrainsTheMeasureAndEveryOptionThenApplies)
    {
        MeasureCall measure{ kMeasureCall, &MeasureDouble };
        Pass(EventType::Layout);
        // Two MaxWidth options in a row tell apart the two ways they are read: the measuring
        // constraint takes the last one, 80, while the entry applies both in turn.
        GUILayoutUtility::GetRect(New<GUIContent>(), Style::get_none(),
            OptionsOf({ { AutoLayoutOptionKind::MaxWidth, 50 }, { AutoLayoutOptionKind::MaxWidth, 80 }, { AutoLayoutOptionKind::MaxHeight, 9 } }));
        EXPECT_EQ(80, s_Constraint.x);
        EXPECT_EQ(9, s_Constraint.y);
        const Ref<AutoLayoutEntry> entry = GUILayoutUtility::Working()->currentGroup->entries->get_Item(0);
        // The measured width of 70 is brought down to 50 by the first option. The second raises
        // the maximum to 80 again but leaves the minimum at 50, so the order of the options shows
        // in the result.
        EXPECT_EQ(50, entry->minWidth);
        EXPECT_EQ(80, entry->maxWidth);
    }

    TEST_F(GUILayoutUtilityScript, AnAreaKeepsItsRecordedSizeAndABoundedRootItsMeasuredMaximum)
    {
        Pass(EventType::Layout);
        Space(30, 20);
        const Ref<AutoLayoutGroup> area = GUILayoutUtility::BeginLayoutArea(Style::get_none(), GroupType());
        // Position and size are set by hand, and equal minimum and maximum leave the layout no
        // room to change the size.
        area->rect = Rect(5, 6, 200, 100);
        area->minWidth = area->maxWidth = 200;
        area->minHeight = area->maxHeight = 100;
        // Larger than the area on purpose: the area must stay at 200 by 100.
        Space(300, 300);
        GUILayoutUtility::EndLayoutGroup();
        GUILayoutUtility::LayoutBounded();
        const Ref<AutoLayoutCache> working = GUILayoutUtility::Working();
        EXPECT_EQ("5 6 200 100", RectText(area->rect));
        // The root covers just its own 30 by 20 entry. Areas are kept in a separate list and do
        // not add to its size.
        EXPECT_EQ("0 0 30 20", RectText(working->currentGroup->rect));
        // The areas are rewound as well, so the replay meets them from the first one on.
        EXPECT_EQ(0, working->areas->cursor);
        // On the whole screen the root takes the screen's width in points.
        GetCurrentGUIState().pixelsPerPoint = 2;
        // Laying out the same tree again replaces the bounded size: 320 pixels at 2 pixels per
        // point make 160 points.
        GUILayoutUtility::LayoutScreen();
        EXPECT_EQ(160, working->currentGroup->rect.get_width());
    }

    TEST_F(GUILayoutUtilityScript, ReplayMismatchesRaiseOrHandOutTheGroupsRect)
    {
        Pass(EventType::Layout);
        // Records two entries in the root: a plain one of 10 by 10, then a group fixed at 25 wide
        // that holds a 5 by 5 entry.
        Space(10, 10);
        GUILayoutUtility::BeginLayoutGroup(Style::get_none(), OptionsOf({ { AutoLayoutOptionKind::FixedWidth, 25 } }), GroupType());
        Space(5, 5);
        GUILayoutUtility::EndLayoutGroup();
        GUILayoutUtility::LayoutScreen();

        Pass(EventType::Repaint);
        // The replay stands at the plain entry, where a group cannot be begun.
        EXPECT_EQ("System.ArgumentException: A layout group was begun where the Layout event recorded none, during the Repaint event: the GUI calls "
                  "differ between Layout and this event.",
            RaisedBy([&] { GUILayoutUtility::BeginLayoutGroup(Style::get_none(), Ref<Options>(), GroupType()); }));
        // A rect request where the group was recorded gets the group's rect.
        EXPECT_EQ("0 10 25 5", RectText(Space(10, 10)));

        // A Used event records a new group instead of replaying.
        Pass(EventType::Used);
        const Ref<AutoLayoutGroup> root = GUILayoutUtility::Working()->currentGroup;
        const Ref<AutoLayoutGroup> added = GUILayoutUtility::BeginLayoutGroup(Style::get_none(), Ref<Options>(), GroupType());
        // The two recorded entries are kept and the new group is appended as the third, at index
        // 2.
        EXPECT_EQ(3, root->entries->get_Count());
        EXPECT_EQ(added.GetObject(), root->entries->get_Item(2).GetObject());
        GUILayoutUtility::EndLayoutGroup();
        EXPECT_EQ(root.GetObject(), GUILayoutUtility::Working()->currentGroup.GetObject());
        // Ending the root as well leaves no current group.
        GUILayoutUtility::EndLayoutGroup();
        EXPECT_TRUE(GUILayoutUtility::Working()->currentGroup.IsNull());
    }

    TEST_F(GUILayoutUtilityScript, CachesAreKeptPerInstanceAndPerWindow)
    {
        // The flag picks between two separate sets of caches, so a behaviour and a window may
        // share the number 3 without sharing a layout.
        const Ref<AutoLayoutCache> layout = GUILayoutUtility::SelectLayoutCache(3, false);
        const Ref<AutoLayoutCache> window = GUILayoutUtility::SelectLayoutCache(3, true);
        EXPECT_NE(layout.GetObject(), window.GetObject());
        // Checked right after the window's cache was selected: selecting also makes a cache the
        // working one. The comparison goes through the current group and not the cache object.
        EXPECT_EQ(window->currentGroup.GetObject(), GUILayoutUtility::Working()->currentGroup.GetObject());
        // Asking again with the same id returns the same cache, which is what lets a Repaint find
        // what Layout recorded.
        EXPECT_EQ(layout.GetObject(), GUILayoutUtility::SelectLayoutCache(3, false).GetObject());
        EXPECT_NE(layout.GetObject(), GUILayoutUtility::SelectLayoutCache(4, false).GetObject());

        // A window's Layout event gives its root the window's id and style.
        Event::get_current()->set_type(EventType::Layout);
        const Ref<Style> style = New<Style>();
        GUILayoutUtility::BeginWindowLayout(9, style, OptionsOf({ { AutoLayoutOptionKind::FixedWidth, 60 } }));
        // Fetched again by id, so the root checked here is the one a later event of window 9 would
        // get.
        const Ref<AutoLayoutGroup> root = GUILayoutUtility::SelectLayoutCache(9, true)->currentGroup;
        EXPECT_EQ(9, root->windowID);
        EXPECT_EQ(style.GetObject(), root->get_style().GetObject());
        EXPECT_EQ(60, root->maxWidth);
    }

    TEST_F(GUILayoutUtilityScript, BadRequestsRaiseTheirArgumentErrors)
    {
        // AutoLayoutEntry is the type the entry lists hold, groups included, but it is not itself
        // a group, so it is refused.
        EXPECT_EQ("System.ArgumentException: A layout group's type must be AutoLayoutGroup or derive from it.",
            RaisedBy([&] { GUILayoutUtility::CreateGroupOfType(Type::Of(AutoLayoutEntry::StaticClass())); }));
        EXPECT_TRUE(Is<AutoLayoutGroup>(GUILayoutUtility::CreateGroupOfType(GroupType())));
        // Beginning the pass still works at depth 0; it is the rect request that raises.
        GetCurrentGUIState().onGUIDepth = 0;
        Pass(EventType::Layout);
        EXPECT_EQ("System.ArgumentException: GUI functions can only be called from inside OnGUI.",
            RaisedBy([&] { GUILayoutUtility::GetRect(GUIContent::get_none(), Style::get_none(), Ref<Options>()); }));
        // The request raised before it recorded anything, so a failed call leaves no entry behind
        // to shift the replay.
        EXPECT_EQ(0, GUILayoutUtility::Working()->currentGroup->entries->get_Count());
    }
}
