#pragma once
// The shader services of the camera library (grab textures, the variant
// warm-up) as one statically linked module: its start installs the shader
// code's rendering hooks, its shut-down returns the grab textures and
// removes the hooks.
void ShaderRenderingModuleInitialize();
void ShaderRenderingModuleCleanup();
void RegisterShaderRenderingModule();
