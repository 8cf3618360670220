#pragma once
// Registers the spawners, the player spawn point, the enemy-count events,
// the lifetime components and the pool demo into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterSpawning(ScriptRegistration& r);
}
