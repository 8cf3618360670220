/*
 * Turns one finger's drag into a stick value and moves the ring and knob to match. OnPointDown
 * claims the finger and settles origin, the point the drag is measured from; OnPointMove derives
 * the knob position and value from it; OnPointUp zeroes the value and sets the return speeds that
 * Glide uses while no finger holds the stick. WriteDeviceState sends whatever value the touch
 * events last left. Relayout caches the rest position, touch area and knob travel in world units
 * for the touch handlers to read.
 */
#include "Scripts/Game/Controls/ScreenStick.h"

#include <cmath>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Gizmos.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchPoint.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    namespace
    {
        constexpr int32_t kRingOrder = 1000;
        constexpr int32_t kKnobOrder = 1001;
        constexpr float kReturnTimeTiny = 1e-7f;

        // The sign of 0 counts as +1.
        float Curved(const Ref<TE::AnimationCurve>& curve, float v) { return curve->Evaluate(std::fabs(v)) * (v < 0 ? -1.0f : 1.0f); }

        // Slope 1 at both ends makes the curve return its input from 0 to 1, so the default
        // response is linear.
        Ref<TE::AnimationCurve> StraightLine()
        {
            const Ref<Array<TE::Keyframe>> keys = Array<TE::Keyframe>::New(2);
            (*keys)[0] = TE::Keyframe{ 0, 0, 1, 1 };
            (*keys)[1] = TE::Keyframe{ 1, 1, 1, 1 };
            return New<TE::AnimationCurve>(keys);
        }

    }

    void ScreenStick::Ctor()
    {
        responseCurve = StraightLine();
        ring = New<ControlSprite>(20.0f);
        knob = New<ControlSprite>(10.0f);
        ringName = String::NewFromUTF8("Ring");
        knobName = String::NewFromUTF8("Knob");
    }

    void ScreenStick::set_Anchor(ScreenAnchor v) { StoreSetting(anchor, v, dirty); }
    void ScreenStick::set_Offset(TE::Vector2 v) { StoreSetting(offset, v, dirty); }
    void ScreenStick::set_OffsetUnits(LayoutUnits v) { StoreSetting(offsetUnits, v, dirty); }
    void ScreenStick::set_AreaUnits(LayoutUnits v) { StoreSetting(areaUnits, v, dirty); }

    void ScreenStick::set_TouchArea(TE::Rect v) { StoreSetting(touchArea, v, dirty); }

    // Until the sprites are ready, both positions read as the transform's and the setters below do
    // nothing.
    TE::Vector3 ScreenStick::get_RingPosition() { return ring->get_Ready() ? ring->get_Position() : get_transform()->get_position(); }
    TE::Vector3 ScreenStick::get_KnobPosition() { return knob->get_Ready() ? knob->get_Position() : get_transform()->get_position(); }

    void ScreenStick::set_RingPosition(TE::Vector3 position)
    {
        if (ring->get_Ready())
            ring->set_Position(position);
    }

    void ScreenStick::set_KnobPosition(TE::Vector3 position)
    {
        if (knob->get_Ready())
            knob->set_Position(position);
    }

    void ScreenStick::BuildVisuals()
    {
        ring->Build(ringName, get_transform(), kRingOrder);
        knob->Build(knobName, get_transform(), kKnobOrder);
    }

    void ScreenStick::RemoveVisuals()
    {
        ring->Remove();
        knob->Remove();
        ReleaseHeldPoint(heldPoint);
    }

    void ScreenStick::Relayout()
    {
        restPosition = AnchorOffsetToWorld(anchor, offset, offsetUnits, true);
        get_transform()->set_position(restPosition);
        ring->Refresh(true);
        knob->Refresh(true);
        worldTouchArea = TouchControlHub::UnitsToWorld(touchArea, areaUnits);
        // Travel is measured in the knob sprite's own units, not in areaUnits or offsetUnits.
        worldKnobTravel = TouchControlHub::UnitsToWorld(knob->sizeUnits, knobTravel);
    }

    void ScreenStick::WriteDeviceState(uint64_t tick, float dt)
    {
        // The dead zone acts on the value after responseCurve has shaped it.
        SendStickValue(stickTarget, TE::Vector2(value.x, value.y), innerDeadZone, outerDeadZone, tick, dt);
    }

    void ScreenStick::CommitDeviceState(uint64_t tick, float) { CommitStickControls(stickTarget, tick); }

    void ScreenStick::OnPointDown(const Ref<TouchPoint>& point)
    {
        if (heldPoint)
            return;
        origin = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        const bool inArea = worldTouchArea.Contains(TE::Vector2(origin.x, origin.y));
        const bool onRing = ring->Covers(origin.x, origin.y);
        // With centreOnTouch the stick jumps to the finger, so the drag starts at zero. Otherwise
        // only a touch on the ring counts, and origin goes back to the ring's position, so an
        // off-centre touch gives a drag at once.
        if ((inArea || onRing) && centreOnTouch)
        {
            set_RingPosition(origin);
            set_KnobPosition(origin);
            heldPoint = point;
        }
        else if (onRing)
        {
            set_KnobPosition(origin);
            origin = get_RingPosition();
            heldPoint = point;
        }
        if (!heldPoint)
            return;
        // Runs after heldPoint is set, since OnPointMove ignores other fingers; it gives a first
        // value without waiting for movement.
        OnPointMove(point);
        ring->set_Pressed(true);
        knob->set_Pressed(true);
    }

    void ScreenStick::OnPointMove(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        TE::Vector3 t = TouchControlHub::ScreenToWorld(point->position.x, point->position.y);
        // Dropping the locked axis before measuring lets the knob reach full travel despite
        // sideways drift. With travel 5 and no snapping or ring dragging, a finger 6 right and 8
        // up puts the knob 5 up; otherwise it would be clamped to (3, 4) and then cut to 4 up.
        if (axisLock == AxisLock::Vertical && dragAxis == DragAxis::Vertical)
            t.x = origin.x;
        if (axisLock == AxisLock::Horizontal && dragAxis == DragAxis::Horizontal)
            t.y = origin.y;
        const TE::Vector3 d = t - origin;
        const TE::Vector3 n = d.get_normalized();
        const float m = d.get_magnitude();
        if (dragRing)
        {
            // The ring moves by just the excess over the travel: at distance 5 with travel 2 it
            // shifts 3, leaving the finger 2 from the new origin. A dragAxis restriction then
            // drops one part of that shift.
            TE::Vector3 shift = n * std::max(0.0f, m - worldKnobTravel);
            if (dragAxis == DragAxis::Vertical)
                shift.x = 0;
            if (dragAxis == DragAxis::Horizontal)
                shift.y = 0;
            origin = origin + shift;
            set_RingPosition(origin);
        }
        knobTarget = origin + n * TE::Mathf::Clamp(m, 0.0f, worldKnobTravel);
        if (axisLock == AxisLock::Vertical)
            knobTarget.x = origin.x;
        if (axisLock == AxisLock::Horizontal)
            knobTarget.y = origin.y;
        // Snapping keeps the length, so the knob stays within its travel.
        if (snapCount != 0)
        {
            const TE::Vector3 fromOrigin = knobTarget - origin;
            knobTarget = origin + SnapDirection(snapCount, TE::Vector2(fromOrigin.x, fromOrigin.y));
        }
        set_RingPosition(origin);
        set_KnobPosition(knobTarget);
        // Before the first layout there is no travel: the value stays 0.
        value = worldKnobTravel > 0 ? (knobTarget - origin) / worldKnobTravel : TE::Vector3();
        // Each axis is shaped by its size and gets its sign back, so a curve defined from 0 to 1
        // serves both directions. With no curve the value stays linear.
        if (responseCurve)
        {
            value.x = Curved(responseCurve, value.x);
            value.y = Curved(responseCurve, value.y);
        }
    }

    void ScreenStick::OnPointUp(const Ref<TouchPoint>& point)
    {
        if (heldPoint.GetObject() != point.GetObject())
            return;
        // The next write then sends a centred stick even while the knob is still gliding back.
        value = TE::Vector3();
        // Distances are taken at release, the knob's relative to the ring. With a returnTime of
        // 0.5, a ring distance of 3 gives a speed of 6 units per second.
        const float ringDistance = (restPosition - get_RingPosition()).get_magnitude();
        const float knobDistance = (get_RingPosition() - get_KnobPosition()).get_magnitude();
        const bool instant = std::fabs(returnTime) <= kReturnTimeTiny;
        ringReturnSpeed = instant ? ringDistance : ringDistance / returnTime;
        knobReturnSpeed = instant ? knobTravel : knobDistance / returnTime;
        heldPoint = Ref<TouchPoint>();
        ring->set_Pressed(false);
        knob->set_Pressed(false);
    }

    void ScreenStick::Update()
    {
        if (!RelayoutWhenDirty(dirty))
        {
            ring->Refresh(false);
            knob->Refresh(false);
        }
        if (!heldPoint)
            Glide();
    }

    void ScreenStick::Glide()
    {
        const float dt = TE::Time::get_deltaTime();
        if (returnWhenReleased && !(get_KnobPosition() == restPosition))
        {
            // Saved before the ring moves, so the knob rides along and its own return below only
            // closes the gap to the ring. With returnWhenReleased off, the ring stays where it was
            // left and only the knob recentres.
            const TE::Vector3 knobOffset = get_KnobPosition() - get_RingPosition();
            const TE::Vector3 ringNow = TE::Vector3::MoveTowards(get_RingPosition(), restPosition, ringReturnSpeed * dt);
            set_RingPosition(ringNow);
            set_KnobPosition(ringNow + knobOffset);
        }
        if (!(get_KnobPosition() == get_RingPosition()))
            set_KnobPosition(TE::Vector3::MoveTowards(get_KnobPosition(), get_RingPosition(), knobReturnSpeed * dt));
    }

    void ScreenStick::DrawOutline()
    {
        const TE::Vector3 ringAt = get_RingPosition();
        ring->DrawOutline(ringAt, TE::Color::get_yellow());
        knob->DrawOutline(get_KnobPosition(), TE::Color::get_yellow());
        // The red oval marks the knob's travel and the green outline the touch area, both as
        // cached by the last Relayout.
        TE::Gizmos::set_color(TE::Color::get_red());
        ControlSprite::DrawOval(ringAt, TE::Vector2(worldKnobTravel, worldKnobTravel));
        TE::Gizmos::set_color(TE::Color::get_green());
        DrawAreaOutline(worldTouchArea, ringAt.z);
    }
}
