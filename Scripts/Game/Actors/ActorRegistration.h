#pragma once
// Registers the actor classes into the game's image, and fills the level's
// neighbour slots that the actors answer.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterActors(ScriptRegistration& r);
    // The game-over trigger id.
    void FillActorLevelNeighbours();
}
