/*
 * Follows one finger inside a world-space rectangle and turns its travel into a stick direction
 * that lasts until the lift, and into button presses that last one kit update. The point handlers
 * only record state, above all swipeVector and nextControl, and WriteDeviceState sends it. The hub
 * delivers a kit update's points before it asks for the write, so a press queued by a handler goes
 * out in the same update.
 */
#include "Scripts/Game/Controls/ScreenSwipeArea.h"

#include "Scripts/Engine/Rendering/Gizmos.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchPoint.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    // The hub skips disabled controls, so a finger still held would not report its lift here, and
    // OnPointDown refuses new fingers while heldPoint is set.
    void ScreenSwipeArea::RemoveVisuals()
    {
        ReleaseHeldPoint(heldPoint);
    }

    void ScreenSwipeArea::Relayout() { worldTouchArea = TouchControlHub::UnitsToWorld(touchArea, areaUnits); }

    void ScreenSwipeArea::Update() { RelayoutWhenDirty(dirty); }

    int32_t ScreenSwipeArea::DirectionControl(TE::Vector3 v) const
    {
        // Snapping first leaves an axis vector to compare with: (0.93, 0.37) becomes (1, 0) and
        // gives rightControl.
        const TE::Vector3 s = SnapDirection(4, TE::Vector2(v.x, v.y));
        const TE::Vector2 d(s.x, s.y);
        if (d == TE::Vector2(0, 1))
            return upControl;
        if (d == TE::Vector2(1, 0))
            return rightControl;
        if (d == TE::Vector2(0, -1))
            return downControl;
        if (d == TE::Vector2(-1, 0))
            return leftControl;
        return 0;
    }

    void ScreenSwipeArea::OnPointDown(const Ref<TouchPoint>& point)
    {
        if (heldPoint)
            return;
        startPosition = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        if (!worldTouchArea.Contains(TE::Vector2(startPosition.x, startPosition.y)))
            return;
        lastPosition = startPosition;
        heldPoint = point;
        swipeVector = TE::Vector3();
        vectorSet = false;
        fire = true;
        nextControl = 0;
        lastControl = 0;
    }

    void ScreenSwipeArea::OnPointMove(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        const TE::Vector3 q = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        const TE::Vector3 d = q - lastPosition;
        if (d.get_magnitude() >= sensitivity)
        {
            lastPosition = q;
            // With one swipe per touch the first direction stays; otherwise each movement that
            // counts replaces it.
            if (!oneSwipePerTouch || !vectorSet)
            {
                swipeVector = d.get_normalized();
                vectorSet = true;
            }
        }
        if (!fire)
            return;
        const int32_t control = DirectionControl(swipeVector);
        // WriteDeviceState leaves the control it pressed in lastControl, so going on in the same
        // direction queues nothing.
        if (control != lastControl)
            nextControl = control;
    }

    void ScreenSwipeArea::OnPointUp(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        heldPoint = Ref<TouchPoint>();
        swipeVector = TE::Vector3();
        vectorSet = false;
        const TE::Vector3 end = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        // Only start and end are compared, so a finger that wandered off and came back also counts
        // as a tap.
        const bool tap = (end - startPosition).get_magnitude() < sensitivity;
        fire = tap;
        nextControl = tap ? tapControl : 0;
        lastControl = 0;
    }

    void ScreenSwipeArea::WriteDeviceState(uint64_t tick, float dt)
    {
        const TE::Vector3 snapped = SnapDirection(snapCount, TE::Vector2(swipeVector.x, swipeVector.y));
        SendStickValue(stickTarget, TE::Vector2(snapped.x, snapped.y), 0, 1, tick, dt);
        for (const int32_t control : { upControl, downControl, leftControl, rightControl, tapControl })
            SendButtonState(control, fire && nextControl == control, tick, dt);
        if (fire && nextControl != 0)
        {
            // Has to follow the sends above, which still read fire and nextControl. Clearing
            // nextControl makes the next write send the control as released.
            fire = !oneSwipePerTouch;
            lastControl = nextControl;
            nextControl = 0;
        }
    }

    void ScreenSwipeArea::CommitDeviceState(uint64_t tick, float)
    {
        CommitStickControls(stickTarget, tick);
        for (const int32_t control : { upControl, downControl, leftControl, rightControl, tapControl })
            CommitButtonControl(control, tick);
    }

    void ScreenSwipeArea::DrawOutline()
    {
        TE::Gizmos::set_color(TE::Color::get_yellow());
        DrawAreaOutline(worldTouchArea, get_transform()->get_position().z);
    }
}
