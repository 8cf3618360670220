/*
 * Exercises control ids, Tab order and event filtering on the state of display 0, which the
 * fixture creates before each test and destroys after it. Ids are requested between BeginPassIDs
 * and EndPass, as a real pass would do, with the event type set beforehand because the requests
 * read it. A ControlIDList reused over several passes shows which ids are kept, while a new list
 * per case keeps table rows independent.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

namespace GUIControlIDsTests
{
    class GUIControlIDs : public testing::Test
    {
    protected:
        void SetUp() override { CreateGUIStates(); }
        void TearDown() override { DestroyGUIStates(); }

        DisplayGUIState& State() { return GetGUIState(0); }

        // One pass asking for the hints in order; its ids.
        std::vector<int32_t> Pass(ControlIDList& ids, const std::vector<int32_t>& hints, int64_t type = kEventMouseDown)
        {
            State().currentEvent->type = type;
            // Called with the same list again, this rewinds the cursor and keeps the entries,
            // which is what lets a second pass find the earlier ids.
            BeginPassIDs(State(), ids);
            std::vector<int32_t> result;
            for (int32_t hint : hints)
                result.push_back(GetControlID(State(), hint, kFocusKeyboard));
            EndPass(State());
            return result;
        }
    };

    // After the third pass the list holds hints 1, 2, 3, 9, 2, 3. Hint 1 matches the first entry,
    // 9 is appended as the fourth and moves the cursor to the end, so 2 and 3 are appended once
    // more instead of matching the old entries.
    TEST_F(GUIControlIDs, TheSameHintsGiveTheSameIdsAndAnInsertedControlNewOnes)
    {
        ControlIDList ids;
        const std::vector<int32_t> first = Pass(ids, { 1, 2, 3 });
        EXPECT_EQ(first, Pass(ids, { 1, 2, 3 }));
        // Hint 9 is new, and matching goes on behind the entry it appends:
        // 2 and 3, which lie before it, get new ids too.
        const std::vector<int32_t> inserted = Pass(ids, { 1, 9, 2, 3 });
        EXPECT_EQ(first[0], inserted[0]);
        for (size_t i = 1; i < inserted.size(); ++i)
            for (int32_t old : first)
                EXPECT_NE(old, inserted[i]) << i;
    }

    TEST_F(GUIControlIDs, UsedEventsAndRequestsOutsideAPass)
    {
        ControlIDList ids;
        Pass(ids, { 1 });
        const size_t entries = ids.entries.size();
        // Hint 5 isn't in the list, so on any other event type it would have been appended; the
        // entry count below shows that a used event leaves the list alone.
        EXPECT_EQ(std::vector<int32_t>{ -1 }, Pass(ids, { 5 }, kEventUsed));
        EXPECT_EQ(entries, ids.entries.size());
        // The current event is still of the used type from the pass above, yet the answer is a new
        // id and not -1, because the missing list is checked first. Asking twice for hint 1 takes
        // two successive values from the shared counter.
        const int32_t outside = GetControlID(State(), 1, kFocusNative);
        EXPECT_EQ(outside + 1, GetControlID(State(), 1, kFocusNative));
    }

    TEST_F(GUIControlIDs, RectsAreRecordedForFocusableRequestsOutsideLayoutAndUsed)
    {
        struct RectCase
        {
            int64_t type;
            int32_t focus;
            bool recorded;
        };
        // Focus types 1 and 3 are focusable, 0 and 2 are not. The focusable layout row shows that
        // the event type alone can prevent recording.
        const RectCase cases[] = {
            { kEventRepaint, kFocusKeyboard, true }, { kEventRepaint, kFocusPassive, false }, { kEventRepaint, kFocusNative, false },
            { kEventRepaint, 3, true }, { kEventLayout, kFocusKeyboard, false }, { kEventUsed, kFocusKeyboard, false },
        };
        for (const RectCase& c : cases)
        {
            ControlIDList ids;
            State().currentEvent->type = c.type;
            BeginPassIDs(State(), ids);
            GetControlIDWithRect(State(), 7, c.focus, Rectf(1, 2, 3, 4));
            EndPass(State());
            // The used event appends no entry, so the emptiness test has to come before
            // entries[0]. In the other rows that record nothing, an entry exists but keeps its
            // initial rect of -1 values.
            const bool recorded = !ids.entries.empty() && ids.entries[0].rect == Rectf(1, 2, 3, 4);
            EXPECT_EQ(c.recorded, recorded) << c.type << " " << c.focus;
        }
    }

    // Lists whose focusable ids were met in a KeyDown pass with the keyboard
    // control set.
    struct TabCase
    {
        const char* name;
        // One inner vector per list, in Tab order; the values serve as hint and id alike.
        std::vector<std::vector<int32_t>> lists;
        // 0 matches none of the ids, so no list is marked as found.
        int32_t keyboardControl;
        bool forward;
        int32_t expected;
    };

    TEST_F(GUIControlIDs, TabAndShiftTabMoveAcrossTheFocusableIds)
    {
        // For Shift+Tab from 8, the second list is found but has no previous id, so the search
        // starts at the list before it and returns its last, 7. With no keyboard control, forward
        // starts at the first list and backward at the last one.
        const TabCase cases[] = {
            { "Tab from 6", { { 5, 6, 7 } }, 6, true, 7 },
            { "Shift+Tab from 6", { { 5, 6, 7 } }, 6, false, 5 },
            { "Tab from the last wraps in one list", { { 5, 6, 7 } }, 7, true, 5 },
            { "Tab from the last goes to the next list", { { 5, 6, 7 }, { 8, 9 } }, 7, true, 8 },
            { "Shift+Tab from a list's first goes to the list before", { { 5, 6, 7 }, { 8, 9 } }, 8, false, 7 },
            { "no keyboard control: the first list's first", { { 5, 6 }, { 8 } }, 0, true, 5 },
            { "no keyboard control backwards: the last list's last", { { 5, 6 }, { 8 } }, 0, false, 8 },
            { "nothing focusable", { {} }, 0, true, 0 },
        };
        for (const TabCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Sized once up front, so the addresses collected in pointers stay valid through the
            // loop.
            std::vector<ControlIDList> lists(c.lists.size());
            dynamic_array<ControlIDList*> pointers(kMemTempAlloc);
            State().keyboardControl = c.keyboardControl;
            // Neighbours are recorded only for KeyDown with the display enabled; BeginPassIDs
            // below sets the enabled flag.
            State().currentEvent->type = kEventKeyDown;
            for (size_t i = 0; i < lists.size(); ++i)
            {
                BeginPassIDs(State(), lists[i]);
                for (int32_t id : c.lists[i])
                {
                    // Each id asked for by its own hint; the ids come from
                    // the shared counter, so map them by position.
                    ControlIDEntry entry = { id, id, true, Rectf() };
                    // Appended just before its request, so the entry sits exactly at the cursor
                    // and is matched with its given id. If the id were 0, the request would
                    // discard the match and draw a new id from the counter.
                    lists[i].entries.push_back(entry);
                    GetControlID(State(), id, kFocusKeyboard);
                }
                EndPass(State());
                pointers.push_back(&lists[i]);
            }
            EXPECT_EQ(c.expected, NextKeyboardControl(pointers, c.forward));
        }
    }

    TEST_F(GUIControlIDs, TheTypeAControlSees)
    {
        struct TypeCase
        {
            const char* name;
            bool enabled;
            bool mouseInside;
            // 0 means no control is hot, which sends the case through FilteredEventType; the rows
            // with 4 take the rules for a hot control.
            uint32_t hot;
            int32_t keyboard;
            int32_t id;
            int64_t type;
            int64_t expected;
        };
        // The key rows both have the mouse outside the clip and control 4 hot: id 2 gets the key
        // only because it is the keyboard control, and id 1 is neither. In the last row the
        // display is disabled, but with a hot control type 30 returns before that flag is looked
        // at.
        const TypeCase cases[] = {
            { "disabled press", false, true, 0, 0, 1, kEventMouseDown, kEventIgnore },
            { "disabled repaint", false, true, 0, 0, 1, kEventRepaint, kEventRepaint },
            { "disabled layout", false, true, 0, 0, 1, kEventLayout, kEventLayout },
            { "disabled used", false, true, 0, 0, 1, kEventUsed, kEventUsed },
            { "disabled drag update", false, true, 0, 0, 1, kEventDragUpdate, kEventIgnore },
            { "press outside the clip", true, false, 0, 0, 1, kEventMouseDown, kEventIgnore },
            { "release outside the clip", true, false, 0, 0, 1, kEventMouseUp, kEventIgnore },
            { "context click outside the clip", true, false, 0, 0, 1, kEventContextClick, kEventIgnore },
            { "move outside the clip", true, false, 0, 0, 1, kEventMouseMove, kEventMouseMove },
            { "press inside the clip", true, true, 0, 0, 1, kEventMouseDown, kEventMouseDown },
            { "the hot control, outside the clip", true, false, 4, 0, 4, kEventMouseDrag, kEventMouseDrag },
            { "another control while one is hot", true, false, 4, 0, 1, kEventMouseDrag, kEventIgnore },
            { "a key for the keyboard control", true, false, 4, 2, 2, kEventKeyDown, kEventKeyDown },
            { "a key for another control", true, false, 4, 2, 1, kEventKeyDown, kEventIgnore },
            { "a type above 21", false, false, 4, 0, 1, 30, 30 },
        };
        for (const TypeCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            State().enabled = c.enabled ? 1 : 0;
            State().clip.mouseInside = c.mouseInside;
            State().keyboardControl = c.keyboard;
            GetSharedGUIState().hotControl = c.hot;
            // A separate event, since the filter takes the type from its argument and not from the
            // state's current event.
            InputEventRecord event(0);
            event.type = c.type;
            EXPECT_EQ(c.expected, EventTypeForControl(State(), event, c.id));
        }
        // The hot control belongs to the shared state and not to display 0, and any value but 0
        // changes how events are filtered.
        GetSharedGUIState().hotControl = 0;
    }
}
