#pragma once
// The per-display GUI states, the state common to all displays and the
// stack of displays whose events are being processed. Eight states (display
// 0 to 7) live from the module's initialisation to its cleanup; the current
// state of every internal call is that of the display on top of the stack,
// or display 0's when no event runs.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/IMGUI/GUIClipStack.h"

struct ControlIDList;
struct GUIWindowList;
struct InputEventRecord;

enum
{
    kGUIDisplayCount = 8,
    kGUIDisplayStackDepth = 128
};

// One for all displays: control ids are unique across displays.
struct SharedGUIState
{
    uint32_t nextId = 1;
    uint32_t hotControl = 0;
    // False while the mouse is over a window that is not the one drawn.
    bool hoverAllowed = true;
    // No OnGUI pass runs.
    bool suspended = false;
};

struct DisplayGUIState
{
    explicit DisplayGUIState(int32_t display);
    ~DisplayGUIState();
    DisplayGUIState(const DisplayGUIState&) = delete;
    DisplayGUIState& operator=(const DisplayGUIState&) = delete;

    int32_t keyboardControl = 0;
    GUIWindowList* windows = nullptr;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t enabled = 1;
    int32_t changed = 0;
    // 1 at the start of every pass.
    int32_t depth = 0;
    int32_t keyboardFocusActive = 1;
    // The running pass's list; null outside a pass.
    ControlIDList* idList = nullptr;
    GUIClipStack clip;
    int32_t mouseUsed = 0;
    SharedGUIState* shared = nullptr;
    // Owned while ownsEvent is set, else the script's master record.
    InputEventRecord* currentEvent = nullptr;
    bool ownsEvent = true;
    int32_t displayIndex = 0;
    // Running OnGUI and window passes.
    int32_t onGUIDepth = 0;
    float pixelsPerPoint = 1.0f;
};

// Makes the shared state and the eight display states; at initialisation.
void CreateGUIStates();
// Frees them; at cleanup.
void DestroyGUIStates();
bool GUIStatesExist();
SharedGUIState& GetSharedGUIState();
// display must lie in 0-7.
DisplayGUIState& GetGUIState(int32_t display);
DisplayGUIState& GetCurrentGUIState();
// Makes a script-owned record the state's current event; an event the
// state owned is destroyed.
void SetCurrentEvent(DisplayGUIState& state, InputEventRecord* event);

// The display of the event being processed: 0 when none runs.
int32_t CurrentEventDisplay();
// False (logged) when the stack is full.
bool PushEventDisplay(int32_t display);
void PopEventDisplay();
