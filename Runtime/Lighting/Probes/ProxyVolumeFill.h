#pragma once
// Filling a light-probe proxy volume's coefficient texture: one sample per
// cell at the grid's cell positions, each placed in the light probes'
// tetrahedra and given their interpolated coefficients and occlusion, in
// parallel jobs of 64 samples. Main thread; it waits for its jobs.
#include <cstdint>
#include "Runtime/Lighting/Probes/ProxyVolume.h"
#include "Runtime/Objects/Modules/LightModule.h"

enum { kProxyVolumeSamplesPerJob = 64 };

// Switches the volume's current texture to the other one and fills it from
// the probes. Cell (x, y, z) of a grid (rx, ry, rz) owns texels x, rx + x,
// 2 rx + x and 3 rx + x past its row start (z ry + y) 4 rx: per colour
// channel c (sh[9c + 3], sh[9c + 1], sh[9c + 2], sh[9c] - sh[9c + 6]) of the
// interpolated coefficients, then the four occlusions. Without the
// four-float format every texel holds its last component first. Nothing
// without the texture's pixels.
void FillVolumeCoefficients(LightProbeProxyVolume& volume, const LightProbesView& probes);
