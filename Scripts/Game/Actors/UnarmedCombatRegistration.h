#pragma once
// Registers the unarmed enemy, the raycast projectiles and the destructible
// object into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterUnarmedCombat(ScriptRegistration& r);
}
