#pragma once
// The props' components (effects, movers, magnets, pickups, combat support
// and small utilities), registered with the game's actors.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterProps(ScriptRegistration& r);
}
