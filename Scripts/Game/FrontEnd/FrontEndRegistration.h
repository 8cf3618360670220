#pragma once
// Registers the front end's classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterFrontEnd(ScriptRegistration& r);
}
