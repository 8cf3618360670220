#pragma once
// Registers "TarvoEngine.Mesh" and its nested channel enums.
class ScriptRegistration;

void RegisterMeshScriptClasses(ScriptRegistration& r);
