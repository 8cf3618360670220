#pragma once
// "TarvoGame.PowerUpReset": EndPowerUps, a target for scene event bindings
// (a button's click), ends the weapon, speed and damager slots and the
// fire-rate slot's time in the player's class-wide record and hides the
// level's power-up icons. The fire-rate flag and the size slot stay; a slot
// of duration 0 expires at the player's next frame.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class PowerUpReset : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PowerUpReset, TarvoEngine::MonoBehaviour, "PowerUpReset", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void EndPowerUps();
    };
}
