// The particle system renderer's frame: the render node with its snapshot
// (a reference on the particles, the geometry job record, the vertex
// format), and the draw that turns the particles into quads in a chunk of
// the dynamic vertex buffer and draws them in runs of at most 16,384.
#include <algorithm>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Rendering/ParticleGeometryJobSetup.h"
#include "Runtime/ParticleSystem/Rendering/ParticleSort.h"
#include "Runtime/ParticleSystem/Simulation/EvaluateRenderAttributes.h"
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
    };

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
            EvaluateRenderAttributes(*particles.GetModules(), particles,
                ParticleRenderAttributeBuffers{ color.data(), sizeX.data(), particles.has3DSize ? sizeY.data() : nullptr, particles.has3DSize ? sizeZ.data() : nullptr });
            const float* y = particles.has3DSize ? sizeY.data() : sizeX.data();
            const float* z = particles.has3DSize ? sizeZ.data() : sizeX.data();
            ParticleRenderArrays arrays{ color.data(), sizeX.data(), y, z, nullptr, nullptr };
            if (job.settings.sortMode != ParticleSortMode::None)
            {
                order.resize_uninitialized(rounded);
                SortParticles(job.settings.sortMode, particles, job.simulationToView, order.data());
                arrays.order = order.data();
            }
            return arrays;
        }
    };

    void DrawParticleQuads(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t slot)
    {
        // The second material draws the trails.
        if (slot == 1)
            return;
        const ParticleRenderNodeData* node = static_cast<const ParticleRenderNodeData*>(queue.GetNodes()[nodeIndex].customData);
        if (node == nullptr || node->storage == nullptr || node->format == nullptr)
            return;
        const ParticleStorage& particles = *node->storage;
        const uint32_t count = uint32_t(particles.Count());
        if (count == 0)
            return;
        const uint32_t stride = node->job.settings.vertexStride;
        const uint32_t vertices = (count + 3) / 4 * 4 * 4;
        const uint32_t perDraw = std::min(count, kMaxBillboardsPerDraw);
        GfxDevice& device = GetGfxDevice();
        DynamicVBO& vbo = GetDynamicVBO(device);
        DynamicVBOChunkHandle chunk;
        if (!vbo.GetChunk(stride, vertices, perDraw * 6, kPrimitiveTriangles, &chunk) || chunk.vertexPointer == nullptr || chunk.indexPointer == nullptr)
            return;
        RenderArrayStorage arrays;
        GenerateParticleQuads(static_cast<uint8_t*>(chunk.vertexPointer), node->job, particles, arrays.Evaluate(node->job, particles));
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
        vbo.DrawChunk(chunk, channels, node->channelMask, node->format->GetVertexDeclaration(channels), ranges.data(), int32_t(ranges.size()));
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
    UpdateVertexLayout();
    const ParticleSystemRenderMode mode = ParticleSystemRenderMode(m_RenderMode);
    if (mode > ParticleSystemRenderMode::VerticalBillboard)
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
    SetParticleSheetConstants(ParticleSheetSettings{}, false, node->job);
    ChannelLayout channels = {};
    BuildInterleavedChannelLayout(m_VertexLayout.channelMask, m_VertexLayout.formats, channels);
    node->format = GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
    node->channelMask = m_VertexLayout.channelMask;
    node->storage = &system->GetParticles();
    node->storage->Retain();
    RenderNode& target = nodes[index];
    target.customData = node;
    target.sortBias = m_SortingFudge;
    target.batchKey[1] = m_VertexLayout.hash;
    target.drawCallback = &DrawParticleQuads;
    target.cleanupCallback = &ReleaseParticleNode;
    return index;
}
