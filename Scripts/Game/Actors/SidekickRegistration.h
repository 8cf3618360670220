#pragma once
// Registers the sidekick and its captive companions into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterSidekicks(ScriptRegistration& r);
}
