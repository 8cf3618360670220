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
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Rendering/ParticleMeshGeometry.h"
#include "Runtime/ParticleSystem/Rendering/ParticleSort.h"
#include "Runtime/ParticleSystem/Rendering/ParticleTrailGeometry.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

namespace
{
    // The most billboards one draw takes: their 4 vertices each stay
    // within 16-bit indices.
    constexpr uint32_t kMaxBillboardsPerDraw = 16384;

    // What a frame's node keeps until the queue is cleaned up.
    struct ParticleRenderNodeData
    {
        ParticleGeometryJob job;
        ParticleStorage* storage;
        MeshVertexFormat* format;
        uint32_t channelMask;
        // Mesh mode: the renderer whose mesh cache the draw reads.
        const ParticleSystemRenderer* renderer;
    };

    ParticleSheetSettings SheetSettingsOf(const UVModule& uv)
    {
        ParticleSheetSettings sheet;
        sheet.enabled = uv.GetEnabled();
        sheet.tilesX = uint32_t(uv.tilesX);
        sheet.tilesY = uint32_t(uv.tilesY);
        sheet.uvChannelMask = uint32_t(uv.uvChannelMask);
        sheet.flipU = uv.flipU;
        sheet.flipV = uv.flipV;
        return sheet;
    }

    ParticleCameraView CurrentCameraView()
    {
        ParticleCameraView view{ Matrix4x4f::identity, Matrix4x4f::identity, Vector3f(), true, 1.0f };
        const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
        if (camera == nullptr)
            return view;
        view.worldToCamera = camera->GetWorldToCameraMatrix();
        if (!InvertAffineMatrix4x4(view.worldToCamera, view.cameraToWorld))
            view.cameraToWorld = Matrix4x4f();
        view.velocity = camera->GetVelocity();
        view.orthographic = camera->GetOrthographic();
        view.projectionScaleX = camera->GetProjectionMatrix().Get(0, 0);
        return view;
    }

    // The per-particle arrays of one draw, rounded up to four.
    struct RenderArrayStorage
    {
        dynamic_array<uint32_t> color{ kMemTempAlloc };
        dynamic_array<float> sizeX{ kMemTempAlloc }, sizeY{ kMemTempAlloc }, sizeZ{ kMemTempAlloc };
        dynamic_array<float> frames{ kMemTempAlloc };
        dynamic_array<ParticleSortEntry> order{ kMemTempAlloc };

        ParticleRenderArrays Evaluate(const ParticleGeometryJob& job, const ParticleStorage& particles)
        {
            const size_t rounded = (particles.Count() + 3) / 4 * 4;
            color.resize_uninitialized(rounded);
            sizeX.resize_uninitialized(rounded);
            if (particles.has3DSize)
            {
                sizeY.resize_uninitialized(rounded);
                sizeZ.resize_uninitialized(rounded);
            }
            // The sheet frames only while the sheet runs: the job's sheet
            // constants were set from the same switch.
            ParticleSystemModules& modules = *particles.GetModules();
            const bool sheet = modules.uv.GetEnabled();
            if (sheet)
                frames.resize_uninitialized(rounded);
            // The drawn colours, sizes and frames: the particles' own,
            // tinted, scaled and animated by the rendering modules.
            UpdateModulesForRendering(modules, particles,
                ParticleRenderBuffers{ reinterpret_cast<ColorRGBA32*>(color.data()), sizeX.data(), particles.has3DSize ? sizeY.data() : nullptr,
                    particles.has3DSize ? sizeZ.data() : nullptr, sheet ? frames.data() : nullptr });
            const float* y = particles.has3DSize ? sizeY.data() : sizeX.data();
            const float* z = particles.has3DSize ? sizeZ.data() : sizeX.data();
            ParticleRenderArrays arrays{ color.data(), sizeX.data(), y, z, sheet ? frames.data() : nullptr, nullptr };
            if (job.settings.sortMode != ParticleSortMode::None)
            {
                order.resize_uninitialized(rounded);
                SortParticles(job.settings.sortMode, particles, job.simulationToView, order.data());
                arrays.order = order.data();
            }
            return arrays;
        }
    };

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
        // One run of quad indices serves every draw: each starts its
        // vertices 4 × n × stride further on.
        uint16_t* indices = static_cast<uint16_t*>(chunk.indexPointer);
        for (uint32_t k = 0; k < perDraw; ++k)
        {
            const uint16_t v = uint16_t(4 * k);
            const uint16_t quad[6] = { v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3) };
            std::copy(quad, quad + 6, indices + 6 * k);
        }
        vbo.ReleaseChunk(chunk, vertices, perDraw * 6);
        dynamic_array<DynamicVBOSubRange> ranges(kMemTempAlloc);
        for (uint32_t first = 0; first < count; first += kMaxBillboardsPerDraw)
        {
            const uint32_t n = std::min(kMaxBillboardsPerDraw, count - first);
            ranges.push_back(DynamicVBOSubRange{ stride, 4 * first * stride, 4 * n, 0, 6 * n });
        }
        device.SetWorldMatrixWithWinding(Matrix4x4f::identity, 0);
        vbo.DrawChunk(chunk, channels, node.channelMask, node.format->GetVertexDeclaration(channels), ranges.data(), int32_t(ranges.size()));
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
        RenderArrayStorage storage;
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
    SyncUpdateJob(*system);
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
    CopyRenderSettings(node->job.settings);
    PrepareParticleGeometryJob(CurrentCameraView(), *system, node->job);
    SetParticleSheetConstants(SheetSettingsOf(system->GetModules().uv), system->GetModules().uv.GetEnabled(), node->job);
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
