#pragma once
// Registers the controller join demo's classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterDemo(ScriptRegistration& r);
}
