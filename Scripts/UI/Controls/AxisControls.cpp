#include "Scripts/UI/Controls/AxisControls.h"

#include "Scripts/Engine/UI/RectTransformUtility.h"
#include "Scripts/UI/Controls/Selectable.h"

namespace TarvoUI::AxisControls
{
    Ref<Selectable> Neighbour(Selectable& control, MoveDirection side, int32_t direction)
    {
        const bool horizontalSide = side == MoveDirection::Left || side == MoveDirection::Right;
        const ControlAxis sideAxis = horizontalSide ? ControlAxis::Horizontal : ControlAxis::Vertical;
        if (control.m_Navigation.m_Mode == NavigationMode::Automatic && sideAxis == AxisOf(direction))
            return Ref<Selectable>();
        switch (side)
        {
            case MoveDirection::Left: return control.Selectable::FindNeighbourLeft();
            case MoveDirection::Right: return control.Selectable::FindNeighbourRight();
            case MoveDirection::Up: return control.Selectable::FindNeighbourUp();
            case MoveDirection::Down: return control.Selectable::FindNeighbourDown();
            case MoveDirection::None: break;
        }
        return Ref<Selectable>();
    }

    bool StepAlong(Selectable& control, MoveDirection move, int32_t direction, float value, float step, float& stepped)
    {
        if (!control.IsActive() || !control.IsInteractable())
            return false;
        const bool horizontal = AxisOf(direction) == ControlAxis::Horizontal;
        const float forward = IsReversed(direction) ? -step : step;
        float change = 0;
        switch (move)
        {
            case MoveDirection::Left: change = horizontal && control.FindNeighbourLeft() == nullptr ? -forward : 0; break;
            case MoveDirection::Right: change = horizontal && control.FindNeighbourRight() == nullptr ? forward : 0; break;
            case MoveDirection::Up: change = !horizontal && control.FindNeighbourUp() == nullptr ? forward : 0; break;
            case MoveDirection::Down: change = !horizontal && control.FindNeighbourDown() == nullptr ? -forward : 0; break;
            case MoveDirection::None: break;
        }
        if (change == 0)
            return false;
        stepped = value + change;
        return true;
    }

    void FlipLayout(const Ref<TarvoEngine::RectTransform>& rect, int32_t oldDirection, int32_t newDirection)
    {
        if (AxisOf(oldDirection) != AxisOf(newDirection))
            TarvoEngine::RectTransformUtility::SwapLayoutAxes(rect, true, true);
        if (IsReversed(oldDirection) != IsReversed(newDirection))
            TarvoEngine::RectTransformUtility::MirrorLayoutOnAxis(rect, int32_t(AxisOf(newDirection)), true, true);
    }
}
