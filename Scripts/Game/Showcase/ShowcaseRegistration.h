#pragma once
// The showcases' motion and effect components.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterGameShowcase(ScriptRegistration& r);
}
