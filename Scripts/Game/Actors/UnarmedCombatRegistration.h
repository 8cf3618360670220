#pragma once
// Registers the unarmed enemy, the raycast projectiles, the destructible
// object and the dead pieces' component into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterUnarmedCombat(ScriptRegistration& r);
}
