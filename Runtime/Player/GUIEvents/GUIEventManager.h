#pragma once
// GUIEventManager: the process-wide queue of immediate-mode GUI events. The
// touch-driven mouse simulation queues pointer events; the GUI step and the
// scripts consume them; a step near the end of the frame empties the queue.
#include <cstdint>
#include <deque>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

class InputManager;

class GUIEventManager
{
public:
    // Appends a copy.
    void QueueEvent(const InputEventRecord& event);
    // False when empty (event untouched); else moves the front event into
    // event.
    bool GetNextEvent(InputEventRecord& event);
    void Clear();
    size_t GetEventCount() const { return m_Events.size(); }
    // Null outside the queue.
    InputEventRecord* GetEvent(size_t index);
    // Keeps the order of the rest; an index outside the queue is ignored.
    void RemoveEvent(size_t index);
    // The last queued event of the display; null for none.
    InputEventRecord* FindLastEventOfDisplay(int32_t display);

    // The pointer events of one frame of the mouse simulation: a move or
    // drag when the pointer moved, then a press or release per changed
    // button (a release followed by one far off every control). pressed
    // holds whether touches 0 and 1 are down.
    void QueuePointerEvents(const InputManager& input, int32_t display, const bool pressed[2]);

private:
    InputEventRecord MakePointerEvent(const InputManager& input, int32_t display, int64_t type, int32_t button) const;

    std::deque<InputEventRecord, stl_allocator<InputEventRecord, kMemInput> > m_Events;
    bool m_WasPressed[2] = { false, false };
};

// Null before start-up and after shut-down.
GUIEventManager* GetGUIEventManager();
// Makes the queue at start-up and frees it at shut-down.
void RegisterGUIEventManagerCallbacks();
