#pragma once
// The panels' invoker and its targets.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterGamePanels(ScriptRegistration& r);
}
