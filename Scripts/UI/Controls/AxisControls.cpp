/*
 * Turns a direction number into layout changes and value steps. Both functions split it with
 * AxisOf and IsReversed, so direction 3 means vertical and reversed.
 */
#include "Scripts/UI/Controls/AxisControls.h"

#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Controls/Selectable.h"

namespace TarvoUI::AxisControls
{
    bool SearchesAlong(const Navigation& navigation, ControlAxis controlAxis, ControlAxis searchAxis)
    {
        return !(navigation.m_Mode == NavigationMode::Automatic && controlAxis == searchAxis);
    }

    int32_t MoveStep(Selectable& control, MoveDirection move, int32_t direction)
    {
        const bool horizontal = AxisOf(direction) == ControlAxis::Horizontal;
        // Right and Up count as forward unless the direction is reversed: with direction 1, Left
        // gives +1. A move across the axis returns 0 before any neighbour is searched for.
        const int32_t forward = IsReversed(direction) ? -1 : 1;
        switch (move)
        {
            case MoveDirection::Left: return horizontal && control.FindNeighbourLeft() == nullptr ? -forward : 0;
            case MoveDirection::Right: return horizontal && control.FindNeighbourRight() == nullptr ? forward : 0;
            case MoveDirection::Up: return !horizontal && control.FindNeighbourUp() == nullptr ? forward : 0;
            case MoveDirection::Down: return !horizontal && control.FindNeighbourDown() == nullptr ? -forward : 0;
            case MoveDirection::None: break;
        }
        return 0;
    }

    void FlipLayout(const Ref<TarvoEngine::RectTransform>& rect, int32_t oldDirection, int32_t newDirection)
    {
        // The swap comes first because the mirroring works on the new axis. Going from 0 to 3
        // swaps and then mirrors vertically; going from 1 to 3 only swaps, as both are reversed.
        if (AxisOf(oldDirection) != AxisOf(newDirection))
            TarvoEngine::RectTransformUtility::SwapLayoutAxes(rect, true, true);
        if (IsReversed(oldDirection) != IsReversed(newDirection))
            TarvoEngine::RectTransformUtility::MirrorLayoutOnAxis(rect, int32_t(AxisOf(newDirection)), true, true);
    }
}
