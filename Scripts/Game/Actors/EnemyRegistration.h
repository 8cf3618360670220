#pragma once
// Registers the armed enemy's classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterEnemies(ScriptRegistration& r);
}
