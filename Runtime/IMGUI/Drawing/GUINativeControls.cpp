/*
 * Turns the current event into clicks for buttons and toggles, and draws them and labels on
 * repaints. Button and toggle share one handler: a press inside the rect takes hotControl, and the
 * release gives it up and counts as a click only if it is inside too. The two halves come as
 * separate events, so a control needs the same id in both. An event that is acted on becomes
 * kEventUsed.
 */
#include "Runtime/IMGUI/Drawing/GUINativeControls.h"

#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

namespace
{
const uint16_t kSpaceKey = 32;

// A click: true when the event completes one. Repaints draw with on.
bool HandleClick(DisplayGUIState& state, const Rectf& rect, int32_t id, const GUIContentData& content, const GUIStyle& style, bool on)
{
    InputEventRecord* event = state.currentEvent;
    if (event == nullptr || state.shared == nullptr)
        return false;
    SharedGUIState& shared = *state.shared;
    // Read before the switch, because the release clears hotControl and still has to know who held
    // it.
    const bool hot = shared.hotControl == uint32_t(id);
    switch (EventTypeForControl(state, *event, id))
    {
        case kEventMouseDown:
            if (GUIRectContains(rect, event->mousePosition))
            {
                shared.hotControl = uint32_t(id);
                event->type = kEventUsed;
            }
            return false;
        case kEventMouseUp:
            if (!hot)
                return false;
            // Given up before the rect is tested, so that a release outside also frees the mouse.
            // Otherwise the control would stay hot after a cancelled click.
            shared.hotControl = 0;
            event->type = kEventUsed;
            if (!GUIRectContains(rect, event->mousePosition))
                return false;
            state.changed = 1;
            return true;
        // Drags are consumed while this control holds the mouse, even outside its rect, so that
        // controls handled later do not react to them.
        case kEventMouseDrag:
            if (hot)
                event->type = kEventUsed;
            return false;
        case kEventKeyDown:
            if (event->keyCode != kSpaceKey || state.keyboardControl != id)
                return false;
            event->type = kEventUsed;
            state.changed = 1;
            return true;
        case kEventRepaint:
            DrawStyleForControl(style, state, rect, content, id, on);
            return false;
        default:
            return false;
    }
}
}

bool DoButton(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    // The id is asked for on every event, whatever its type, as the press and the release must
    // find the same one.
    const int32_t id = GetControlIDWithRect(state, kGUIButtonHint, kFocusNative, rect);
    return HandleClick(state, rect, id, content, style, false);
}

bool DoToggle(DisplayGUIState& state, const Rectf& rect, int32_t id, bool value, const GUIContentData& content, const GUIStyle& style)
{
    // The value also picks the look: on a repaint no click is reported, so a value of true is
    // drawn on and returned unchanged.
    return HandleClick(state, rect, id, content, style, value) ? !value : value;
}

void DoLabel(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style)
{
    if (state.currentEvent != nullptr && state.currentEvent->type == kEventRepaint)
        DrawStyle(style, state, rect, content, false, false, false, false);
}
