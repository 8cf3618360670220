#pragma once
// The character components' script classes: the motor and its settings,
// its input controllers and the small utility components.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterCharacterControlClasses(ScriptRegistration& r, const char* ns);
}
