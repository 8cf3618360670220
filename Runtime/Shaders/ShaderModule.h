#pragma once
// The shader module behind the object model's seam (ShaderModule.h of the
// module seams): installed at the shader module's start, removed at its
// shut-down.
void InstallShaderModule();
void RemoveShaderModule();
