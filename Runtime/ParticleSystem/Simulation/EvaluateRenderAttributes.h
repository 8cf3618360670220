#pragma once
// What a frame draws of each particle beside its stored state: its colour
// and sizes, copied four particles at a time into the renderer's arrays
// (counts rounded up to four, the spare lanes repeating the last particle).
// The particles themselves are not changed.
#include <cstdint>

class ParticleStorage;
struct ParticleSystemModules;

struct ParticleRenderAttributeBuffers
{
    uint32_t* color;
    float* sizeX;
    // Null unless the particles have separate per-axis sizes.
    float* sizeY;
    float* sizeZ;
};

void EvaluateRenderAttributes(const ParticleSystemModules& modules, const ParticleStorage& particles, const ParticleRenderAttributeBuffers& out);
