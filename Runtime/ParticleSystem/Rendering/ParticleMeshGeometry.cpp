/*
 * Turns each particle into a transformed copy of a mesh: a bound for the buffer room, a split of
 * the draw order into batches, then the vertices and 16-bit indices themselves. A particle's mesh
 * follows from its random seed and the number of meshes, so sizing, planning and writing agree on
 * it without storing the choice. GenerateParticleMeshes relies on batches that
 * PlanParticleMeshBatches made from the same meshes, particles and order. Vertices run on without
 * gaps from batch to batch, while index values restart at zero in each.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    constexpr uint32_t kMeshChoiceOffset = 3159510623u;
    // Eight batches of 65,535 vertices give 524,280, the ceiling for both the room bound and the
    // warning.
    constexpr uint32_t kDrawnVertexLimit = kMaxParticleMeshBatches * kParticleMeshBatchVertexLimit;

    // Without an order the slots are the storage indices themselves.
    uint32_t SlotParticle(const ParticleSortEntry* order, uint32_t slot) { return order != nullptr ? order[slot].index : slot; }

    uint32_t MeshOf(const ParticleMeshSet& meshes, const ParticleStorage& particles, uint32_t i)
    {
        return meshes.count > 1 ? ChooseParticleMesh(particles.randomSeed[i], meshes.count) : 0u;
    }

    // A full list has no StreamEnd, so the search also stops at kMaxVertexStreams.
    bool Listed(const uint8_t* list, uint32_t code)
    {
        for (uint32_t n = 0; n < kMaxVertexStreams && list[n] != StreamEnd; ++n)
            if (list[n] == code)
                return true;
        return false;
    }

    // The particle's matrix T × R × S (world-space axes also scaled by the
    // emitter), its rotation and its pivot offset.
    MeshParticle BuildParticle(const ParticleGeometryJob& job, const ParticleStorage& p, const ParticleRenderArrays& a, uint32_t i)
    {
        MeshParticle particle;
        particle.index = i;
        particle.color = a.color[i];
        Quaternionf q;
        if (p.has3DRotation)
            q = EulerToQuaternion(Vector3f(p.rotationX[i], p.rotationY[i], p.rotationZ[i]), kRotationOrderZXY);
        else
        {
            Vector3f axis = p.hasAxisOfRotation ? Vector3f(p.axisOfRotationX[i], p.axisOfRotationY[i], p.axisOfRotationZ[i]) : Vector3f(0.0f, 1.0f, 0.0f);
            // An axis too short to normalise gives way to the Y axis.
            axis = Magnitude(axis) > 1e-5f ? Normalize(axis) : Vector3f(0.0f, 1.0f, 0.0f);
            const float half = p.rotationZ[i] * 0.5f;
            q = Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
        }
        Matrix3x3f rotation;
        QuaternionToMatrix(q, rotation);
        Vector3f size(a.sizeX[i], a.sizeY[i], a.sizeZ[i]);
        // A particle at the end of its life shrinks to size zero instead of being skipped, so it
        // still fills the vertices and indices its batch counted. The negated test catches a NaN
        // age too.
        if (!(p.agePercent[i] < 100.0f))
            size = Vector3f();
        Vector3f axes = size;
        if (job.simulatesInWorld)
            axes = Vector3f(size.x * job.emitterScale.x, size.y * job.emitterScale.y, size.z * job.emitterScale.z);
        Matrix4x4f local = Matrix4x4f::identity;
        const float scales[3] = { axes.x, axes.y, axes.z };
        // Scaling the rotation's columns applies the size along the mesh's own axes, before the
        // turn.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                local.Get(r, c) = rotation.Get(r, c) * scales[c];
        local.Get(0, 3) = p.positionX[i];
        local.Get(1, 3) = p.positionY[i];
        local.Get(2, 3) = p.positionZ[i];
        MultiplyMatrices4x4(job.simulationToWorld, local, particle.matrix);
        // Unlike the matrix, this rotation carries no particle size, so it does not collapse when
        // the size is zero.
        particle.rotation = Matrix3x3f(job.simulationToWorld);
        particle.rotation *= rotation;
        const Vector3f& pivot = job.settings.pivot;
        // The pivot's y and z trade places, with z negated, and the size is the one before the
        // emitter's scale: pivot (0, 0, 1) at size 2 gives (0, -2, 0).
        particle.pivotOffset = Vector3f(pivot.x * size.x, -pivot.z * size.y, pivot.y * size.z);
        particle.velocity = job.simulationToWorld.MultiplyVector3(
            Vector3f(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i], p.velocityZ[i] + p.animatedVelocityZ[i]));
        return particle;
    }
}

uint32_t ChooseParticleMesh(uint32_t seed, uint32_t meshCount)
{
    const float u = ParticleRandom(seed, kMeshChoiceOffset);
    // Both ends of a range belong to it, so a shared boundary goes to the lower mesh: with four
    // meshes u = 0.5 gives 1 and u = 0.6 gives 2. A value that falls in no range gives 0.
    for (uint32_t l = 0; l < meshCount; ++l)
        if (float(l) / float(meshCount) <= u && u <= float(l + 1) / float(meshCount))
            return l;
    return 0;
}

uint32_t PlanParticleMeshBatches(const ParticleMeshSet& meshes, const ParticleStorage& particles, const ParticleSortEntry* order,
    ParticleMeshBatch (&batches)[kMaxParticleMeshBatches])
{
    const uint32_t count = uint32_t(particles.Count());
    if (count == 0 || meshes.count == 0)
        return 0;
    uint32_t batchCount = 1;
    batches[0] = ParticleMeshBatch{ 0, 0, 0, 0, 0, 0 };
    for (uint32_t slot = 0; slot < count; ++slot)
    {
        const uint32_t mesh = MeshOf(meshes, particles, SlotParticle(order, slot));
        const uint32_t vertices = meshes.sources[mesh].vertexCount;
        ParticleMeshBatch* batch = &batches[batchCount - 1];
        // Reaching the limit already opens a new batch, so one batch holds at most 65,534
        // vertices. With a mesh of 1,000 vertices, 65 particles fill a batch to 65,000 and the
        // next one would make 66,000, so it starts the second.
        if (batch->vertexCount + vertices >= kParticleMeshBatchVertexLimit)
        {
            if (batchCount == kMaxParticleMeshBatches)
            {
                // The estimate takes the first mesh for every particle; the lower bound keeps the
                // logged number above the limit even when that mesh is the smallest. The batches
                // planned so far stay valid, and the particles from this slot on are dropped.
                const size_t estimate = std::max<size_t>(size_t(count) * meshes.sources[0].vertexCount, kDrawnVertexLimit + 1);
                WarningString(Format("Mesh particle system has too many vertices - some particles will be ignored (%zu exceeds limit of %d)", estimate,
                    int(kDrawnVertexLimit)).c_str());
                break;
            }
            // The new batch starts where the last one ends in both the vertices and the indices.
            const ParticleMeshBatch& last = *batch;
            batch = &batches[batchCount++];
            *batch = ParticleMeshBatch{ slot, slot, last.vertexBase + last.vertexCount, 0, last.indexStart + last.indexCount, 0 };
        }
        batch->endSlot = slot + 1;
        batch->vertexCount += vertices;
        batch->indexCount += meshes.indexCounts[mesh];
    }
    return batchCount;
}

void BoundParticleMeshGeometry(const ParticleMeshSet& meshes, const ParticleStorage& particles, uint32_t& vertices, uint32_t& indices)
{
    uint64_t allVertices = 0, allIndices = 0;
    // Which particles survive the vertex limit depends on the draw order, so the index bound
    // assumes the mesh with the most indices per vertex. With meshes of 4 vertices and 6 indices,
    // and 3 of each, the ratio is 1.5, and 524,280 vertices allow 786,420 indices.
    double indicesPerVertex = 0.0;
    for (uint32_t m = 0; m < meshes.count; ++m)
        if (meshes.sources[m].vertexCount != 0)
            indicesPerVertex = std::max(indicesPerVertex, double(meshes.indexCounts[m]) / double(meshes.sources[m].vertexCount));
    // Sums need no draw order, and 64 bits keep them from wrapping before the clamp below.
    for (uint32_t i = 0; meshes.count != 0 && i < uint32_t(particles.Count()); ++i)
    {
        const uint32_t mesh = MeshOf(meshes, particles, i);
        allVertices += meshes.sources[mesh].vertexCount;
        allIndices += meshes.indexCounts[mesh];
    }
    vertices = uint32_t(std::min<uint64_t>(allVertices, kDrawnVertexLimit));
    indices = uint32_t(std::min<uint64_t>(allIndices, uint64_t(std::ceil(indicesPerVertex * double(vertices)))));
}

void GenerateParticleMeshes(uint8_t* vertices, uint16_t* indices, const ParticleGeometryJob& job, const ParticleMeshSet& meshes, const ParticleStorage& particles,
    const ParticleRenderArrays& arrays, const ParticleMeshBatch* batches, uint32_t batchCount)
{
    const ParticleRenderSettings& s = job.settings;
    const size_t count = particles.Count();
    const uint32_t stride = s.useCustomVertexStreams ? s.recordStride : 0u;
    ALLOC_PARTICLE_STREAM_RECORDS(records, stride, count);
    StreamSlotTable slots = {};
    if (s.useCustomVertexStreams)
    {
        // Zeroed first, so that bytes no stream writes have a defined value.
        if (records != nullptr)
            std::memset(records, 0, recordsBytes);
        const ParticleStreamRenderInputs render{ arrays.sizeX, arrays.sizeY, arrays.sizeZ, arrays.frameValues, job.frameCount };
        WriteParticleStreamRecords(s.activeStreams, records, stride, particles.has3DRotation, render, particles, slots);
    }
    const MeshParticleLayout layout{ Listed(s.activeStreams, StreamNormal), Listed(s.activeStreams, StreamColor), Listed(s.activeStreams, StreamTangent),
        s.texCoordStreams, s.useCustomVertexStreams, records, stride, &slots };
    // Both the flag and the frame array are needed, since the loop below reads a frame for each
    // particle.
    const bool animated = (job.sheetFlags & kSheetAnimationActive) != 0 && arrays.frameValues != nullptr;
    // The tile counts and the four-bit channel mask are unpacked from the flags once; only the
    // frame value changes from particle to particle.
    MeshParticleSheet sheet{ job.sheetFlags & kSheetTilesXMask, (job.sheetFlags >> kSheetTilesYShift) & kSheetTilesXMask,
        (job.sheetFlags >> kSheetChannelMaskShift) & 0xFu, 0.0f };
    uint8_t* out = vertices;
    for (uint32_t b = 0; b < batchCount; ++b)
    {
        // Index values count from the batch's first vertex, which keeps them within 16 bits, while
        // the output pointer runs on across batches.
        uint32_t vertexBase = 0;
        uint16_t* batchIndices = indices + batches[b].indexStart;
        for (uint32_t slot = batches[b].firstSlot; slot < batches[b].endSlot; ++slot)
        {
            // The order must be the one the batches were planned with, or the meshes met here
            // would not add up to the planned counts.
            const uint32_t i = SlotParticle(arrays.order, slot);
            const uint32_t mesh = MeshOf(meshes, particles, i);
            const MeshParticle particle = BuildParticle(job, particles, arrays, i);
            if (animated)
            {
                sheet.frameValue = arrays.frameValues[i];
                out = WriteMeshParticleVerticesAnimated(out, meshes.sources[mesh], layout, particle, sheet);
            }
            else
                out = WriteMeshParticleVertices(out, meshes.sources[mesh], layout, particle);
            // The mesh's indices shift by the vertices already in the batch: after one square of 4
            // vertices, the triangles 0, 1, 2, 2, 1, 3 become 4, 5, 6, 6, 5, 7.
            for (uint32_t k = 0; k < meshes.indexCounts[mesh]; ++k)
                *batchIndices++ = uint16_t(vertexBase + meshes.indices[mesh][k]);
            vertexBase += meshes.sources[mesh].vertexCount;
        }
    }
}
