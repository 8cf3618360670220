// The particle system renderer's frame: the render node with its snapshot
// (a reference on the particles, the geometry job record, the vertex
// format), its preparation on the main thread or on the queue's jobs, and
// the draws: the billboards, meshes and trails the frame's geometry jobs
// wrote for this camera, or, for a node no job wrote for, the same written
// here into a chunk of the dynamic vertex buffer; billboards in runs of at
// most 16,384, meshes batch by batch, trails strip by strip.
#include <algorithm>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshGeometry.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshSources.h"
#include "Runtime/ParticleSystem/Rendering/ParticleRenderArrayStorage.h"
#include "Runtime/ParticleSystem/Rendering/ParticleTrailGeometry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
    // What a frame's node keeps until the queue is cleaned up.
    struct ParticleRenderNodeData
    {
        ParticleGeometryJob job;
        // Holds a reference taken in FillRenderNode and given back in ReleaseParticleNode, which
        // then sets it to null.
        ParticleStorage* storage;
        // May be null, in which case DrawParticles skips the node.
        MeshVertexFormat* format;
        uint32_t channelMask;
        // The renderer whose mesh cache and job output the draw reads.
        const ParticleSystemRenderer* renderer;
        // What the frame's geometry jobs write for this camera; no camera
        // when none do.
        ParticleSystemRenderer::PrefilledGeometry prefilled;
    };

    bool SameChunk(const DynamicVBOChunkHandle& a, const DynamicVBOChunkHandle& b)
    {
        // Both parts must match: the same chunk ID under another frame tag is a different chunk.
        return a.chunkID == b.chunkID && a.frameTag == b.frameTag;
    }

    // The renderer's job output for the node's chunk (the trails' with
    // trails), once the jobs are done; null when no job wrote for the node
    // or a later scheduling has taken the output.
    const ParticleSystemRenderer::GeometryJobOutput* FinishedJobOutput(const ParticleRenderNodeData& node, bool trails)
    {
        const DynamicVBOChunkHandle& chunk = trails ? node.prefilled.trailChunk : node.prefilled.chunk;
        // Tested before the wait below, so a node that no job wrote for does not wait for the
        // geometry jobs.
        if (node.prefilled.camera == nullptr || !IsDynamicVBOChunkValid(GetDynamicVBO(GetGfxDevice()), chunk))
            return nullptr;
        GetParticleSystemRegistry().WaitGeometryJobs();
        // Read only after the wait, since the jobs fill this output. It belongs to the renderer,
        // not the node, so its chunk is compared with the one the node remembers.
        const ParticleSystemRenderer::GeometryJobOutput& output = node.renderer->jobOutput;
        return SameChunk(trails ? output.trailChunk : output.chunk, chunk) ? &output : nullptr;
    }

    // Billboard runs of at most 16,384 over the chunk's shared quad
    // indices, each starting its vertices 4 × n × stride further on.
    void DrawBillboardRuns(const ParticleRenderNodeData& node, const DynamicVBOChunkHandle& chunk, uint32_t vertexByteOffset, uint32_t count, uint32_t channels)
    {
        const uint32_t stride = node.job.settings.vertexStride;
        dynamic_array<DynamicVBOSubRange> ranges(kMemTempAlloc);
        // A run's 16,384 billboards use 65,536 vertices, all that 16-bit indices can reach. For
        // 40,000 particles the runs are 16,384, 16,384 and 7,232, and the second starts 65,536
        // strides after the first.
        for (uint32_t first = 0; first < count; first += kMaxBillboardsPerDraw)
        {
            const uint32_t n = std::min(kMaxBillboardsPerDraw, count - first);
            // The index offset stays 0 in every run: indices count from the run's own first
            // vertex, so one set of quad indices serves them all.
            ranges.push_back(DynamicVBOSubRange{ stride, vertexByteOffset + 4 * first * stride, 4 * n, 0, 6 * n });
        }
        GfxDevice& device = GetGfxDevice();
        // The identity matrix leaves the positions as they were written, with no object transform
        // added at draw time.
        device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        GetDynamicVBO(device).DrawChunk(chunk, channels, node.channelMask, node.format->GetVertexDeclaration(channels), ranges.data(), int32_t(ranges.size()));
    }

    // One draw per batch, the batches' vertices from vertexByteOffset on
    // and their indices from firstIndex on.
    void DrawMeshBatches(const ParticleRenderNodeData& node, const DynamicVBOChunkHandle& chunk, uint32_t vertexByteOffset, uint32_t firstIndex,
        const ParticleMeshBatch* batches, uint32_t batchCount, uint32_t channels)
    {
        if (batchCount == 0)
            return;
        const uint32_t stride = node.job.settings.vertexStride;
        // The array is fixed, so batchCount must not exceed kMaxParticleMeshBatches.
        DynamicVBOSubRange ranges[kMaxParticleMeshBatches];
        for (uint32_t b = 0; b < batchCount; ++b)
            ranges[b] = DynamicVBOSubRange{ stride, vertexByteOffset + batches[b].vertexBase * stride, batches[b].vertexCount, (firstIndex + batches[b].indexStart) * 2,
                batches[b].indexCount };
        GetGfxDevice().SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        GetDynamicVBO(GetGfxDevice()).DrawChunk(chunk, channels, node.channelMask, node.format->GetVertexDeclaration(channels), ranges, int32_t(batchCount));
    }

    void DrawParticleMeshes(const ParticleRenderNodeData& node, const ParticleRenderArrays& arrays, uint32_t channels)
    {
        // Must outlive the draw's use of meshes, which is a reference obtained from it.
        ParticleMeshSources sources(kMemTempAlloc);
        const ParticleMeshSet& meshes = sources.Copy(*node.renderer);
        ParticleMeshBatch batches[kMaxParticleMeshBatches];
        const uint32_t batchCount = PlanParticleMeshBatches(meshes, *node.storage, arrays.order, batches);
        if (batchCount == 0)
            return;
        const ParticleMeshBatch& last = batches[batchCount - 1];
        // The batches lie one after another, so the end of the last is the total: a last batch
        // with base 600 and 200 vertices asks for 800.
        const uint32_t vertices = last.vertexBase + last.vertexCount, indices = last.indexStart + last.indexCount;
        const uint32_t stride = node.job.settings.vertexStride;
        DynamicVBO& vbo = GetDynamicVBO(GetGfxDevice());
        DynamicVBOChunkHandle chunk;
        // When there is nothing to write or the buffer gives no memory, the meshes are left out of
        // this draw.
        if (vertices == 0 || indices == 0 || !vbo.GetChunk(stride, vertices, indices, kPrimitiveTriangles, &chunk) || chunk.vertexPointer == nullptr ||
            chunk.indexPointer == nullptr)
            return;
        GenerateParticleMeshes(static_cast<uint8_t*>(chunk.vertexPointer), static_cast<uint16_t*>(chunk.indexPointer), node.job, meshes, *node.storage, arrays, batches,
            batchCount);
        // The chunk is released once written and before it is drawn; its pointers must not be used
        // after this.
        vbo.ReleaseChunk(chunk, vertices, indices);
        DrawMeshBatches(node, chunk, 0, 0, batches, batchCount, channels);
    }

    void DrawParticleBillboards(const ParticleRenderNodeData& node, const ParticleRenderArrays& arrays, uint32_t channels)
    {
        const ParticleStorage& particles = *node.storage;
        const uint32_t count = uint32_t(particles.Count());
        const uint32_t stride = node.job.settings.vertexStride;
        // Rounds the particles up to a multiple of four before taking four vertices apiece: 5
        // particles reserve 32 vertices instead of 20. The draw below still uses the true count.
        const uint32_t vertices = (count + 3) / 4 * 4 * 4;
        // Indices are needed for one full run at most, since later runs reuse them: 20,000
        // particles still ask for 16,384 × 6 = 98,304.
        const uint32_t perDraw = std::min(count, kMaxBillboardsPerDraw);
        GfxDevice& device = GetGfxDevice();
        DynamicVBO& vbo = GetDynamicVBO(device);
        DynamicVBOChunkHandle chunk;
        if (!vbo.GetChunk(stride, vertices, perDraw * 6, kPrimitiveTriangles, &chunk) || chunk.vertexPointer == nullptr || chunk.indexPointer == nullptr)
            return;
        GenerateParticleQuads(static_cast<uint8_t*>(chunk.vertexPointer), node.job, particles, arrays);
        WriteParticleQuadIndices(static_cast<uint16_t*>(chunk.indexPointer), perDraw);
        vbo.ReleaseChunk(chunk, vertices, perDraw * 6);
        DrawBillboardRuns(node, chunk, 0, count, channels);
    }

    // The strips, their vertices from vertexByteOffset on, in the line
    // vertices' format.
    void DrawTrailStrips(const DynamicVBOChunkHandle& chunk, uint32_t vertexByteOffset, const dynamic_array<DynamicVBOSubRange>& strips, uint32_t channels)
    {
        MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
        if (strips.empty() || format == nullptr)
            return;
        // The offset is added to a copy, because the strips can be the renderer's job output.
        // Shifting those in place would add the offset again at the next draw of the same node.
        dynamic_array<DynamicVBOSubRange> ranges(strips);
        for (DynamicVBOSubRange& range : ranges)
            range.vertexByteOffset += vertexByteOffset;
        GfxDevice& device = GetGfxDevice();
        device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        GetDynamicVBO(device).DrawChunk(chunk, channels, GetStaticMeshVertexFormatMask(kStaticFormatPositionColorUVFirst), format->GetVertexDeclaration(channels),
            ranges.data(), int32_t(ranges.size()));
    }

    // The trails as camera-facing strips of line vertices, one sub-range a
    // trail.
    void DrawParticleTrails(const ParticleRenderNodeData& node, const ParticleRenderArrays& arrays, uint32_t channels)
    {
        // This is the room to reserve; GenerateParticleTrails returns how much of it was used, and
        // that count goes to ReleaseChunk. Strips are drawn without indices, hence the 0.
        const uint32_t reserved = CountParticleTrailVertices(*node.storage);
        DynamicVBO& vbo = GetDynamicVBO(GetGfxDevice());
        DynamicVBOChunkHandle chunk;
        if (reserved == 0 || !vbo.GetChunk(sizeof(LineVertex), reserved, 0, kPrimitiveTriangleStrip, &chunk) || chunk.vertexPointer == nullptr)
            return;
        dynamic_array<DynamicVBOSubRange> strips(kMemTempAlloc);
        const uint32_t written = GenerateParticleTrails(static_cast<LineVertex*>(chunk.vertexPointer), reserved, node.job, *node.storage, arrays, strips);
        vbo.ReleaseChunk(chunk, written, 0);
        DrawTrailStrips(chunk, 0, strips, channels);
    }

    // The node's draw callback. Slot 1 draws the trails, any other slot the particles, and each
    // takes the finished job output if there is one or else writes its geometry here.
    void DrawParticles(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t slot)
    {
        const ParticleRenderNodeData* node = static_cast<const ParticleRenderNodeData*>(queue.GetNodes()[nodeIndex].customData);
        // The particle count also guards the billboard path, which would otherwise ask for a chunk
        // of no vertices.
        if (node == nullptr || node->storage == nullptr || node->format == nullptr || node->storage->Count() == 0)
            return;
        const bool meshMode = node->job.settings.renderMode == ParticleSystemRenderMode::Mesh;
        // The second material draws the trails.
        if (slot == 1 && !node->storage->GetModules()->trail.GetEnabled())
            return;
        if (const ParticleSystemRenderer::GeometryJobOutput* output = FinishedJobOutput(*node, slot == 1))
        {
            // Trails have their own chunk and byte offset, apart from those of the billboards or
            // meshes, and use the line vertices' format instead of the node's.
            if (slot == 1)
                DrawTrailStrips(node->prefilled.trailChunk, node->prefilled.trailByteOffset, output->trailStrips, channels);
            else if (meshMode)
                DrawMeshBatches(*node, node->prefilled.chunk, node->prefilled.vertexByteOffset, node->prefilled.indexOffset, output->meshBatches,
                    output->meshBatchCount, channels);
            else
                DrawBillboardRuns(*node, node->prefilled.chunk, node->prefilled.vertexByteOffset, node->prefilled.particleCount, channels);
            return;
        }
        // Declared here so that it outlives the draws below, which read the arrays it evaluates.
        ParticleRenderArrayStorage storage(kMemTempAlloc);
        const ParticleRenderArrays arrays = storage.Evaluate(node->job, *node->storage);
        if (slot == 1)
            DrawParticleTrails(*node, arrays, channels);
        else if (meshMode)
            DrawParticleMeshes(*node, arrays, channels);
        else
            DrawParticleBillboards(*node, arrays, channels);
    }

    void ReleaseParticleNode(RenderNodeQueue& queue, uint32_t nodeIndex)
    {
        ParticleRenderNodeData* node = static_cast<ParticleRenderNodeData*>(queue.GetNodes()[nodeIndex].customData);
        // A node that got no data, or whose reference was already given back, is left alone, so a
        // second cleanup does no harm.
        if (node == nullptr || node->storage == nullptr)
            return;
        ParticleStorage::Release(node->storage);
        node->storage = nullptr;
    }
}

