#pragma once
// "TarvoGame.InputDeviceDemo": tries out the input kit's active device. Its
// object turns with the left stick (500 × frame time × x degrees about the
// world down axis, then as much × y about the world right axis) and its
// material takes the mean of red while action 1 is held (else white) and
// green while action 2 is held (else white).
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // The demo's colour for its two buttons.
    TarvoEngine::Color InputDemoColour(bool first, bool second);

    class InputDeviceDemo : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(InputDeviceDemo, TarvoEngine::MonoBehaviour, "InputDeviceDemo", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };
}
