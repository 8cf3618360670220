// The particle system renderer's frame: the render node with its snapshot
// (a reference on the particles, the geometry job record, the vertex
// format), and the draw that turns the particles into quads in a chunk of
// the dynamic vertex buffer and draws them in runs of at most 16,384, or
// into copies of the renderer's meshes drawn batch by batch.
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
#include "Runtime/ParticleSystem/Rendering/ParticleRenderArrayStorage.h"
#include "Runtime/ParticleSystem/Rendering/ParticleTrailGeometry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

namespace
{
    // What a frame's node keeps until the queue is cleaned up.
    struct ParticleRenderNodeData
    {
        ParticleGeometryJob job;
        ParticleStorage* storage;
        MeshVertexFormat* format;
        uint32_t channelMask;
        // Mesh mode: the renderer whose mesh cache the draw reads.
        const ParticleSystemRenderer* renderer;
        // Billboards the frame's geometry job wrote; none without a camera.
        ParticleSystemRenderer::PrefilledGeometry prefilled;
    };

    // Billboard runs of at most 16,384 over the chunk's shared quad
    // indices, each starting its vertices 4 × n × stride further on.
    void DrawBillboardRuns(const ParticleRenderNodeData& node, const DynamicVBOChunkHandle& chunk, uint32_t vertexByteOffset, uint32_t count, uint32_t channels)
    {
        const uint32_t stride = node.job.settings.vertexStride;
        dynamic_array<DynamicVBOSubRange> ranges(kMemTempAlloc);
        for (uint32_t first = 0; first < count; first += kMaxBillboardsPerDraw)
        {
            const uint32_t n = std::min(kMaxBillboardsPerDraw, count - first);
            ranges.push_back(DynamicVBOSubRange{ stride, vertexByteOffset + 4 * first * stride, 4 * n, 0, 6 * n });
        }
        GfxDevice& device = GetGfxDevice();
        device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        GetDynamicVBO(device).DrawChunk(chunk, channels, node.channelMask, node.format->GetVertexDeclaration(channels), ranges.data(), int32_t(ranges.size()));
    }

    // One mesh's channels read for this draw.
    struct MeshChannelCopy
    {
        dynamic_array<Vector3f> positions{ kMemTempAlloc }, normals{ kMemTempAlloc };
        dynamic_array<uint32_t> colors{ kMemTempAlloc };
        dynamic_array<Vector2f> uv[4] = { dynamic_array<Vector2f>(kMemTempAlloc), dynamic_array<Vector2f>(kMemTempAlloc), dynamic_array<Vector2f>(kMemTempAlloc),
            dynamic_array<Vector2f>(kMemTempAlloc) };
        dynamic_array<Vector4f> tangents{ kMemTempAlloc };

        template<class T>
        const T* Read(const Mesh& mesh, int32_t channel, dynamic_array<T>& out)
        {
            if (!mesh.GetVertexData().HasChannel(channel))
                return nullptr;
            out.resize_uninitialized(mesh.GetVertexCount());
            mesh.GetChannelAsFloats(channel, int32_t(sizeof(T) / sizeof(float)), reinterpret_cast<float*>(out.data()));
            return out.data();
        }

        MeshParticleSource Source(const Mesh& mesh)
        {
            MeshParticleSource source = {};
            source.vertexCount = mesh.GetVertexCount();
            source.positions = Read(mesh, kVertexChannelVertex, positions);
            source.normals = Read(mesh, kVertexChannelNormal, normals);
            for (int32_t k = 0; k < 4; ++k)
                source.uv[k] = Read(mesh, kVertexChannelTexCoord0 + k, uv[k]);
            source.tangents = Read(mesh, kVertexChannelTangent, tangents);
            if (mesh.GetVertexData().HasChannel(kVertexChannelColor))
            {
                colors.resize_uninitialized(source.vertexCount);
                mesh.GetColors32(reinterpret_cast<ColorRGBA32*>(colors.data()));
                source.colors = colors.data();
            }
            return source;
        }
    };

