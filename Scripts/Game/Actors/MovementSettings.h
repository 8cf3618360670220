#pragma once
// "TarvoGame.MovementSettings": the motor's settings as one value record,
// stored by presets and applied by tile. Default is the class-wide record
// of the defaults.
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    struct MovementSettings
    {
        TARVO_STRUCT_NAMED(MovementSettings, "MovementSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)

        float maxSpeed = 100.0f;
        float acceleration = 10.0f;
        float deceleration = 10.0f;
        bool useAcceleration = false;
        bool useDeceleration = false;

        static MovementSettings get_Default() { return MovementSettings(); }
    };
}
