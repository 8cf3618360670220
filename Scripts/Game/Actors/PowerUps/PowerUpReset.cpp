/*
 * Writes straight into the shared Player::statics, so it needs no player instance; elapsed times,
 * the current weapon and the multipliers keep their last values.
 */
#include "Scripts/Game/Actors/PowerUps/PowerUpReset.h"

#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Level/CollectedItems.h"

namespace TarvoGame
{
    void PowerUpReset::EndPowerUps()
    {
        PlayerStatics& s = Player::statics;
        s.weaponActive = false;
        s.weaponDuration = 0.0f;
        s.fireRateDuration = 0.0f;
        s.speedActive = false;
        s.speedDuration = 0.0f;
        s.damagerActive = false;
        s.damagerDuration = 0.0f;
        CollectedItems::HideAll();
    }
}
