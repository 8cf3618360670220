#pragma once
// The dispatcher: the list of behaviours with an OnGUI method, and the
// frame step and per-display repaint that run each GUI event through the
// OnGUI behaviours of its display. Behaviours that use automatic layout get
// a Layout pass first and then see the event in depth order; the others see
// it in list order, until one uses it.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/Modules/IMGUIModule.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/IMGUI/GUIState.h"

class MemoryPool;
class MonoBehaviour;

// Between events a display's focus lives here; during one, in its state.
struct DisplayFocusRecord
{
    int32_t keyboardControl = 0;
    int32_t keyboardFocusActive = 1;
    GUIWindowList* windows = nullptr;
};

// A layout behaviour's place in the depth order of one event.
struct GUIDepthEntry
{
    int32_t depth;
    ::MonoBehaviour* behaviour;
    int32_t instanceID;
};

struct GUIDispatcher
{
    GUIDispatcher();
    ~GUIDispatcher();
    GUIDispatcher(const GUIDispatcher&) = delete;
    GUIDispatcher& operator=(const GUIDispatcher&) = delete;

    // In the order the behaviours were last enabled.
    IntrusiveList<GUIBehaviourNode> behaviours;
    bool mouseUsed = false;
    float lastInputTime[kGUIDisplayCount] = {};
    // The newest queued event of each display, copied at the start of every
    // frame step; that display's repaint is built from it.
    InputEventRecord* lastEvent[kGUIDisplayCount] = {};
    DisplayFocusRecord focus[kGUIDisplayCount];
    // Nodes from the "mempoolalloc" pool.
    dynamic_array<GUIDepthEntry*> depthList;
};

void CreateGUIDispatcher();
void DestroyGUIDispatcher();
// Null outside the module's life.
GUIDispatcher* GetGUIDispatcher();

// The IMGUI player-loop step: every queued event but mouse moves runs
// through the GUIs; the ones a GUI used leave the queue.
void ProcessQueuedGUIEvents();
// The renderer's hook after the cameras of a display.
void RepaintDisplayGUI(int32_t display);
// Runs one event through the OnGUI behaviours of its display; the caller's
// event gets the resulting type. An event for a display outside 0-7 is
// logged and skipped.
void DoGUIEvent(InputEventRecord& event, bool frameEvent);
float GetLastInputTime(int32_t display);
