#pragma once
// The mesh mode's geometry: each particle drawn as a copy of one of the
// renderer's meshes, in batches whose 16-bit indices reach fewer than
// 65,535 vertices, at most eight of them.
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/Geometry/MeshParticleVertices.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"

class ParticleStorage;

enum
{
    kMaxParticleMeshBatches = 8,
    kParticleMeshBatchVertexLimit = 65535
};

// The active meshes (up to four) with their triangle lists.
struct ParticleMeshSet
{
    uint32_t count;
    MeshParticleSource sources[4];
    const uint16_t* indices[4];
    uint32_t indexCounts[4];
};

struct ParticleMeshBatch
{
    // Slots [firstSlot, endSlot) of the draw order.
    uint32_t firstSlot;
    uint32_t endSlot;
    uint32_t vertexBase;
    uint32_t vertexCount;
    uint32_t indexStart;
    uint32_t indexCount;
};

// The mesh of a particle: with n meshes, the first l with l/n ≤ u ≤
// (l + 1)/n for the particle's random value u; 0 with one mesh.
uint32_t ChooseParticleMesh(uint32_t seed, uint32_t meshCount);

// Splits the particles (in the draw order when given) into batches; more
// than eight would be needed: the rest is not drawn and the warning "Mesh
// particle system has too many vertices - some particles will be ignored
// (%zu exceeds limit of %d)" is logged. Returns the batch count.
uint32_t PlanParticleMeshBatches(const ParticleMeshSet& meshes, const ParticleStorage& particles, const ParticleSortEntry* order,
    ParticleMeshBatch (&batches)[kMaxParticleMeshBatches]);

// The room the particles' batches can take in any draw order: every
// particle's mesh vertices, at most eight batches' worth, and as many
// indices as the densest mesh has per vertex, at most every particle's.
void BoundParticleMeshGeometry(const ParticleMeshSet& meshes, const ParticleStorage& particles, uint32_t& vertices, uint32_t& indices);

// Writes the batches' vertices (the job's stride) and their indices.
void GenerateParticleMeshes(uint8_t* vertices, uint16_t* indices, const ParticleGeometryJob& job, const ParticleMeshSet& meshes, const ParticleStorage& particles,
    const ParticleRenderArrays& arrays, const ParticleMeshBatch* batches, uint32_t batchCount);
