/*
 * Hands out control ids that stay the same between passes, and decides which event type a control
 * sees. BeginPassIDs rewinds a list's cursor but keeps its entries, so requests made in the same
 * order find their earlier ids again. During a KeyDown pass the same requests also record the
 * neighbours of the keyboard control, which NextKeyboardControl reads afterwards to move the focus
 * across several lists. The event filters use no list, only the display's flags, its clip and the
 * shared hot control.
 */
#include "Runtime/IMGUI/GUIControlIDs.h"

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

namespace
{
    // True for 1 and for values from 3 up; 0, 2 and negative values are not focusable.
    bool IsFocusable(int32_t focusType)
    {
        return focusType == kFocusKeyboard || focusType > kFocusPassive;
    }

    // The entry the request matched or appended; null outside a pass or in
    // a used event (then *id is the answer).
    ControlIDEntry* MatchControlID(DisplayGUIState& state, int32_t hint, int32_t focusType, int32_t* id)
    {
        // Tested before the event type, so a request outside a pass gets a new id even when the
        // current event is used. Such an id is not stored and won't come back.
        ControlIDList* list = state.idList;
        if (list == nullptr)
        {
            *id = int32_t(state.shared->nextId++);
            return nullptr;
        }
        // Neither the cursor nor the list changes, so the entries are intact for the next pass.
        if (state.currentEvent->type == kEventUsed)
        {
            *id = -1;
            return nullptr;
        }
        ControlIDEntry* entry = nullptr;
        // Searches only from the cursor on, so a hint used twice in a pass gets two entries: the
        // first request takes one and moves the cursor past it, the second takes the next. Entries
        // skipped over can't be matched again in this pass.
        for (size_t i = size_t(list->index); i < list->entries.size(); ++i)
        {
            if (list->entries[i].hint == hint)
            {
                list->index = int32_t(i + 1);
                // An entry with id 0 counts as no match, and a fresh one is appended below.
                if (list->entries[i].id != 0)
                    entry = &list->entries[i];
                break;
            }
        }
        if (entry == nullptr)
        {
            const ControlIDEntry fresh = { hint, int32_t(state.shared->nextId++), IsFocusable(focusType), Rectf(-1.0f, -1.0f, -1.0f, -1.0f) };
            list->entries.push_back(fresh);
            // The cursor goes behind the new entry, so later requests in this pass append as well.
            list->index = int32_t(list->entries.size());
            // Points into the array, so it holds only until the next append to this list.
            entry = &list->entries.back();
        }
        *id = entry->id;
        // Records Tab neighbours. With ids 5, 6, 7 and keyboard control 6: 5 becomes first and
        // previous, 6 moves tabState to 2, 7 becomes next and moves it to 3, and last ends as 7.
        if (state.currentEvent->type == kEventKeyDown && state.enabled != 0 && IsFocusable(focusType))
        {
            if (list->tabState == 1)
            {
                if (list->first == -1)
                    list->first = *id;
                if (*id == state.keyboardControl)
                {
                    list->tabState = 2;
                    list->found = true;
                }
                else
                    list->previous = *id;
            }
            else if (list->tabState == 2)
            {
                list->next = *id;
                list->tabState = 3;
            }
            list->last = *id;
        }
        return entry;
    }

    bool IsMouseKind(int64_t type)
    {
        return type == kEventMouseDown || type == kEventMouseUp || type == kEventMouseMove || type == kEventMouseDrag
            || type == kEventMouseEnterWindow || type == kEventMouseLeaveWindow;
    }
}

int32_t GetControlID(DisplayGUIState& state, int32_t hint, int32_t focusType)
{
    int32_t id = 0;
    MatchControlID(state, hint, focusType, &id);
    return id;
}

int32_t GetControlIDWithRect(DisplayGUIState& state, int32_t hint, int32_t focusType, const Rectf& rect)
{
    int32_t id = 0;
    ControlIDEntry* entry = MatchControlID(state, hint, focusType, &id);
    // Read before entry is tested, so currentEvent must be set even when no pass is open.
    const int64_t type = state.currentEvent->type;
    if (entry != nullptr && type != kEventLayout && type != kEventUsed && IsFocusable(focusType))
        entry->rect = rect;
    return id;
}

