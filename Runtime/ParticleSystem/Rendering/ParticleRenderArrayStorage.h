#pragma once
// The per-particle arrays one draw of a particle system takes beside the
// particles (colours, sizes and sheet frames after the rendering modules,
// the draw order), rounded up to four, under the label of the thread that
// fills them.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"

class ParticleStorage;

struct ParticleRenderArrayStorage
{
    explicit ParticleRenderArrayStorage(MemoryLabel label);

    // The drawn values of every particle: their own, tinted, scaled and
    // animated by the rendering modules, and sorted when the job asks.
    ParticleRenderArrays Evaluate(const ParticleGeometryJob& job, const ParticleStorage& particles);

    dynamic_array<uint32_t> color;
    dynamic_array<float> sizeX, sizeY, sizeZ;
    dynamic_array<float> frames;
    dynamic_array<ParticleSortEntry> order;
};
