/*
 * Builds the geometry of the listed particle renderers in jobs that write straight into device
 * chunk memory. The main thread first syncs and counts the systems, then lays out one record per
 * renderer behind a shared index job and hands the block to the device. Each record carries its
 * own job constants and a reference to the particles, which the fill function releases. Chunk
 * handles and offsets go back into the renderers for their draws, and the fences go to the
 * registry. Trails follow in a second block, because they need strip topology.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobs.h"

#include <algorithm>
#include <new>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshSources.h"
#include "Runtime/ParticleSystem/Rendering/ParticleRenderArrayStorage.h"
#include "Runtime/ParticleSystem/Rendering/ParticleTrailGeometry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Culling/CullResults.h"

namespace
{
    // Picks the branch in FillParticleGeometry. A QuadIndices record belongs to no renderer, so
    // its storage, output and meshes stay null.
    enum class ParticleFillKind : uint8_t
    {
        QuadIndices,
        Billboards,
        Meshes,
        Trails
    };

    // One job of a chunk: the shared quad indices, or one renderer's
    // billboards, meshes or trails.
    struct ParticleFillRecord
    {
        // Must stay the first member: the device holds pointers to this field, and
        // FillParticleGeometry casts them back to the whole record.
        ChunkFillJob chunk;
        ParticleFillKind kind;
        // Held by value, so the job does not depend on the renderer's preparedJob after
        // scheduling.
        ParticleGeometryJob job;
        // A reference, released once the job has written.
        ParticleStorage* storage;
        // Where the mesh batches and trail strips go.
        ParticleSystemRenderer::GeometryJobOutput* output;
        // Mesh mode: the copies of the renderer's meshes, the job's to free.
        ParticleMeshSources* meshes;
    };

    void WriteParticleMeshJob(ParticleFillRecord& record, const ParticleRenderArrays& arrays)
    {
        const ParticleMeshSet& meshes = record.meshes->GetSet();
        ParticleSystemRenderer::GeometryJobOutput& output = *record.output;
        // The plan is made inside the job because it needs the particle order, which is known only
        // after the render arrays have been evaluated.
        output.meshBatchCount = PlanParticleMeshBatches(meshes, *record.storage, arrays.order, output.meshBatches);
        const uint32_t batches = output.meshBatchCount;
        // The room was bounded for any order; a plan past it draws nothing.
        const bool fits = batches != 0 && output.meshBatches[batches - 1].vertexBase + output.meshBatches[batches - 1].vertexCount <= record.chunk.vertexCount &&
            output.meshBatches[batches - 1].indexStart + output.meshBatches[batches - 1].indexCount <= record.chunk.indexCount;
        // A plan without batches also ends here, since fits is then false.
        if (!fits || record.chunk.indexPointer == nullptr)
        {
            // The planned count is already stored in the output, so it must be reset or the
            // batches would appear to have been written.
            output.meshBatchCount = 0;
            return;
        }
        GenerateParticleMeshes(static_cast<uint8_t*>(record.chunk.vertexPointer), static_cast<uint16_t*>(record.chunk.indexPointer), record.job, meshes,
            *record.storage, arrays, output.meshBatches, batches);
    }

    void FillParticleGeometry(ChunkFillJob* fill)
    {
        // Runs once per record and ends that record's ownership. The chunk's pointers may be null,
        // so each kind checks them before it writes.
        ParticleFillRecord& record = *reinterpret_cast<ParticleFillRecord*>(fill);
        if (record.kind == ParticleFillKind::QuadIndices)
        {
            // Each quad takes six indices, so 1800 indices describe 300 quads.
            if (record.chunk.indexPointer != nullptr)
                WriteParticleQuadIndices(static_cast<uint16_t*>(record.chunk.indexPointer), record.chunk.indexCount / 6);
            // Leaves before the release below, as this record has no storage.
            return;
        }
        // Without chunk memory nothing is written.
        if (record.chunk.vertexPointer != nullptr)
        {
            // The arrays made from this storage are used only inside this block, while it is
            // alive.
            ParticleRenderArrayStorage storage(kMemTempJobAlloc);
            const ParticleRenderArrays arrays = storage.Evaluate(record.job, *record.storage);
            if (record.kind == ParticleFillKind::Billboards)
                GenerateParticleQuads(static_cast<uint8_t*>(record.chunk.vertexPointer), record.job, *record.storage, arrays);
            else if (record.kind == ParticleFillKind::Meshes)
                WriteParticleMeshJob(record, arrays);
            else
                GenerateParticleTrails(static_cast<LineVertex*>(record.chunk.vertexPointer), record.chunk.vertexCount, record.job, *record.storage, arrays,
                    record.output->trailStrips);
        }
        // Cleanup stands outside the memory check, so the mesh copies and the particle reference
        // are given up even when nothing could be written.
        if (record.meshes != nullptr)
            DeleteWithLabel(record.meshes, kMemTempJobAlloc);
        ParticleStorage::Release(record.storage);
    }

    // Once every job of the chunk is done: the block goes.
    void FreeParticleFillRecords(ChunkFillJob** jobs, int32_t)
    {
        // The pointer table is the start of the block, so this frees the records too. No record
        // destructor runs; anything a record owns must be released by FillParticleGeometry.
        FreeWithLabel(jobs, kMemTempJobAlloc);
    }

    uint32_t RoundUpToStride(uint32_t offset, uint32_t stride)
    {
        // Offset 100 with stride 36 becomes 108. The stride must not be zero, which the scheduling
        // loop ensures by skipping such renderers.
        return (offset + stride - 1) / stride * stride;
    }

    // The job pointers, then the records, in one block the combine step
    // frees; jobs are laid out in the chunk as the device lays them out:
    // each at a multiple of its own stride, indices one after another.
    struct ParticleFillBlock
    {
        ChunkFillJob** jobs = nullptr;
        ParticleFillRecord* records = nullptr;
        int32_t count = 0;
        // The two running offsets have to match the device's own layout, because the draws find
        // their data through them.
        uint32_t byteOffset = 0;
        uint32_t indexOffset = 0;

        // The capacity is final: Add does not check it or grow the block, so callers pass the
        // largest number of jobs they could add.
        bool Allocate(size_t capacity)
        {
            // Rounding the table up to 16 bytes keeps the records behind it aligned. Three 8-byte
            // pointers take 24 bytes, so the records start at byte 32.
            const size_t pointerBytes = (sizeof(ChunkFillJob*) * capacity + 15) & ~size_t(15);
            void* memory = MallocWithLabel(pointerBytes + sizeof(ParticleFillRecord) * capacity, 16, kMemTempJobAlloc);
            if (memory == nullptr)
                return false;
            jobs = static_cast<ChunkFillJob**>(memory);
            records = reinterpret_cast<ParticleFillRecord*>(static_cast<uint8_t*>(memory) + pointerBytes);
            return true;
        }

        // A new record at the block's end; where its vertices and indices
        // start goes to the offsets given.
        ParticleFillRecord& Add(ParticleFillKind kind, uint32_t vertices, uint32_t indices, uint32_t stride, uint32_t* vertexByteOffset, uint32_t* firstIndex)
        {
            // Value initialization leaves the storage, output and mesh pointers null until the
            // caller fills them.
            ParticleFillRecord& record = *new (&records[count]) ParticleFillRecord{};
            record.kind = kind;
            record.chunk = ChunkFillJob{ nullptr, nullptr, vertices, indices, stride };
            jobs[count++] = &record.chunk;
            // Aligned before it is reported, so that the caller gets the position where the
            // vertices really begin.
            byteOffset = RoundUpToStride(byteOffset, stride);
            if (vertexByteOffset != nullptr)
                *vertexByteOffset = byteOffset;
            if (firstIndex != nullptr)
                *firstIndex = indexOffset;
            byteOffset += vertices * stride;
            indexOffset += indices;
            return record;
        }

        // Hands the jobs to the device, or frees the block without any.
        bool Schedule(GfxDevice& device, GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk, JobFence& fence)
        {
            if (count == 0)
            {
                FreeWithLabel(jobs, kMemTempJobAlloc);
                return false;
            }
            // From here the block belongs to the jobs, and the combine step may free it at any
            // moment; callers must not touch the records afterwards.
            device.ScheduleChunkFillJobs(&FillParticleGeometry, &FreeParticleFillRecords, nullptr, jobs, count, topology, &chunk, &fence);
            return true;
        }
    };

    // Takes a reference for the record's job and points it at the system.
    void HandParticlesTo(ParticleFillRecord& record, ParticleSystem& system, ParticleSystemRenderer& renderer)
    {
        record.storage = &system.GetParticles();
        // Keeps the storage alive until the job's Release, whatever the system does with its own
        // reference in the meantime.
        record.storage->Retain();
        // The output stays inside the renderer, so the renderer must outlive the job.
        record.output = &renderer.jobOutput;
    }

    // The trails of the renderers the geometry block scheduled, in a strip
    // chunk of their own.
    void ScheduleParticleTrailJobs(GfxDevice& device, const dynamic_array<ParticleSystemRenderer*>& renderers, const ParticleCameraView& view)
    {
        ParticleFillBlock block;
        // One slot per renderer is enough, as each adds at most one trail record.
        if (!block.Allocate(renderers.size()))
            return;
        dynamic_array<ParticleSystemRenderer*> trailed(kMemTempAlloc);
        for (ParticleSystemRenderer* renderer : renderers)
        {
            // Not checked for null, because a renderer without a system was dropped before it
            // could be scheduled.
            ParticleSystem& system = *renderer->FindSiblingSystem();
            if (!system.GetModules().trail.GetEnabled())
                continue;
            const uint32_t vertices = CountParticleTrailVertices(system.GetParticles());
            if (vertices == 0)
                continue;
            // Strips use no indices, so only a vertex offset is asked for.
            ParticleFillRecord& record = block.Add(ParticleFillKind::Trails, vertices, 0, uint32_t(sizeof(LineVertex)), &renderer->prefilled.trailByteOffset, nullptr);
            renderer->PrepareGeometryJob(view, system, record.job);
            // Emptied before the job is scheduled, since the job fills this list.
            renderer->jobOutput.trailStrips.clear();
            HandParticlesTo(record, system, *renderer);
            trailed.push_back(renderer);
        }
        DynamicVBOChunkHandle chunk;
        JobFence fence;
        // When no renderer has trails, Schedule frees the block and there is no fence or chunk to
        // pass on.
        if (!block.Schedule(device, kPrimitiveTriangleStrip, chunk, fence))
            return;
        GetParticleSystemRegistry().SetTrailFence(fence);
        // Only renderers with a trail record get the handle; the others keep the trailChunk of the
        // reset made in the first pass.
        for (ParticleSystemRenderer* renderer : trailed)
            renderer->prefilled.trailChunk = renderer->jobOutput.trailChunk = chunk;
    }
}

void ScheduleParticleGeometryJobs(SceneCullingParameters*, RendererNodeList* list)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device the draws write their geometry themselves.
    if (list == nullptr || list->count <= 0 || device == nullptr)
        return;
    ParticleFillBlock block;
    // The extra slot is for the shared index job.
    if (!block.Allocate(size_t(list->count) + 1))
        return;
    // The shared quad indices come first, so that every billboard draw
    // starts at index 0; they take the first renderer's stride, which keeps
    // the chunk's, and their count once the largest renderer is known.
    ParticleFillRecord& indices = block.Add(ParticleFillKind::QuadIndices, 0, 0, 1, nullptr, nullptr);
    dynamic_array<ParticleSystemRenderer*> filled(kMemTempAlloc);
    filled.reserve(size_t(list->count));
    const ParticleCameraView view = CameraViewOf(list->camera);
    uint32_t largest = 0;
    // Counted first: the index job's count moves every mesh job's indices.
    for (int32_t i = 0; i < list->count; ++i)
    {
        ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(*list->renderers[i]);
        // Reset before any of the skips below, so that a renderer left out this time does not keep
        // offsets from an earlier chunk.
        renderer.prefilled = ParticleSystemRenderer::PrefilledGeometry();
        ParticleSystem* system = renderer.FindSiblingSystem();
        if (system == nullptr || renderer.m_RenderMode > uint16_t(ParticleSystemRenderMode::Mesh))
            continue;
        // The particle count is read only after this sync, as a running update could still change
        // it.
        SyncUpdateJob(*system, false);
        if (system->GetParticleCount() == 0)
            continue;
        if (renderer.m_RenderMode == uint16_t(ParticleSystemRenderMode::Mesh))
            renderer.RefreshMeshCacheIfChanged();
        renderer.UpdateVertexLayout();
        // Draws share one index run and smaller ones use its beginning, so the run needs only the
        // largest count, capped at what a single draw may hold.
        if (renderer.m_RenderMode != uint16_t(ParticleSystemRenderMode::Mesh))
            largest = std::max(largest, std::min(uint32_t(system->GetParticleCount()), kMaxBillboardsPerDraw));
        filled.push_back(&renderer);
    }
    indices.chunk.indexCount = largest * 6;
    // Moved by hand because Add saw a count of zero. If the largest system has 300 billboards, the
    // run takes 1800 indices and the first mesh job starts at index 1800.
    block.indexOffset = indices.chunk.indexCount;
    dynamic_array<ParticleSystemRenderer*> scheduled(kMemTempAlloc);
    scheduled.reserve(filled.size());
    for (ParticleSystemRenderer* renderer : filled)
    {
        ParticleSystem& system = *renderer->FindSiblingSystem();
        const uint32_t particles = uint32_t(system.GetParticleCount());
        const bool meshMode = renderer->m_RenderMode == uint16_t(ParticleSystemRenderMode::Mesh);
        ParticleGeometryJob& job = renderer->preparedJob;
        renderer->PrepareGeometryJob(view, system, job);
        const uint32_t stride = job.settings.vertexStride;
        // A zero stride would divide by zero in the layout. The mesh count is tested before mesh 0
        // is read.
        if (stride == 0 || (meshMode && (renderer->GetActiveMeshCount() == 0 || renderer->GetActiveMesh(0).mesh->GetVertexCount() == 0)))
            continue;
        ParticleMeshSources* meshes = nullptr;
        // Room for four vertices per particle, with the particle count rounded up to a multiple of
        // four: 5 particles count as 8 and get 32 vertices.
        uint32_t vertices = (particles + 3) / 4 * 4 * 4, meshIndices = 0;
        if (meshMode)
        {
            meshes = NewWithLabel<ParticleMeshSources>(kMemTempJobAlloc, kMemTempJobAlloc);
            // Without the copies this renderer is skipped and its prefilled geometry stays in the
            // reset state.
            if (meshes == nullptr)
                continue;
            // Replaces both counts with upper bounds, because the exact batches are planned only
            // later, inside the job.
            BoundParticleMeshGeometry(meshes->Copy(*renderer), system.GetParticles(), vertices, meshIndices);
        }
        ParticleSystemRenderer::PrefilledGeometry& out = renderer->prefilled;
        ParticleFillRecord& record =
            block.Add(meshMode ? ParticleFillKind::Meshes : ParticleFillKind::Billboards, vertices, meshIndices, stride, &out.vertexByteOffset, &out.indexOffset);
        record.job = job;
        record.meshes = meshes;
        HandParticlesTo(record, system, *renderer);
        out.camera = list->camera;
        out.particleCount = particles;
        out.format = renderer->ResolveVertexFormat();
        // Cleared before scheduling, so a job that finds no chunk memory leaves no batches from an
        // earlier run.
        renderer->jobOutput.meshBatchCount = 0;
        scheduled.push_back(renderer);
    }
    // Record 0 is the index job, so record 1 is the first renderer's.
    if (!scheduled.empty())
        indices.chunk.vertexStride = block.records[1].chunk.vertexStride;
    DynamicVBOChunkHandle chunk;
    JobFence fence;
    // Schedule's own empty check would not catch this case, because the index job is always
    // counted. The block is therefore freed here, and no trails are scheduled either.
    if (scheduled.empty())
    {
        FreeWithLabel(block.jobs, kMemTempJobAlloc);
        return;
    }
    block.Schedule(*device, kPrimitiveTriangles, chunk, fence);
    GetParticleSystemRegistry().SetGeometryFence(fence);
    // The handle is copied only now, since the scheduling call is what fills it.
    for (ParticleSystemRenderer* renderer : scheduled)
        renderer->prefilled.chunk = renderer->jobOutput.chunk = chunk;
    // Takes the scheduled list, so a renderer skipped above gets no trails.
    ScheduleParticleTrailJobs(*device, scheduled, view);
}
