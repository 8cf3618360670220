#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The rebuild registry, graphics, the vertex helper and the mesh effects.
    void RegisterCoreClasses(ScriptRegistration& r);
}
