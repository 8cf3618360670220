/*
 * Sends a held finger's movement since the previous kit update as a raw stick value, and a brief
 * touch as a button press. Movement is tracked in view percent through currentPosition and
 * lastPosition, while the tap test measures from startPosition in world units. The handlers store
 * positions and WriteDeviceState consumes the difference, so several moves between two writes add
 * up.
 */
#include "Scripts/Game/Controls/ScreenTrackArea.h"

#include "Scripts/Engine/Rendering/Gizmos.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchPoint.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    void ScreenTrackArea::RemoveVisuals()
    {
        ReleaseHeldPoint(heldPoint);
    }

    void ScreenTrackArea::Relayout() { worldTouchArea = TouchControlHub::UnitsToWorld(touchArea, areaUnits); }

    void ScreenTrackArea::Update() { RelayoutWhenDirty(dirty); }

    void ScreenTrackArea::OnPointDown(const Ref<TouchPoint>& point)
    {
        if (heldPoint)
            return;
        startPosition = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        if (!worldTouchArea.Contains(TE::Vector2(startPosition.x, startPosition.y)))
            return;
        currentPosition = TouchControlHub::ScreenToView(point->position.x * 100, point->position.y * 100);
        // Starting level makes the first write send zero instead of a jump from an old position.
        lastPosition = currentPosition;
        heldPoint = point;
        startTime = TE::Time::get_realtimeSinceStartup();
    }

    void ScreenTrackArea::OnPointMove(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        currentPosition = TouchControlHub::ScreenToView(point->position.x * 100, point->position.y * 100);
    }

    void ScreenTrackArea::OnPointUp(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        const TE::Vector3 end = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        // Both limits are inclusive, and without a tap control fireTap stays as it is.
        if ((end - startPosition).get_magnitude() <= maximumTapMovement && maximumTapTime >= TE::Time::get_realtimeSinceStartup() - startTime
            && tapControl != 0)
            fireTap = true;
        // Equal positions make the write that follows the lift send no movement.
        currentPosition = TE::Vector3();
        lastPosition = TE::Vector3();
        heldPoint = Ref<TouchPoint>();
    }

    void ScreenTrackArea::WriteDeviceState(uint64_t tick, float dt)
    {
        const TE::Vector3 moved = (currentPosition - lastPosition) * scale;
        SendRawStickValue(stickTarget, TE::Vector2(moved.x, moved.y), tick, dt);
        // Taken over only after the difference is sent: a move of 2 percent at scale 1 sends 2
        // once, then 0 while the finger rests.
        lastPosition = currentPosition;
        SendButtonState(tapControl, fireTap, tick, dt);
        fireTap = false;
    }

    void ScreenTrackArea::CommitDeviceState(uint64_t tick, float)
    {
        CommitStickControls(stickTarget, tick);
        CommitButtonControl(tapControl, tick);
    }

    void ScreenTrackArea::DrawOutline()
    {
        TE::Gizmos::set_color(TE::Color::get_yellow());
        DrawAreaOutline(worldTouchArea, get_transform()->get_position().z);
    }
}
