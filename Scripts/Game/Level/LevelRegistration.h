#pragma once
// Registers the level classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterLevel(ScriptRegistration& r);
}
