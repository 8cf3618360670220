#pragma once
// Control identifiers and keyboard focus. A control is recognised from one
// pass to the next by the id it asks for in the same order in every pass;
// Tab and Shift+Tab move the keyboard control across the focusable ids; a
// control sees the event type filtered by the enabled flag, the clip and
// the hot and keyboard controls.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Containers/DynamicArray.h"

struct ControlIDList;
struct DisplayGUIState;
struct InputEventRecord;

// TarvoEngine.FocusType.
enum GUIFocusType : int32_t
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2
};

// A fresh id outside a pass; -1 during a used event.
int32_t GetControlID(DisplayGUIState& state, int32_t hint, int32_t focusType);
// The same, recording the rect of a focusable request outside layout and
// used events.
int32_t GetControlIDWithRect(DisplayGUIState& state, int32_t hint, int32_t focusType, const Rectf& rect);
// The start of an OnGUI or window pass with the list.
void BeginPassIDs(DisplayGUIState& state, ControlIDList& ids);
void EndPass(DisplayGUIState& state);
// The keyboard control after Tab (forward) or Shift+Tab; 0 for none.
int32_t NextKeyboardControl(const dynamic_array<ControlIDList*>& lists, bool forward);
int64_t FilteredEventType(const DisplayGUIState& state, const InputEventRecord& event);
int64_t EventTypeForControl(const DisplayGUIState& state, const InputEventRecord& event, int32_t id);
