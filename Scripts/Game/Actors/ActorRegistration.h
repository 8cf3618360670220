#pragma once
// Registers the actor classes into the game's image, and fills the level's
// neighbour slots that the actors answer.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterActors(ScriptRegistration& r);
    // The player's power-up flags cleared and the game-over trigger id.
    void FillActorLevelNeighbours();
}
