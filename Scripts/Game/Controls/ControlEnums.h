#pragma once
// The enumerations of the touch controls; their values are stored in scenes.
#include <cstdint>

namespace TarvoGame
{
    // Where on the view a control rests.
    enum class ScreenAnchor : int32_t
    {
        TopLeft = 0,
        MiddleLeft = 1,
        BottomLeft = 2,
        TopCentre = 3,
        Centre = 4,
        BottomCentre = 5,
        TopRight = 6,
        MiddleRight = 7,
        BottomRight = 8
    };

    enum class LayoutUnits : int32_t
    {
        Percent = 0,
        Pixels = 1
    };

    enum class SpriteShape : int32_t
    {
        Oval = 0,
        Rectangle = 1
    };

    enum class StickTarget : int32_t
    {
        None = 0,
        LeftStick = 1,
        RightStick = 2,
        BothSticks = 3
    };

    enum class AxisLock : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2
    };

    enum class DragAxis : int32_t
    {
        Both = 0,
        Horizontal = 1,
        Vertical = 2
    };

    // When the controls' editor outlines are drawn.
    enum class GizmoMode : int32_t
    {
        Never = 0,
        WhenSelected = 1,
        UnlessPlaying = 2,
        Always = 3
    };
}
