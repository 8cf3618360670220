#pragma once
// The power-ups and their indicators, registered with the game's actors.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterPowerUps(ScriptRegistration& r);
}
