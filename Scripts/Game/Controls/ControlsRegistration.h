#pragma once
// The touch controls' script classes.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterGameControlClasses(ScriptRegistration& r);
}
