/*
 * Holds pending GUI events in arrival order and turns pointer state into new ones.
 * QueuePointerEvents reads the pointer from the InputManager, compares the buttons with those of
 * its previous call in m_WasPressed, and appends records built by MakePointerEvent. Consumers take
 * events from the front or look at them by index. The one shared instance comes from
 * GetGUIEventManager, which gives null outside its lifetime.
 */
#include "Runtime/Player/GUIEvents/GUIEventManager.h"

#include <limits>
#include "Platform/Host/InputSource.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Player/Input/InputManager.h"

static constinit LazyStaticPointer<GUIEventManager> s_GUIEventManager(kMemInput);

// Squared pointer and scroll movement above this counts as movement.
static const float kMovementEpsilon = 0.000001f;

void GUIEventManager::QueueEvent(const InputEventRecord& event)
{
    m_Events.push_back(event);
}

bool GUIEventManager::GetNextEvent(InputEventRecord& event)
{
    if (m_Events.empty())
        return false;
    event = m_Events.front();
    m_Events.pop_front();
    return true;
}

void GUIEventManager::Clear()
{
    // Called every frame; on most frames there is nothing to clear, and a
    // deque's clear walks its node map even when empty.
    if (!m_Events.empty())
        m_Events.clear();
}

InputEventRecord* GUIEventManager::GetEvent(size_t index)
{
    return index < m_Events.size() ? &m_Events[index] : nullptr;
}

void GUIEventManager::RemoveEvent(size_t index)
{
    if (index < m_Events.size())
        m_Events.erase(m_Events.begin() + std::ptrdiff_t(index));
}

InputEventRecord* GUIEventManager::FindLastEventOfDisplay(int32_t display)
{
    for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
        if (it->displayIndex == display)
            return &*it;
    return nullptr;
}

InputEventRecord GUIEventManager::MakePointerEvent(const InputManager& input, int32_t display, int64_t type, int32_t button) const
{
    const IInputSource* source = GetInputSource();
    InputEventRecord event(display);
    event.type = type;
    event.button = button;
    const Vector2f& mouse = input.GetMousePosition();
    const float screenHeight = source != nullptr ? float(source->GetScreenHeight()) : 0.0f;
    // Input positions grow upwards and GUI ones downwards: on a screen 480 high, y 50 becomes 430.
    event.mousePosition = Vector2f(mouse.x, screenHeight - mouse.y);
    event.delta = input.GetMouseDelta();
    event.pressure = 1.0f;
    event.clickCount = 1;
    const int32_t touches = source != nullptr ? source->GetTouchCount() : 0;
    TouchRecord touch;
    // The highest tap count of the touches wins and never drops below 1, so without touches the
    // event is a single click.
    for (int32_t i = 0; i < touches; ++i)
        if (source->GetTouch(i, touch) && touch.tapCount > event.clickCount)
            event.clickCount = touch.tapCount;
    return event;
}

void GUIEventManager::QueuePointerEvents(const InputManager& input, int32_t display, const bool pressed[2])
{
    const Vector2f& delta = input.GetMouseDelta();
    const Vector2f& scroll = input.GetScrollDelta();
    // Scrolling alone passes this test too and queues a move.
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > kMovementEpsilon)
    {
        int64_t type = kEventMouseMove;
        int32_t button = 0;
        // A drag needs the button down in both this call and the last, so a pointer that moves in
        // the frame of a press queues a move ahead of the press. Button 1 is tested second and
        // wins when both are held.
        if (pressed[0] && m_WasPressed[0])
            type = kEventMouseDrag;
        if (pressed[1] && m_WasPressed[1])
        {
            type = kEventMouseDrag;
            button = 1;
        }
        QueueEvent(MakePointerEvent(input, display, type, button));
    }
    for (int32_t button = 0; button < 2; ++button)
    {
        if (pressed[button] == m_WasPressed[button])
            continue;
        QueueEvent(MakePointerEvent(input, display, pressed[button] ? kEventMouseDown : kEventMouseUp, button));
        if (!pressed[button])
        {
            // Takes the GUI's pointer off every control.
            InputEventRecord away(display);
            // The extra release keeps button 0 and click count 0 of a fresh record, even after a
            // release of button 1.
            away.type = kEventMouseUp;
            const float far = std::numeric_limits<float>::max();
            away.mousePosition = Vector2f(far, far);
            QueueEvent(away);
        }
        // Stored last, as the tests above need the state of the previous call.
        m_WasPressed[button] = pressed[button];
    }
}

GUIEventManager* GetGUIEventManager()
{
    return s_GUIEventManager.IsCreated() ? s_GUIEventManager.Get() : nullptr;
}

void RegisterGUIEventManagerCallbacks()
{
    s_GUIEventManager.Register("GUIEventManager", "Input", true, 0);
}
