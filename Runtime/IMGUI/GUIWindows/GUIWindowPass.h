#pragma once
// The window steps the dispatcher runs around the OnGUI behaviours: which
// window an event goes to, the window functions called for it, the windows
// painted back to front and the modal one last. Each step saves the GUI
// matrix, colours and enabled flag of the state and puts them back.
#include <cstdint>

struct DisplayGUIState;
struct GUIWindowList;
struct GUIWindowRecord;
struct InputEventRecord;

// The modal window when the mouse is inside it; else the frontmost window
// whose rect holds the mouse seen through that window's GUI matrix.
GUIWindowRecord* WindowUnderMouse(const GUIWindowList& list, const InputEventRecord& event);
// The window the state's event goes to, by its type (none for repaint and
// layout, which set the hover permission and clear the used marks); a
// press focuses the window it finds and brings it to the front.
GUIWindowRecord* FindWindowForEvent(DisplayGUIState& state, bool hasModal);
// Before the behaviours see the event: its window's function runs; with a
// modal window, pointer events then reach nothing below it.
void BeginWindowPass(DisplayGUIState& state, bool withClip, bool hasModal);
// After them: a repaint paints every window from the back, a layout
// removes the windows nobody declared and lays out the rest.
void EndWindowPass(DisplayGUIState& state, bool hasModal);
// The last step of a repaint: the modal window over everything.
void PaintModalWindow(DisplayGUIState& state);
