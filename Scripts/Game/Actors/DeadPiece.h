#pragma once
// "TarvoGame.DeadPiece": the component a dead actor's flying pieces may be
// given, so that later code can find them. It has no behaviour.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class DeadPiece : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DeadPiece, TarvoEngine::MonoBehaviour, "DeadPiece", GameTexts::kGameNamespace, KitTexts::kGameImage)
    };
}
