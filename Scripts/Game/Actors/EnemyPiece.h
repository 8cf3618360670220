#pragma once
// "TarvoGame.EnemyPiece": marks a flying piece of a dead armed enemy (when
// the enemy asks for it). It has no behaviour.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class EnemyPiece : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EnemyPiece, TarvoEngine::MonoBehaviour, "EnemyPiece", GameTexts::kGameNamespace, KitTexts::kGameImage)
    };
}
