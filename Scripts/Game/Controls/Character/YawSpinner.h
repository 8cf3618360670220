#pragma once
// "TarvoGame.YawSpinner": turns its object about the world's up axis by a
// fixed angle every frame, whatever the frame's length.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class YawSpinner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(YawSpinner, TarvoEngine::MonoBehaviour, "YawSpinner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        // Multiplied by zero in the turn: it has no effect.
        float firstSetting = 10.0f;
        // Degrees.
        float turnPerFrame = 1.75f;
    };
}
