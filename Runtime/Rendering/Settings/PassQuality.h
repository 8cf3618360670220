#pragma once
// Whether a shader pass may draw at the current quality level: passes that
// need soft vegetation stay out while the level has it off. The forward loop
// and the script material's immediate passes ask the same.
#include <cstdint>

class Material;

// The current quality level's "softVegetation"; true without a level.
bool GetSoftVegetation();
// False for a pass of the material shader's active subshader that needs
// soft vegetation while GetSoftVegetation is off; true for a pass index the
// subshader does not hold.
bool IsPassAllowedByQuality(int32_t passIndex, const Material& material);
