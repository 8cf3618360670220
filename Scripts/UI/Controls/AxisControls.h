#pragma once
// What the slider and the scrollbar share: a direction (left to right,
// right to left, bottom to top, top to bottom) gives the axis the value
// runs along and whether it runs backwards; a move along that axis changes
// the value unless a neighbour lies that way; and a new direction can
// carry the control's layout with it.
#include <cstdint>
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/UI/Events/EventEnums.h"

namespace TarvoEngine
{
    class RectTransform;
}

namespace TarvoUI
{
    class Selectable;
    struct Navigation;

    enum class ControlAxis : int32_t
    {
        Horizontal = 0,
        Vertical = 1
    };

    namespace AxisControls
    {
        // Directions 0 and 1 run horizontally, 2 and 3 vertically.
        inline ControlAxis AxisOf(int32_t direction) { return direction < 2 ? ControlAxis::Horizontal : ControlAxis::Vertical; }
        inline bool IsReversed(int32_t direction) { return direction == 1 || direction == 3; }
        inline float Along(TarvoEngine::Vector2 v, ControlAxis axis) { return axis == ControlAxis::Horizontal ? v.x : v.y; }
        inline float& AlongOf(TarvoEngine::Vector2& v, ControlAxis axis) { return axis == ControlAxis::Horizontal ? v.x : v.y; }

        // Automatic navigation searches for no neighbour along the
        // control's own axis, so the arrows along it change the value.
        bool SearchesAlong(const Navigation& navigation, ControlAxis controlAxis, ControlAxis searchAxis);
        // +1 or -1: the step a move along the axis gives the value (no
        // neighbour that way); 0: the move goes to the selection.
        int32_t MoveStep(Selectable& control, MoveDirection move, int32_t direction);
        // After a direction change: the layout's axes swapped when the axis
        // changed, mirrored on the new axis when the reversal changed (both
        // keeping positioning, through the whole hierarchy).
        void FlipLayout(const Ref<TarvoEngine::RectTransform>& rect, int32_t oldDirection, int32_t newDirection);
    }
}
