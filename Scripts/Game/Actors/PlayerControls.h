#pragma once
// What the player reads of the input kit's active device: both sticks, and
// whether fire is held (the first action button or either trigger pressed).
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoGame
{
    struct PlayerControls
    {
        TarvoEngine::Vector2 leftStick;
        TarvoEngine::Vector2 rightStick;
        bool fireHeld = false;

        static PlayerControls Read();
    };
}
