#pragma once
// The rendering stage of the modules: the renderer's per-particle working
// buffers filled from the particles and then tinted, scaled and given
// their sheet positions by the modules, never touching the particles'
// stored colours and sizes.
#include "Runtime/Core/Math/Color.h"

class ParticleStorage;
struct ParticleSystemModules;

// Each buffer holds the particle count rounded up to four: the kernels
// write whole groups. sizeY and sizeZ are used only when the particles
// carry 3D sizes; sheetPositions is null when the renderer draws no sheet.
struct ParticleRenderBuffers
{
    ColorRGBA32* colors = nullptr;
    float* sizeX = nullptr;
    float* sizeY = nullptr;
    float* sizeZ = nullptr;
    float* sheetPositions = nullptr;
};

// Copies every particle's colour and size (x, and y, z with 3D sizes) into
// the buffers, the padding zero, then runs, each while enabled and in this
// order, colour over lifetime, colour by speed, size over lifetime, size by
// speed and, when there is a sheet buffer, the texture sheet.
void UpdateModulesForRendering(ParticleSystemModules& modules, const ParticleStorage& particles, const ParticleRenderBuffers& buffers);
