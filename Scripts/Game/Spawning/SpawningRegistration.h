#pragma once
// The level's spawners into "TarvoGame.dll".
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterSpawning(ScriptRegistration& r);
}