void ParticleSystemRenderer::PrepareGeometryJob(const ParticleCameraView& camera, const ParticleSystem& system, ParticleGeometryJob& job) const
{
    // The settings go in first, so the job already holds them when the camera and system are
    // prepared. The draws later take their vertex stride from this record.
    CopyRenderSettings(job.settings);
    PrepareParticleGeometryJob(camera, system, job);
    const UVModule& uv = system.GetModules().uv;
    ParticleSheetSettings sheet;
    sheet.enabled = uv.GetEnabled();
    sheet.tilesX = uint32_t(uv.tilesX);
    sheet.tilesY = uint32_t(uv.tilesY);
    sheet.uvChannelMask = uint32_t(uv.uvChannelMask);
    sheet.flipU = uv.flipU;
    sheet.flipV = uv.flipV;
    SetParticleSheetConstants(sheet, uv.GetEnabled(), job);
}

ParticleSystem* ParticleSystemRenderer::FindSiblingSystem() const
{
    // Null without a game object or without a particle system on it; the callers treat both as
    // nothing to draw.
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
}

MeshVertexFormat* ParticleSystemRenderer::ResolveVertexFormat() const
{
    // Starts zeroed and is filled from m_VertexLayout, so the layout must be current; ReadyForDraw
    // updates it beforehand.
    ChannelLayout channels = {};
    BuildInterleavedChannelLayout(m_VertexLayout.channelMask, m_VertexLayout.formats, channels);
    return GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
}

