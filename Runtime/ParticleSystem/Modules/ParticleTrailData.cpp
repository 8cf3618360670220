/*
 * Empties, regrows and copies the per-particle vertex rings. Three parallel arrays describe a
 * ring, so code that moves vertices also rewrites newest, oldest and vertexCount to match. Resize
 * builds the new block beside the old one and unrolls the kept rings into it, oldest vertex in
 * slot 0.
 */
#include "Runtime/ParticleSystem/Modules/ParticleTrailData.h"

#include <algorithm>

void ParticleTrailData::EmptyRing(size_t i)
{
    // An empty ring and a full unrolled one share these two indices; vertexCount tells them apart.
    newest[i] = verticesPerParticle - 1;
    oldest[i] = 0;
    vertexCount[i] = 0;
}

void ParticleTrailData::Clear()
{
    for (size_t i = 0; i < size_t(particleCapacity); ++i)
        EmptyRing(i);
}

bool ParticleTrailData::Resize(size_t n, int64_t m)
{
    const uint64_t ring = m < 0 ? std::max<uint64_t>(verticesPerParticle, kInitialVerticesPerParticle) : uint64_t(m);
    // Dividing keeps the size test itself from overflowing, and a ring of 0 is refused before it
    // can divide.
    if (ring == 0 || n > SIZE_MAX / sizeof(TrailVertex) / ring)
        return false;
    if (n <= particleCapacity && ring == verticesPerParticle)
        return true;
    dynamic_array<TrailVertex> block(kMemParticles);
    if (!block.reserve(n * size_t(ring)) || !newest.reserve(n) || !oldest.reserve(n) || !vertexCount.reserve(n))
        return false;
    block.resize_initialized(n * size_t(ring), TrailVertex{});
    const size_t kept = std::min<size_t>(n, size_t(particleCapacity));
    for (size_t i = 0; i < kept; ++i)
    {
        const uint64_t count = std::min(vertexCount[i], ring);
        // With 4 slots, oldest 3 and count 2, slots 3 and 0 land in 0 and 1.
        for (uint64_t k = 0; k < count; ++k)
            block[size_t(i * ring + k)] = Vertex(i, (oldest[i] + k) % verticesPerParticle);
        vertexCount[i] = count;
        oldest[i] = 0;
        // A count of 0 gives the last slot, as in EmptyRing.
        newest[i] = (count + ring - 1) % ring;
    }
    if (!vertices.reserve(block.size()))
        return false;
    vertices = block;
    newest.resize_uninitialized(std::max(newest.size(), n));
    oldest.resize_uninitialized(newest.size());
    vertexCount.resize_uninitialized(newest.size());
    particleCapacity = n;
    verticesPerParticle = ring;
    // Rows past the kept particles start empty in the new ring size.
    for (size_t i = kept; i < n; ++i)
        EmptyRing(i);
    return true;
}

void ParticleTrailData::CopyParticle(size_t to, size_t from)
{
    newest[to] = newest[from];
    oldest[to] = oldest[from];
    vertexCount[to] = vertexCount[from];
    // The whole ring is copied, unused slots too, so the copied indices fit as they are.
    std::copy_n(vertices.data() + from * verticesPerParticle, size_t(verticesPerParticle), vertices.data() + to * verticesPerParticle);
}
