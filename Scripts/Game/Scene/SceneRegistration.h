#pragma once
// The small scene and level components of the levels and menus, the
// random placers and the followers; registered after the actors' classes.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterGameSceneClasses(ScriptRegistration& r);
}
