#pragma once
// "TarvoGame.MovementPreset": an asset holding one set of motor settings.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/Actors/MovementSettings.h"

namespace TarvoGame
{
    class MovementPreset : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(MovementPreset, TarvoEngine::ScriptableObject, "MovementPreset", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        MovementSettings settings;
    };
}
