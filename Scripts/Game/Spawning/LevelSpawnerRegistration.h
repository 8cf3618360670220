#pragma once
// The level's spawners into "TarvoGame.dll".
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterLevelSpawners(ScriptRegistration& r);
}
