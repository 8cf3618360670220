/*
 * Issues indexed draws for sub-meshes, either from a Mesh or from the mesh record of a queued
 * render node. Both paths fetch the buffers and an index range, then meet in DrawMeshRange, which
 * skips empty ranges. The range depends on whether tessellation is bound, so the shader programs
 * must be set before drawing. PrepareMeshForDraw is a separate step that the draw functions do not
 * call.
 */
#include "Runtime/Camera/RenderLoops/MeshDraws.h"

#include "Runtime/Camera/RenderLoops/ObjectMatrix.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Graphics/Renderer/RenderNodeQueue.h"

namespace
{
enum { kHullStage = 4, kDomainStage = 5 };

void DrawMeshRange(GfxDevice& device, const MeshBuffers& buffers, const DrawBuffersRange& range, uint32_t channels)
{
    if (range.indexCount == 0)
        return;
    device.DrawIndexedStreams(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDeclaration, channels);
}
}

bool IsTessellationBound(GfxDevice& device)
{
    return device.HasProgramBound(kHullStage) || device.HasProgramBound(kDomainStage);
}

void DrawMeshBuffers(GfxDevice& device, const MeshBuffers& buffers, const Mesh& mesh, uint32_t channels, int32_t subMesh)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    // Clamps the index: with three sub-meshes, -1 gives 0 and 7 gives 2. The zero check above
    // keeps count - 1 from wrapping.
    const uint32_t index = subMesh < 0 ? 0u : (static_cast<uint32_t>(subMesh) < count ? static_cast<uint32_t>(subMesh) : count - 1);
    DrawMeshRange(device, buffers, mesh.GetSubMeshDrawRange(index, IsTessellationBound(device)), channels);
}

Mesh& PrepareMeshForDraw(Mesh& mesh)
{
    // Either flag alone triggers the upload; an unchanged mesh is returned untouched.
    if ((mesh.GetStateFlags() & (Mesh::kVerticesChanged | Mesh::kIndicesChanged)) != 0)
        mesh.UploadMeshData();
    return mesh;
}

void DrawMeshSubMesh(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Mesh* extraStreams)
{
    MeshBuffers buffers;
    if (mesh.GetMeshBuffers(buffers, channels, extraStreams))
        DrawMeshBuffers(device, buffers, mesh, channels, subMesh);
}

// Here a negative subMesh draws every sub-mesh, whereas DrawMeshBuffers takes it as the first. The
// device's world matrix is saved and put back, so later draws are unaffected.
void DrawMeshAtMatrix(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Matrix4x4f& matrix, int32_t transformType)
{
    const Matrix4x4f saved = device.GetWorldMatrix();
    SetupObjectMatrix(device, matrix, transformType);
    if (subMesh >= 0)
        DrawMeshSubMesh(device, channels, mesh, subMesh);
    else
        for (uint32_t i = 0, count = mesh.GetSubMeshCount(); i < count; ++i)
            DrawMeshSubMesh(device, channels, mesh, static_cast<int32_t>(i));
    device.SetWorldMatrix(saved);
}

void DrawMeshAtMatrix(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Matrix4x4f& matrix)
{
    DrawMeshAtMatrix(device, channels, mesh, subMesh, matrix, 1);
}

void DrawMeshNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    const RenderNode& node = queue.GetNodes()[nodeIndex];
    // The cast is unchecked: the node's custom data must be null or a RenderNodeMeshData.
    const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(node.customData);
    if (record == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    MeshBuffers buffers;
    DrawBuffersRange range;
    // Both lookups come before any property is applied, so a node that cannot be drawn leaves the
    // device's properties alone.
    if (!RenderNodeMeshData::GetMeshBuffers(*record, buffers, channels, false)
        || !RenderNodeMeshData::GetDrawRange(*record, subMesh < 0 ? 0u : static_cast<uint32_t>(subMesh), IsTessellationBound(device), range))
        return;
    // The node's own properties must reach the device before the draw that uses them.
    if (node.data.customProperties != nullptr)
        device.ApplyPropertySheetShared(*node.data.customProperties);
    DrawMeshRange(device, buffers, range, channels);
}
