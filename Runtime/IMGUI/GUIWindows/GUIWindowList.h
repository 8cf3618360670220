#pragma once
// The windows of one display: a record per window id that keeps the
// window's rect between frames, the order from front to back, the focused
// and the modal window, and the declaration, drag and rect calls the
// script side reaches through its internal calls.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class ScriptObject;
struct DisplayGUIState;

struct GUIWindowRecord
{
    int32_t id = 0;
    // Handed back to the window function.
    int32_t instanceId = 0;
    ControlIDList idList;
    // In the coordinates of the declaring pass.
    Rectf rect;
    // -1 brings the window to the front; renumbered from 0 by each sort.
    int32_t order = -1;
    GUIContentData title;
    // Declared in the current layout pass.
    bool used = false;
    // Set by a drag or MoveWindow: the next declaration keeps the rect.
    bool moved = false;
    bool forceRect = false;
    // Held from a declaration to the end of its event.
    ScriptingObjectHandle function;
    ScriptingObjectHandle skin;
    ScriptingObjectHandle style;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t enabled = 1;
    Matrix4x4f matrix = Matrix4x4f::identity;
};

struct GUIWindowList
{
    GUIWindowList() : windows(kMemEditorGui) {}
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    // Not modal; index 0 frontmost after a sort.
    dynamic_array<GUIWindowRecord*> windows;
    // -1 when no window has focus.
    int32_t focusedWindow = -1;
    // Once a window came or went the list is sorted at every window pass
    // and layout step; sorting a sorted list changes nothing.
    bool needsSort = false;
    // The window whose function runs.
    GUIWindowRecord* currentWindow = nullptr;
    GUIWindowRecord* modalWindow = nullptr;
};

// What one declaration of a window hands over.
struct GUIWindowDeclaration
{
    int32_t id = 0;
    int32_t instanceId = 0;
    Rectf clientRect;
    ScriptingObjectPtr function = nullptr;
    // The script GUIContent of the title.
    ScriptObject* title = nullptr;
    ScriptingObjectPtr style = nullptr;
    ScriptingObjectPtr skin = nullptr;
    bool forceRect = false;
    bool modal = false;
};

// Declares the window for this pass on the state's display (making its
// list on first use) and gives its rect after this event: the one a drag
// or MoveWindow gave it, else the client rect. Inside a window function it
// logs its error and gives (0, 0, 0, 0).
Rectf DoWindow(DisplayGUIState& state, const GUIWindowDeclaration& declaration);
// Inside a window function: lets the user drag the window by the rect
// (window-local). Elsewhere it logs its error.
void DragWindow(DisplayGUIState& state, const Rectf& dragRect);
// (0, 0, 0, 0) without such a window.
Rectf GetWindowRect(const DisplayGUIState& state, int32_t id);
// A rect other than the window's own is stored and kept by the next
// declaration.
void MoveWindow(DisplayGUIState& state, int32_t id, const Rectf& rect);

// The window whose id is focused (the list first, then the modal window).
GUIWindowRecord* FocusedWindow(const DisplayGUIState& state);
// Sorts by order, renumbering from 0, while needsSort is set.
void SortWindowsIfNeeded(GUIWindowList& list);
// The layout pass's end: every window not declared in it goes, and the
// focus with it when the focused window is no longer listed.
void DestroyUnusedWindows(GUIWindowList& list);
// Releases the function, skin and style of every window.
void ReleaseWindowHandles(GUIWindowList* list);
void DestroyWindowList(GUIWindowList* list);
