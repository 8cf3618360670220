#pragma once
// The grid a light-probe proxy volume samples: how many cells per axis its
// box gets (from the probe density or a custom count, at most 32), the box
// stretched so the outer samples reach its faces, and whether the device
// can hold the volumes' 3D textures at all.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"

enum { kMaxProxyVolumeCells = 32 };

// Cells along an axis of the size at the density (clamped to 0.01..1): the
// power of two nearer to size x density (a tie takes the larger), 1 below
// 2. Not clamped to the maximum.
uint32_t GetAutomaticProxyVolumeCells(float size, float density);
// A custom count taken as unsigned: below 2 it is 1, so a negative count
// ends at the maximum once clamped.
uint32_t GetCustomProxyVolumeCells(int32_t count);
// The box with each extent times n / (n - 1) for its axis' cell count n
// (1 leaves it), unless the samples sit at the cell centres.
AABB GetProxyVolumeGridBox(const AABB& box, const uint32_t (&resolution)[3], bool samplesAtCellCentres);
// The device kinds that draw proxy volumes, with 3D textures of four
// 32-bit floats (or four halves).
bool IsProxyVolumeSupported();
