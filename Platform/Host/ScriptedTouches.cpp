/*
 * Turns successive snapshots of the fingers that are down into touch records with phases.
 * SetFingers compares the new snapshot with m_Down, rebuilds m_Touches from the differences and
 * then keeps the snapshot as m_Down, so it has to run for a frame without fingers too, or the
 * ended touches stay in the list. SetFingers and CancelFingers both finish by passing the list to
 * RouteHostTouches.
 */
#include "Platform/Host/ScriptedTouches.h"

#include <algorithm>
#include "Platform/Host/HostTouchRouting.h"

namespace
{
const ScriptedTouches::Finger* FindFinger(const ScriptedTouches::Fingers& fingers, int32_t id)
{
    const auto found = std::find_if(fingers.begin(), fingers.end(), [id](const ScriptedTouches::Finger& finger) { return finger.id == id; });
    return found != fingers.end() ? &*found : nullptr;
}

TouchRecord MakeTouch(const ScriptedTouches::Finger& finger, int32_t phase, Vector2f delta, float deltaTime)
{
    TouchRecord touch;
    touch.fingerId = finger.id;
    touch.position = finger.position;
    touch.rawPosition = finger.position;
    touch.deltaPosition = delta;
    touch.deltaTime = deltaTime;
    touch.tapCount = 1;
    touch.phase = phase;
    return touch;
}
}

void ScriptedTouches::SetFingers(const Fingers& fingers, float deltaTime)
{
    m_Touches.clear();
    for (const Finger& finger : fingers)
    {
        const Finger* before = FindFinger(m_Down, finger.id);
        if (before == nullptr)
            m_Touches.push_back(MakeTouch(finger, kTouchBegan, Vector2f(0, 0), deltaTime));
        else
        {
            const Vector2f delta = finger.position - before->position;
            const bool moved = delta.x != 0 || delta.y != 0;
            m_Touches.push_back(MakeTouch(finger, moved ? kTouchMoved : kTouchStationary, delta, deltaTime));
        }
    }
    // These fingers are missing from the new snapshot, so their records carry the last known
    // position and follow those of the fingers still down.
    for (const Finger& finger : m_Down)
        if (FindFinger(fingers, finger.id) == nullptr)
            m_Touches.push_back(MakeTouch(finger, kTouchEnded, Vector2f(0, 0), deltaTime));
    m_Down = fingers;
    RouteHostTouches(m_Touches);
}

void ScriptedTouches::CancelFingers(float deltaTime)
{
    m_Touches.clear();
    for (const Finger& finger : m_Down)
        m_Touches.push_back(MakeTouch(finger, kTouchCanceled, Vector2f(0, 0), deltaTime));
    // With m_Down empty, the next SetFingers reports no end for these fingers, and one that is
    // given again begins anew.
    m_Down.clear();
    RouteHostTouches(m_Touches);
}
