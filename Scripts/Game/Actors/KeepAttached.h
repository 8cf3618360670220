#pragma once
// "TarvoGame.KeepAttached": marks a sprite that stays on the character when
// it breaks into pieces at its death. It has no behaviour.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class KeepAttached : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(KeepAttached, TarvoEngine::MonoBehaviour, "KeepAttached", GameTexts::kGameNamespace, KitTexts::kGameImage)
    };
}
