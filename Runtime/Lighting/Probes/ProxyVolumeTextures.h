#pragma once
// The 3D textures that hold a light-probe proxy volume's coefficients: four
// texels of four floats per cell, "LPPV_SHCoefficients", two per volume so
// that one is refilled while renderers read the other; and the render
// record renderers read from the current one. Main thread.
#include "Runtime/Lighting/Probes/ProxyVolume.h"
#include "Runtime/Objects/Modules/LightModule.h"

// Both slots at the volume's grid (4 x x, y, z): a texture of other sides
// is destroyed, a missing one made. False when the device cannot hold a
// texture of the grid (its error logged once for that grid); the slots are
// then empty.
bool EnsureVolumeTextures(LightProbeProxyVolume& volume);
void DestroyVolumeTextures(LightProbeProxyVolume& volume);
// The current texture; null when it is missing.
Texture3D* GetCurrentVolumeTexture(const LightProbeProxyVolume& volume);
// From the current texture: its device ID and texel width, the sampled
// grid, the matrix into the volume's space and whether that space is the
// volume's own. Without a texture: the default record.
ProxyVolumeRenderRecord GetVolumeRenderRecord(const LightProbeProxyVolume& volume);
