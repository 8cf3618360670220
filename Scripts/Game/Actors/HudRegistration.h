#pragma once
// Registers the fight HUD's classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterHud(ScriptRegistration& r);
}
