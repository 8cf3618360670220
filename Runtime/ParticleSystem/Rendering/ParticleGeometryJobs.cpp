#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobs.h"

#include <algorithm>
#include <new>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Rendering/ParticleRenderArrayStorage.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Culling/CullResults.h"

namespace
{
    // One job of the chunk: a renderer's billboards, or (without particles)
    // the shared quad indices.
    struct ParticleFillRecord
    {
        ChunkFillJob chunk;
        ParticleGeometryJob job;
        // A reference, released once the quads are written.
        ParticleStorage* storage;
    };

    void FillParticleGeometry(ChunkFillJob* fill)
    {
        ParticleFillRecord& record = *reinterpret_cast<ParticleFillRecord*>(fill);
        if (record.storage == nullptr)
        {
            if (record.chunk.indexPointer != nullptr)
                WriteParticleQuadIndices(static_cast<uint16_t*>(record.chunk.indexPointer), record.chunk.indexCount / 6);
            return;
        }
        // Without chunk memory nothing is written.
        if (record.chunk.vertexPointer != nullptr)
        {
            ParticleRenderArrayStorage arrays(kMemTempJobAlloc);
            GenerateParticleQuads(static_cast<uint8_t*>(record.chunk.vertexPointer), record.job, *record.storage, arrays.Evaluate(record.job, *record.storage));
        }
        ParticleStorage::Release(record.storage);
    }

    // Once every job of the chunk is done: the block goes.
    void FreeParticleFillRecords(ChunkFillJob** jobs, int32_t)
    {
        FreeWithLabel(jobs, kMemTempJobAlloc);
    }

    uint32_t RoundUpToStride(uint32_t offset, uint32_t stride)
    {
        return (offset + stride - 1) / stride * stride;
    }
}

void ScheduleParticleGeometryJobs(SceneCullingParameters*, RendererNodeList* list)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device the draws write their geometry themselves.
    if (list == nullptr || list->count <= 0 || device == nullptr)
        return;
    const size_t capacity = size_t(list->count) + 1;
    // The pointers first: the combine step frees the block from them.
    const size_t pointerBytes = (sizeof(ChunkFillJob*) * capacity + 15) & ~size_t(15);
    void* memory = MallocWithLabel(pointerBytes + sizeof(ParticleFillRecord) * capacity, 16, kMemTempJobAlloc);
    if (memory == nullptr)
        return;
    ChunkFillJob** jobs = static_cast<ChunkFillJob**>(memory);
    ParticleFillRecord* records = reinterpret_cast<ParticleFillRecord*>(static_cast<uint8_t*>(memory) + pointerBytes);
    dynamic_array<ParticleSystemRenderer*> filled(kMemTempAlloc);
    filled.reserve(capacity);
    const ParticleCameraView view = CameraViewOf(list->camera);
    int32_t count = 1;
    uint32_t byteOffset = 0, largest = 0;
    for (int32_t i = 0; i < list->count; ++i)
    {
        ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(*list->renderers[i]);
        renderer.prefilled = ParticleSystemRenderer::PrefilledGeometry();
        ParticleSystem* system = renderer.FindSiblingSystem();
        if (system == nullptr || renderer.m_RenderMode >= uint16_t(ParticleSystemRenderMode::Mesh))
            continue;
        SyncUpdateJob(*system, false);
        const uint32_t particles = uint32_t(system->GetParticleCount());
        if (particles == 0)
            continue;
        renderer.UpdateVertexLayout();
        ParticleFillRecord& record = *new (&records[count]) ParticleFillRecord{};
        renderer.PrepareGeometryJob(view, *system, record.job);
        const uint32_t stride = record.job.settings.vertexStride;
        if (stride == 0)
            continue;
        const uint32_t vertices = (particles + 3) / 4 * 4 * 4;
        record.chunk = ChunkFillJob{ nullptr, nullptr, vertices, 0, stride };
        record.storage = &system->GetParticles();
        record.storage->Retain();
        jobs[count++] = &record.chunk;
        // Laid out as the device lays the jobs out: each at a multiple of
        // its own stride.
        byteOffset = RoundUpToStride(byteOffset, stride);
        renderer.prefilled = ParticleSystemRenderer::PrefilledGeometry{ DynamicVBOChunkHandle(), list->camera, byteOffset, particles };
        byteOffset += vertices * stride;
        largest = std::max(largest, std::min(particles, kMaxBillboardsPerDraw));
        filled.push_back(&renderer);
    }
    if (count == 1)
    {
        FreeWithLabel(memory, kMemTempJobAlloc);
        return;
    }
    // The shared indices come first, so that every draw starts at index 0;
    // they take the first renderer's stride, which keeps the chunk's.
    ParticleFillRecord& indices = *new (&records[0]) ParticleFillRecord{};
    indices.chunk = ChunkFillJob{ nullptr, nullptr, 0, largest * 6, records[1].chunk.vertexStride };
    jobs[0] = &indices.chunk;
    DynamicVBOChunkHandle chunk;
    JobFence fence;
    device->ScheduleChunkFillJobs(&FillParticleGeometry, &FreeParticleFillRecords, nullptr, jobs, count, kPrimitiveTriangles, &chunk, &fence);
    GetParticleSystemRegistry().SetGeometryFence(fence);
    for (ParticleSystemRenderer* renderer : filled)
        renderer->prefilled.chunk = chunk;
}
