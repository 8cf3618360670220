#pragma once
// The enumerations the event records and the input modules share.
#include <cstdint>

namespace TarvoUI
{
    enum class MoveDirection : int32_t
    {
        Left = 0,
        Up = 1,
        Right = 2,
        Down = 3,
        None = 4
    };

    enum class PointerButton : int32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2
    };

    enum class ButtonFrameState : int32_t
    {
        Pressed = 0,
        Released = 1,
        PressedAndReleased = 2,
        NotChanged = 3
    };
}