ParticleSystem* ParticleSystemRenderer::ReadyForDraw()
{
    ParticleSystem* system = FindSiblingSystem();
    if (system == nullptr)
        return nullptr;
    // The frame's geometry jobs only read the particles.
    SyncUpdateJob(*system, false);
    // Counted only after the sync above, as the update job may still be changing the particles.
    if (system->GetParticleCount() == 0)
        return nullptr;
    const ParticleSystemRenderMode mode = ParticleSystemRenderMode(m_RenderMode);
    // The meshes come before the layout: a rebuild touches activeStreamsCustomFlag, and the test
    // further down reads the active mesh count.
    if (mode == ParticleSystemRenderMode::Mesh)
        RefreshMeshCacheIfChanged();
    UpdateVertexLayout();
    // Mesh mode draws nothing without a mesh to copy; trails are drawn by
    // their own material.
    if (mode > ParticleSystemRenderMode::Mesh || (mode == ParticleSystemRenderMode::Mesh && (m_ActiveMeshCount == 0 || m_ActiveMeshes[0].mesh->GetVertexCount() == 0)))
        return nullptr;
    return system;
}

// Gives the node its draw data and takes a reference on the particles. Call it only for a node
// that will stay in the queue, because the cleanup callback is what gives the reference back.
void ParticleSystemRenderer::FillRenderNode(RenderNode& target, PageAllocationCursor& cursor, ParticleSystem& system)
{
    ParticleRenderNodeData* node = static_cast<ParticleRenderNodeData*>(RenderNodeQueue::AllocateNodeData(cursor, sizeof(ParticleRenderNodeData)));
    // Without memory the node draws nothing.
    if (node == nullptr)
        return;
    // The page memory is raw, so the record is constructed in place. This also leaves prefilled
    // without a camera unless it is copied below.
    new (node) ParticleRenderNodeData{};
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    // What the frame's geometry jobs write for this camera, if their chunk
    // is still this frame's; the job record and format come with it.
    if (prefilled.camera == camera && camera != nullptr && IsDynamicVBOChunkValid(GetDynamicVBO(GetGfxDevice()), prefilled.chunk))
    {
        // The whole record is copied, since the renderer's own is reset below while the node needs
        // the chunk and offsets at draw time.
        node->prefilled = prefilled;
        node->job = preparedJob;
        node->format = prefilled.format;
    }
    else
    {
        // No usable job output for this camera: the record is built now and DrawParticles writes
        // the geometry itself.
        PrepareGeometryJob(CameraViewOf(camera), system, node->job);
        node->format = ResolveVertexFormat();
    }
    // The output serves one node. A later node of this renderer starts without it unless the
    // geometry is scheduled again.
    prefilled = PrefilledGeometry();
    node->channelMask = m_VertexLayout.channelMask;
    node->renderer = this;
    node->storage = &system.GetParticles();
    // Keeps the particles alive until the queue is cleaned up, even if the system lets go of them
    // earlier.
    node->storage->Retain();
    target.customData = node;
    target.sortBias = m_SortingFudge;
    // Puts the vertex layout into the batch key, so nodes with different layout hashes get
    // different keys.
    target.batchKey[1] = m_VertexLayout.hash;
    target.drawCallback = &DrawParticles;
    target.cleanupCallback = &ReleaseParticleNode;
}

