#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindowList.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

namespace
{
    SharedGUIState* s_Shared = nullptr;
    DisplayGUIState* s_States[kGUIDisplayCount] = {};
    int32_t s_DisplayStack[kGUIDisplayStackDepth] = {};
    int32_t s_DisplayStackTop = -1;
}

DisplayGUIState::DisplayGUIState(int32_t display)
    : shared(&GetSharedGUIState())
    , currentEvent(NewWithLabel<InputEventRecord>(kMemEditorGui, display))
    , displayIndex(display)
{
}

DisplayGUIState::~DisplayGUIState()
{
    if (ownsEvent)
        DeleteWithLabel(currentEvent, kMemEditorGui);
    // A list made outside an event (no dispatcher moved it back).
    DestroyWindowList(windows);
}

void CreateGUIStates()
{
    if (s_States[0] != nullptr)
        return;
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        s_States[display] = NewWithLabel<DisplayGUIState>(kMemEditorGui, display);
    s_DisplayStackTop = -1;
}

void DestroyGUIStates()
{
    for (DisplayGUIState*& state : s_States)
    {
        DeleteWithLabel(state, kMemEditorGui);
        state = nullptr;
    }
    DeleteWithLabel(s_Shared, kMemEditorGui);
    s_Shared = nullptr;
    s_DisplayStackTop = -1;
}

bool GUIStatesExist()
{
    return s_States[0] != nullptr;
}

SharedGUIState& GetSharedGUIState()
{
    if (s_Shared == nullptr)
        s_Shared = NewWithLabel<SharedGUIState>(kMemEditorGui);
    return *s_Shared;
}

DisplayGUIState& GetGUIState(int32_t display)
{
    return *s_States[display];
}

DisplayGUIState& GetCurrentGUIState()
{
    return GetGUIState(CurrentEventDisplay());
}

void SetCurrentEvent(DisplayGUIState& state, InputEventRecord* event)
{
    if (state.currentEvent == event)
        return;
    if (state.ownsEvent)
        DeleteWithLabel(state.currentEvent, kMemEditorGui);
    state.currentEvent = event;
    state.ownsEvent = false;
}

int32_t CurrentEventDisplay()
{
    return s_DisplayStackTop < 0 ? 0 : s_DisplayStack[s_DisplayStackTop];
}

bool PushEventDisplay(int32_t display)
{
    if (s_DisplayStackTop + 1 >= kGUIDisplayStackDepth)
    {
        ErrorString("GUI event skipped: more than 128 GUI events are nested");
        return false;
    }
    s_DisplayStack[++s_DisplayStackTop] = display;
    return true;
}

void PopEventDisplay()
{
    if (s_DisplayStackTop >= 0)
        --s_DisplayStackTop;
}