    void DrawParticleMeshes(const ParticleRenderNodeData& node, const ParticleRenderArrays& arrays, uint32_t channels)
    {
        const ParticleSystemRenderer& renderer = *node.renderer;
        MeshChannelCopy copies[4];
        ParticleMeshSet meshes = {};
        meshes.count = renderer.GetActiveMeshCount();
        for (uint32_t m = 0; m < meshes.count; ++m)
        {
            const ParticleSystemRenderer::ActiveMesh& active = renderer.GetActiveMesh(m);
            meshes.sources[m] = copies[m].Source(*active.mesh);
            meshes.indices[m] = active.triangles.data();
            meshes.indexCounts[m] = uint32_t(active.triangles.size());
        }
        ParticleMeshBatch batches[kMaxParticleMeshBatches];
        const uint32_t batchCount = PlanParticleMeshBatches(meshes, *node.storage, arrays.order, batches);
        if (batchCount == 0)
            return;
        const ParticleMeshBatch& last = batches[batchCount - 1];
        const uint32_t vertices = last.vertexBase + last.vertexCount, indices = last.indexStart + last.indexCount;
        const uint32_t stride = node.job.settings.vertexStride;
        DynamicVBO& vbo = GetDynamicVBO(GetGfxDevice());
        DynamicVBOChunkHandle chunk;
        if (vertices == 0 || indices == 0 || !vbo.GetChunk(stride, vertices, indices, kPrimitiveTriangles, &chunk) || chunk.vertexPointer == nullptr ||
            chunk.indexPointer == nullptr)
            return;
        GenerateParticleMeshes(static_cast<uint8_t*>(chunk.vertexPointer), static_cast<uint16_t*>(chunk.indexPointer), node.job, meshes, *node.storage, arrays, batches,
            batchCount);
        vbo.ReleaseChunk(chunk, vertices, indices);
        DynamicVBOSubRange ranges[kMaxParticleMeshBatches];
        for (uint32_t b = 0; b < batchCount; ++b)
            ranges[b] = DynamicVBOSubRange{ stride, batches[b].vertexBase * stride, batches[b].vertexCount, batches[b].indexStart * 2, batches[b].indexCount };
        GetGfxDevice().SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        vbo.DrawChunk(chunk, channels, node.channelMask, node.format->GetVertexDeclaration(channels), ranges, int32_t(batchCount));
    }

    void DrawParticleBillboards(const ParticleRenderNodeData& node, const ParticleRenderArrays& arrays, uint32_t channels)
    {
        const ParticleStorage& particles = *node.storage;
        const uint32_t count = uint32_t(particles.Count());
        const uint32_t stride = node.job.settings.vertexStride;
        const uint32_t vertices = (count + 3) / 4 * 4 * 4;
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

    // The trails as camera-facing strips of line vertices, one sub-range a
    // trail.
    void DrawParticleTrails(const ParticleRenderNodeData& node, const ParticleRenderArrays& arrays, uint32_t channels)
    {
        const uint32_t reserved = CountParticleTrailVertices(*node.storage);
        GfxDevice& device = GetGfxDevice();
        DynamicVBO& vbo = GetDynamicVBO(device);
        DynamicVBOChunkHandle chunk;
        if (reserved == 0 || !vbo.GetChunk(sizeof(LineVertex), reserved, 0, kPrimitiveTriangleStrip, &chunk) || chunk.vertexPointer == nullptr)
            return;
        dynamic_array<DynamicVBOSubRange> strips(kMemTempAlloc);
        const uint32_t written = GenerateParticleTrails(static_cast<LineVertex*>(chunk.vertexPointer), reserved, node.job, *node.storage, arrays, strips);
        vbo.ReleaseChunk(chunk, written, 0);
        if (strips.empty())
            return;
        MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatPositionColorUVFirst);
        if (format == nullptr)
            return;
        device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        vbo.DrawChunk(chunk, channels, GetStaticMeshVertexFormatMask(kStaticFormatPositionColorUVFirst), format->GetVertexDeclaration(channels), strips.data(),
            int32_t(strips.size()));
    }