int32_t ParticleSystemRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    // Readied before the base class adds a node, so a renderer with nothing to draw takes no place
    // in the queue.
    ParticleSystem* system = ReadyForDraw();
    if (system == nullptr)
        return -1;
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    // Filled only when a node was really added; otherwise the particles would be retained with no
    // node to release them.
    if (index != -1)
        FillRenderNode(nodes[index], *record.cursor, *system);
    return index;
}

// Returns true when the entry is finished with, whether it became a node or was dropped, and false
// when PrepareRun must defer it to the main thread.
bool ParticleSystemRenderer::PrepareNode(RenderNodeQueuePrepareContext& context, const Camera* camera, bool mainThread)
{
    // A job takes only a renderer this camera's geometry scheduling readied
    // (its update waited for, its layout and meshes current); the main
    // thread readies the others.
    const bool readied = prefilled.camera == camera && camera != nullptr;
    // On a job, a renderer not readied for this camera yields null and false, and so is deferred.
    // On the main thread null means there is nothing to draw, and the entry is dropped with true.
    ParticleSystem* system = readied ? FindSiblingSystem() : mainThread ? ReadyForDraw() : nullptr;
    if (system == nullptr)
        return readied || mainThread;
    // The slot is claimed only by the increment at the end, so an attempt that fails leaves it to
    // be overwritten by the next entry.
    RenderNode& node = context.nodes[context.nodeIndex];
    const RenderNodePrepareRecord record = { this, 0.0f, uint32_t(context.nodeIndex), &context.cursor };
    PackBasicData(*this, record, node, 0.0f);
    if ((context.prepareData->flags & kPrepareFillProbeData) != 0)
        PackProbeData(*this, GetTransformInfoRaw(), context.GetLightProbeContext(), node);
    // A job uses the variant that does not load; what it cannot pack is deferred to the main
    // thread, where loading is allowed.
    if (!(mainThread ? PackSharedMaterialData(*this, context.cursor, node) : PackSharedMaterialDataNoLoad(*this, context.cursor, node)))
    {
        // The next entry will overwrite this slot, so the property sheet reference packed into it
        // has to be given back here or it would leak.
        if (node.data.customProperties != nullptr)
            node.data.customProperties->Release(node.data.customProperties->GetMemoryLabel());
        // The main thread has no later pass: the node is dropped there.
        return mainThread;
    }
    // Comes after the last step that can fail, because it uses up prefilled and retains the
    // particles. A renderer deferred over its materials therefore still has its job output when
    // the main thread takes it up.
    FillRenderNode(node, context.cursor, *system);
    ++context.nodeIndex;
    return true;
}

void ParticleSystemRenderer::PrepareRun(RenderNodeQueuePrepareContext& context, bool mainThread)
{
    // Read once for the whole run, so every renderer in it is checked against the same camera.
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        // The run ends at the first entry of another kind, with the position still on it for
        // whoever continues.
        if (entry.renderer == nullptr || entry.renderer->GetRendererType() != kRendererTypeParticleSystem)
            break;
        ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(entry.renderer);
        // Removed entries are passed over without being prepared or deferred.
        if (!entry.IsRemoved() && !renderer.PrepareNode(context, camera, mainThread))
            context.DeferCurrentNode();
        // Moves on only after a possible deferral, which concerns the entry at the current
        // position.
        ++context.position;
    }
}

void ParticleSystemRenderer::PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context)
{
    // May ready renderers and load materials, and finishes every entry it meets, since PrepareNode
    // never returns false here.
    PrepareRun(context, true);
}

void ParticleSystemRenderer::PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context)
{
    // Must not ready renderers or load materials; entries that need either are deferred.
    PrepareRun(context, false);
}
