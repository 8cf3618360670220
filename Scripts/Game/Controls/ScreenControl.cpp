/*
 * Places on-screen controls in the view and carries their values to the touch device. Enabling
 * only registers with the hub; SetUp builds the visuals and lays them out through the overrides,
 * and disabling unregisters and removes them. Derived controls use the static helpers to place
 * themselves, to send values while writing state and to commit them afterwards. The Send and
 * Commit helpers do nothing when the hub has no device, so callers need no check.
 */
#include "Scripts/Game/Controls/ScreenControl.h"

#include <cmath>
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Rendering/Gizmos.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Game/Controls/TouchControlHub.h"
#include "Scripts/Game/Controls/TouchPoint.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    void ScreenControl::OnEnable() { TouchControlHub::AddSetupDone(RefTo(this)); }

    void ScreenControl::OnDisable()
    {
        TouchControlHub::RemoveSetupDone(RefTo(this));
        RemoveVisuals();
        // Comes last, since assets used only by the visuals become unused once RemoveVisuals has
        // run.
        TE::Resources::UnloadUnusedAssets();
    }

    void ScreenControl::SetUp()
    {
        if (!get_enabled())
            return;
        // Building precedes layout because the Relayout overrides refresh the sprites that
        // BuildVisuals builds.
        BuildVisuals();
        Relayout();
    }

    void ScreenControl::OnDrawGizmos() { DrawOutlineFor(false); }
    void ScreenControl::OnDrawGizmosSelected() { DrawOutlineFor(true); }

    void ScreenControl::DrawOutlineFor(bool selected)
    {
        if (!get_enabled() || !TouchControlHub::get_Exists())
            return;
        const GizmoMode mode = TouchControlHub::get_GizmoMode();
        const bool playing = TE::Application::get_isPlaying();
        // Each gizmo callback answers for its own modes: the selected pass for WhenSelected, the
        // plain pass for Always and, outside play, UnlessPlaying. No mode matches both, so the
        // outline is not drawn twice.
        const bool modeMatches = selected ? mode == GizmoMode::WhenSelected : (mode == GizmoMode::Always || (mode == GizmoMode::UnlessPlaying && !playing));
        const Ref<TE::Camera> current = TE::Camera::get_current();
        if (!modeMatches || !current || (current->get_cullingMask() & (1 << get_gameObject()->get_layer())) == 0)
            return;
        // Does not wait for a dirty flag, so outside play the outline also follows fields written
        // directly rather than through a setter.
        if (!playing)
            Relayout();
        DrawOutline();
    }

    TE::Vector2 ScreenControl::AnchorPoint(ScreenAnchor anchor)
    {
        // Indexed by the enum's number, so the order must match it: left, centre, then right
        // column, each from top (y 1) to bottom (y 0). Index 8 is the bottom-right corner (1, 0).
        static const TE::Vector2 kPoints[] = { TE::Vector2(0, 1), TE::Vector2(0, 0.5f), TE::Vector2(0, 0), TE::Vector2(0.5f, 1), TE::Vector2(0.5f, 0.5f),
            TE::Vector2(0.5f, 0), TE::Vector2(1, 1), TE::Vector2(1, 0.5f), TE::Vector2(1, 0) };
        const int32_t index = int32_t(anchor);
        return index >= 0 && index < 9 ? kPoints[index] : TE::Vector2(0, 0);
    }

    TE::Vector3 ScreenControl::AnchorOffsetToWorld(ScreenAnchor anchor, TE::Vector2 offset, LayoutUnits units, bool keepAspect)
    {
        TE::Vector3 worldOffset;
        // Pixel offsets are rounded to whole pixels before scaling, so 10.4 counts as 10. Percent
        // offsets are not rounded; keepAspect picks one scale for both axes instead of one for
        // each.
        if (units == LayoutUnits::Pixels)
        {
            const float k = TouchControlHub::get_WorldPerPixel();
            worldOffset = TE::Vector3(float(TE::Mathf::RoundToInt(offset.x)) * k, float(TE::Mathf::RoundToInt(offset.y)) * k, 0);
        }
        else if (keepAspect)
        {
            const float k = TouchControlHub::get_WorldPerPercent();
            worldOffset = TE::Vector3(offset.x * k, offset.y * k, 0);
        }
        else
        {
            const TE::Vector3 v = TouchControlHub::get_WorldPerPercentVector();
            worldOffset = TE::Vector3(offset.x * v.x, offset.y * v.y, 0);
        }
        const TE::Vector2 point = AnchorPoint(anchor);
        return TouchControlHub::ViewToWorld(point.x, point.y) + worldOffset;
    }

    TE::Vector3 ScreenControl::SnapDirection(int32_t count, TE::Vector2 v)
    {
        const TE::Vector3 vector(v.x, v.y, 0);
        if (count == 0)
            return vector;
        const float step = 360.0f / float(count);
        const float angle = TE::Vector3::Angle(TE::Vector3::get_up(), vector);
        const float length = vector.get_magnitude();
        // Close to straight up or down the cross product below shrinks towards zero and gives no
        // usable axis, so these cases are answered directly. With count 4 they cover angles below
        // 45 and above 135 degrees.
        if (angle < step * 0.5f)
            return TE::Vector3(0, length, 0);
        if (angle > 180.0f - step * 0.5f)
            return TE::Vector3(0, -length, 0);
        // The signed turn to the nearest multiple of step, measured from up: with count 8, an
        // angle of 100 lies nearest 90, so turn is -10 and the vector swings back towards up.
        const float turn = float(TE::Mathf::RoundToInt(angle / step)) * step - angle;
        return TE::Quaternion::AngleAxis(turn, TE::Vector3::Cross(TE::Vector3::get_up(), vector)) * vector;
    }

    TE::Vector2 ScreenControl::CircularDeadZone(TE::Vector2 v, float inner, float outer)
    {
        const float m = v.get_magnitude();
        // The second test matters when inner is 0: a zero vector would otherwise be divided by its
        // own length.
        if (m < inner || m <= 0)
            return TE::Vector2();
        // At or past outer the value is full; so outer = inner never divides
        // by zero.
        if (m >= outer)
            return v / m;
        // The scale starts from 0 at inner, so the output does not jump there: with inner 0.2 and
        // outer 0.8, length 0.35 becomes 0.25.
        return v / m * ((m - inner) / (outer - inner));
    }

    void ScreenControl::SendStickValue(StickTarget target, TE::Vector2 value, float inner, float outer, uint64_t tick, float dt)
    {
        SendRawStickValue(target, CircularDeadZone(value, inner, outer), tick, dt);
    }

    void ScreenControl::SendRawStickValue(StickTarget target, TE::Vector2 value, uint64_t tick, float)
    {
        const Ref<TouchScreenDevice> device = TouchControlHub::get_Device();
        if (target == StickTarget::None || !device)
            return;
        // BothSticks passes both tests, so the two sticks get the same value.
        if (target == StickTarget::LeftStick || target == StickTarget::BothSticks)
            device->SetLeftStick(value, tick);
        if (target == StickTarget::RightStick || target == StickTarget::BothSticks)
            device->SetRightStick(value, tick);
    }

    void ScreenControl::CommitStickControls(StickTarget target, uint64_t tick)
    {
        const Ref<TouchScreenDevice> device = TouchControlHub::get_Device();
        if (!device)
            return;
        if (target == StickTarget::LeftStick || target == StickTarget::BothSticks)
            device->CommitLeftStick(tick);
        if (target == StickTarget::RightStick || target == StickTarget::BothSticks)
            device->CommitRightStick(tick);
    }

    void ScreenControl::SendButtonValue(int32_t id, float value, uint64_t tick, float)
    {
        const Ref<TouchScreenDevice> device = TouchControlHub::get_Device();
        if (id != 0 && device)
            device->SetControlValue(id, value, tick);
    }

    void ScreenControl::SendButtonState(int32_t id, bool pressed, uint64_t tick, float)
    {
        const Ref<TouchScreenDevice> device = TouchControlHub::get_Device();
        if (id != 0 && device)
            device->SetControlState(id, pressed, tick);
    }

    void ScreenControl::CommitButtonControl(int32_t id, uint64_t tick)
    {
        const Ref<TouchScreenDevice> device = TouchControlHub::get_Device();
        if (id != 0 && device)
            device->CommitControl(id, tick);
    }

    void ScreenControl::ReleaseHeldPoint(Ref<TouchPoint>& point)
    {
        if (!point)
            return;
        // A copy: the handler lets go of the field it was handed.
        const Ref<TouchPoint> held = point;
        OnPointUp(held);
        // Clears the field even when an override of OnPointUp leaves it set.
        point = Ref<TouchPoint>();
    }

    bool ScreenControl::RelayoutWhenDirty(bool& dirty)
    {
        if (!dirty)
            return false;
        Relayout();
        dirty = false;
        return true;
    }

    void ScreenControl::DrawAreaOutline(TE::Rect a, float z)
    {
        // The corners run round the rectangle, so joining each to the next draws edges, not
        // diagonals; the modulo below closes the loop from corner 3 to corner 0.
        const TE::Vector3 corners[4] = { TE::Vector3(a.get_xMin(), a.get_yMin(), z), TE::Vector3(a.get_xMax(), a.get_yMin(), z),
            TE::Vector3(a.get_xMax(), a.get_yMax(), z), TE::Vector3(a.get_xMin(), a.get_yMax(), z) };
        for (int32_t i = 0; i < 4; ++i)
            TE::Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
    }
}