    void DrawParticles(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t slot)
    {
        const ParticleRenderNodeData* node = static_cast<const ParticleRenderNodeData*>(queue.GetNodes()[nodeIndex].customData);
        if (node == nullptr || node->storage == nullptr || node->format == nullptr || node->storage->Count() == 0)
            return;
        ParticleRenderArrayStorage storage(kMemTempAlloc);
        const ParticleRenderArrays arrays = storage.Evaluate(node->job, *node->storage);
        // The second material draws the trails.
        if (slot == 1)
        {
            if (node->storage->GetModules()->trail.GetEnabled())
                DrawParticleTrails(*node, arrays, channels);
            return;
        }
        if (node->job.settings.renderMode == ParticleSystemRenderMode::Mesh)
            DrawParticleMeshes(*node, arrays, channels);
        else if (node->prefilled.camera != nullptr)
            DrawBillboardRuns(*node, node->prefilled.chunk, node->prefilled.vertexByteOffset, node->prefilled.particleCount, channels);
        else
            DrawParticleBillboards(*node, arrays, channels);
    }

    void ReleaseParticleNode(RenderNodeQueue& queue, uint32_t nodeIndex)
    {
        ParticleRenderNodeData* node = static_cast<ParticleRenderNodeData*>(queue.GetNodes()[nodeIndex].customData);
        if (node == nullptr || node->storage == nullptr)
            return;
        ParticleStorage::Release(node->storage);
        node->storage = nullptr;
    }
}

void ParticleSystemRenderer::PrepareGeometryJob(const ParticleCameraView& camera, const ParticleSystem& system, ParticleGeometryJob& job) const
{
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
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
}

int32_t ParticleSystemRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    ParticleSystem* system = FindSiblingSystem();
    if (system == nullptr)
        return -1;
    // The frame's geometry jobs only read the particles.
    SyncUpdateJob(*system, false);
    if (system->GetParticleCount() == 0)
        return -1;
    const ParticleSystemRenderMode mode = ParticleSystemRenderMode(m_RenderMode);
    if (mode == ParticleSystemRenderMode::Mesh)
        RefreshMeshCacheIfChanged();
    UpdateVertexLayout();
    // Mesh mode draws nothing without a mesh to copy; trails are drawn by
    // their own material.
    if (mode > ParticleSystemRenderMode::Mesh || (mode == ParticleSystemRenderMode::Mesh && (m_ActiveMeshCount == 0 || m_ActiveMeshes[0].mesh->GetVertexCount() == 0)))
        return -1;
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    if (index == -1)
        return -1;
    ParticleRenderNodeData* node = static_cast<ParticleRenderNodeData*>(RenderNodeQueue::AllocateNodeData(*record.cursor, sizeof(ParticleRenderNodeData)));
    // Without memory the node draws nothing.
    if (node == nullptr)
        return index;
    new (node) ParticleRenderNodeData{};
    const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
    PrepareGeometryJob(CameraViewOf(camera), *system, node->job);
    // The billboards the frame's geometry job wrote for this camera, if
    // their chunk is still this frame's.
    if (prefilled.camera == camera && camera != nullptr && mode != ParticleSystemRenderMode::Mesh && IsDynamicVBOChunkValid(GetDynamicVBO(GetGfxDevice()), prefilled.chunk))
        node->prefilled = prefilled;
    prefilled = PrefilledGeometry();
    ChannelLayout channels = {};
    BuildInterleavedChannelLayout(m_VertexLayout.channelMask, m_VertexLayout.formats, channels);
    node->format = GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
    node->channelMask = m_VertexLayout.channelMask;
    node->renderer = this;
    node->storage = &system->GetParticles();
    node->storage->Retain();
    RenderNode& target = nodes[index];
    target.customData = node;
    target.sortBias = m_SortingFudge;
    target.batchKey[1] = m_VertexLayout.hash;
    target.drawCallback = &DrawParticles;
    target.cleanupCallback = &ReleaseParticleNode;
    return index;
}
