#pragma once
// "TarvoGame.PauseControl": the class-wide pause: a paused flag and the
// global time scale (0 paused, 1 running).
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class PauseControl : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PauseControl, TarvoEngine::MonoBehaviour, "PauseControl", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static void Pause();
        static void Resume();

        static inline bool isPaused = false;
    };
}
