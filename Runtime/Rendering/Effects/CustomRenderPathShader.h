#pragma once
// The materials of the built-in render-path features (motion vectors,
// halos, flares): one process-wide slot each, made from the graphics
// settings' shader for the feature once it has enough passes.
#include <cstdint>

class Material;
class Shader;

// A shader whose active subshader has fewer than minimumPasses passes (or
// none) logs "This custom render path shader needs to have at least %i
// passes." with its instance id and leaves the slot. Otherwise an empty slot
// gets a new material of the shader (hide flags 61) and a slot whose
// material uses another shader is switched to it. Without a shader the slot
// stays as it is. The slot's material afterwards.
Material* CheckCustomRenderPathShader(Shader* shader, Material*& slot, int32_t minimumPasses);