void BeginPassIDs(DisplayGUIState& state, ControlIDList& ids)
{
    // The list is borrowed and must outlive the pass; EndPass drops the pointer.
    state.idList = &ids;
    ids.index = 0;
    // -1 stands for none; NextKeyboardControl tests for it.
    ids.first = ids.last = ids.previous = ids.next = -1;
    ids.found = false;
    ids.tabState = 1;
    state.color = state.backgroundColor = state.contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    state.enabled = 1;
    state.changed = 0;
    state.depth = 1;
    ++state.onGUIDepth;
}

void EndPass(DisplayGUIState& state)
{
    state.idList = nullptr;
    --state.onGUIDepth;
}

// The lists must be non-null and have been through a KeyDown pass, since only that fills in their
// neighbours.
int32_t NextKeyboardControl(const dynamic_array<ControlIDList*>& lists, bool forward)
{
    const int32_t count = int32_t(lists.size());
    if (count == 0)
        return 0;
    int32_t current = -1;
    for (int32_t i = 0; i < count; ++i)
    {
        if (lists[size_t(i)]->found)
        {
            current = i;
            break;
        }
    }
    if (forward)
    {
        if (current >= 0 && lists[size_t(current)]->next != -1)
            return lists[size_t(current)]->next;
        // Starts behind the current list and wraps, reaching the current list last. With a single
        // list the start is (0 + 1) % 1 = 0, so Tab on its last id returns to its own first.
        const int32_t start = current >= 0 ? (current + 1) % count : 0;
        for (int32_t step = 0; step < count; ++step)
        {
            const ControlIDList* list = lists[size_t((start + step) % count)];
            if (list->first != -1)
                return list->first;
        }
        return 0;
    }
    if (current >= 0 && lists[size_t(current)]->previous != -1)
        return lists[size_t(current)]->previous;
    // Backwards from the list before the current one, down to and including
    // the current one itself.
    const int32_t start = current >= 0 ? (current - 1 + count) % count : count - 1;
    for (int32_t step = 0; step < count; ++step)
    {
        // Adding count keeps the index from going negative before the remainder is taken.
        const ControlIDList* list = lists[size_t((start - step + count) % count)];
        if (list->last != -1)
            return list->last;
    }
    return 0;
}

int64_t FilteredEventType(const DisplayGUIState& state, const InputEventRecord& event)
{
    const int64_t type = event.type;
    if (state.enabled == 0)
        return type == kEventRepaint || type == kEventLayout || type == kEventUsed ? type : int64_t(kEventIgnore);
    if (state.clip.mouseInside)
        return type;
    // Outside the clip only these types are hidden; moves, mouse drags and keys still pass.
    if (type == kEventMouseDown || type == kEventMouseUp || type == kEventDragUpdate || type == kEventDragPerform || type == kEventContextClick)
        return kEventIgnore;
    return type;
}

int64_t EventTypeForControl(const DisplayGUIState& state, const InputEventRecord& event, int32_t id)
{
    const uint32_t hot = state.shared->hotControl;
    if (hot == 0)
        return FilteredEventType(state, event);
    const int64_t type = event.type;
    // While a control is hot, types above this one skip the enabled and clip checks.
    if (type > kEventMouseLeaveWindow)
        return type;
    const bool enabled = state.enabled != 0;
    const bool isHot = uint32_t(id) == hot;
    // Being hot replaces the clip test but not the enabled flag. A control that isn't hot still
    // sees the event if the mouse is inside the clip.
    if (IsMouseKind(type))
        return enabled && (state.clip.mouseInside || isHot) ? type : int64_t(kEventIgnore);
    // Here the hot control and the keyboard control get the event even when disabled or outside
    // the clip.
    if (type == kEventKeyDown || type == kEventKeyUp || type == kEventScrollWheel)
        return (enabled && state.clip.mouseInside) || isHot || id == state.keyboardControl ? type : int64_t(kEventIgnore);
    return type;
}
