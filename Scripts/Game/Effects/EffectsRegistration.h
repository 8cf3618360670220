#pragma once
// The explosion family and the effects' scene components.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterGameEffectClasses(ScriptRegistration& r);
}
