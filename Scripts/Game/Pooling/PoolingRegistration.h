#pragma once
// Registers the pooling classes into the game's image.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterPooling(ScriptRegistration& r);
}
