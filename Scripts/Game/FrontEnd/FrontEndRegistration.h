#pragma once
// Registers the front end's classes into the game's image, and fills the
// level's neighbour slots that the front end and the HUD answer.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterFrontEnd(ScriptRegistration& r);
    // The text group (the HUD's message line) and the game-over UI text.
    void FillFrontEndLevelNeighbours();
}
