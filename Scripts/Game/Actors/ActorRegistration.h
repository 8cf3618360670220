#pragma once
// Registers the actor classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterActors(ScriptRegistration& r);
}
