#pragma once
// Registers "TarvoEngine.Mesh" with its nested channel enums and
// "TarvoEngine.MeshFilter".
class ScriptRegistration;

void RegisterMeshScriptClasses(ScriptRegistration& r);
