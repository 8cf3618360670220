#pragma once
// ParticleTrailData: the trail rings of every particle in one block. Each
// particle owns verticesPerParticle slots of the block, used as a ring from
// its oldest to its newest vertex; the ring size is shared by all particles
// and only grows, by doubling, so adding a vertex never drops one.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct TrailVertex
{
    float x, y, z;
    float time;
};

class ParticleTrailData
{
public:
    enum { kInitialVerticesPerParticle = 4 };

    // Every particle's ring empty: newest at the last slot, so that the
    // first vertex lands in slot 0.
    void Clear();
    // Room for n particles with rings of m vertices (−1: the current size,
    // at least 4); the vertices of the first n particles are kept, oldest
    // first. False without the memory, with nothing changed.
    bool Resize(size_t n, int64_t m);
    // Particle `to` takes the ring of `from`.
    void CopyParticle(size_t to, size_t from);
    void EmptyRing(size_t i);

    // The vertex in slot `slot` of particle i's ring.
    TrailVertex& Vertex(size_t i, uint64_t slot) { return vertices[size_t(i * verticesPerParticle + slot)]; }
    const TrailVertex& Vertex(size_t i, uint64_t slot) const { return vertices[size_t(i * verticesPerParticle + slot)]; }

    dynamic_array<TrailVertex> vertices{ kMemParticles };
    dynamic_array<uint64_t> newest{ kMemParticles };
    dynamic_array<uint64_t> oldest{ kMemParticles };
    dynamic_array<uint64_t> vertexCount{ kMemParticles };
    uint64_t particleCapacity = 0;
    uint64_t verticesPerParticle = kInitialVerticesPerParticle;
};
