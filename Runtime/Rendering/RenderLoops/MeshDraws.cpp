/*
 * Draws meshes by four routes that meet at the device's indexed draw or at a dynamic vertex buffer
 * chunk. The mesh routes fetch a MeshBuffers for the pass's channels, pick a sub-mesh range and
 * hand both to DrawMeshRange; the node routes do the same from the record in a render node's
 * customData instead of a Mesh. Whether a hull or domain program is bound decides which form of a
 * range is asked for, so the programs must be bound before any of these calls. Apart from the
 * world matrix, which DrawMeshAtMatrix saves and restores, no state is kept between calls.
 */
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"

#include <cstring>
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

namespace
{
enum { kHullStage = 4, kDomainStage = 5 };
// A renderer id the device factory makes no back end for; drawn like Metal.
const GfxRendererID kRawDrawRendererID = static_cast<GfxRendererID>(18);

// Last step of both the mesh and the node routes. An empty range ends here, so callers need not
// test for sub-meshes without indices.
void DrawMeshRange(GfxDevice& device, const MeshBuffers& buffers, const DrawBuffersRange& range, uint32_t channels)
{
    if (range.indexCount == 0)
        return;
    device.DrawIndexedStreams(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1, buffers.vertexDeclaration, channels);
}
}

// One of the two stages is enough, and the answer is read from the device on each call because it
// changes with the bound programs.
bool IsTessellationBound(GfxDevice& device)
{
    return device.HasProgramBound(kHullStage) || device.HasProgramBound(kDomainStage);
}

void DrawMeshBuffers(GfxDevice& device, const MeshBuffers& buffers, const Mesh& mesh, uint32_t channels, int32_t subMesh)
{
    const uint32_t count = mesh.GetSubMeshCount();
    // Must come before the clamp: with no sub-meshes, count - 1 would wrap to the largest unsigned
    // value.
    if (count == 0)
        return;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. With 3 sub-meshes, -1 gives 0, 1 gives 1 and 7 gives 2.
    const uint32_t index = subMesh < 0 ? 0u : (static_cast<uint32_t>(subMesh) < count ? static_cast<uint32_t>(subMesh) : count - 1);
    DrawMeshRange(device, buffers, mesh.GetSubMeshDrawRange(index, IsTessellationBound(device)), channels);
}

Mesh& PrepareMeshForDraw(Mesh& mesh)
{
    // Either flag alone triggers the upload; with neither set the mesh is returned untouched.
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

void DrawMeshAtMatrix(GfxDevice& device, uint32_t channels, Mesh& mesh, int32_t subMesh, const Matrix4x4f& matrix, int32_t transformType)
{
    // A copy, not a reference, as the next call replaces the device's matrix.
    const Matrix4x4f saved = device.GetWorldMatrix();
    SetupObjectMatrix(device, matrix, transformType);
    // A negative index has to be expanded here, because DrawMeshBuffers would turn it into
    // sub-mesh 0.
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

// The chunk path takes all the mesh's indices as a single triangle list, so sub-mesh boundaries
// play no part in it, while the fallback for other renderers draws just sub-mesh 0. A failure on
// the chunk path ends the call without trying the fallback.
void DrawMeshRaw(GfxDevice& device, uint32_t channels, Mesh& mesh)
{
    const SharedMeshData& data = mesh.GetSharedMeshData();
    const uint32_t indexCount = data.GetIndexCount();
    if (indexCount == 0)
        return;
    const GfxRendererID renderer = device.GetRenderer();
    if (renderer != kGfxRendererMetal && renderer != kRawDrawRendererID)
    {
        DrawMeshSubMesh(device, channels, mesh, 0);
        return;
    }
    const VertexData& vertices = data.m_VertexData;
    const StreamInfo& stream = vertices.GetStream(0);
    // One stream holds every channel: its bytes are the vertices as laid
    // out, so the copy never reads past them.
    if (vertices.GetDataPtr() == nullptr || stream.stride == 0 || stream.channelMask != vertices.GetChannelMask())
        return;
    const uint32_t vertexCount = vertices.GetVertexCount();
    DynamicVBO& vbo = GetDynamicVBO(device);
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(stream.stride, vertexCount, indexCount, kPrimitiveTriangles, &chunk))
        return;
    // The product is widened to size_t before multiplying, so large meshes do not overflow 32
    // bits. 100 vertices with a stride of 24 copy 2400 bytes.
    memcpy(chunk.vertexPointer, vertices.GetDataPtr() + stream.offset, size_t(vertexCount) * stream.stride);
    memcpy(chunk.indexPointer, data.GetIndices(), size_t(indexCount) * sizeof(uint16_t));
    // The chunk is released with the counts written once both copies are done, and drawn after
    // that.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(vertices.GetChannels());
    // The declaration is built from the mesh's own channels, matching the bytes just copied, and
    // for the channels the pass wants. Without a format, null is passed on to DrawChunk.
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(channels) : nullptr;
    vbo.DrawChunk(chunk, channels, vertices.GetChannelMask(), declaration, nullptr, 0);
}

namespace
{
// Shared body of the two node draws, which differ in whether the record's second buffer is bound
// too.
void DrawMeshNodeStreams(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh, bool withSecondBuffer)
{
    const RenderNode& node = queue.GetNodes()[nodeIndex];
    const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(node.customData);
    if (record == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    MeshBuffers buffers;
    DrawBuffersRange range;
    // A negative sub-mesh becomes 0, but an index that is too large is not clamped as in
    // DrawMeshBuffers: it goes to GetDrawRange, and a false result ends the draw. Both lookups
    // precede the property sheet, so a node that cannot draw leaves the device's properties alone.
    if (!RenderNodeMeshData::GetMeshBuffers(*record, buffers, channels, withSecondBuffer)
        || !RenderNodeMeshData::GetDrawRange(*record, subMesh < 0 ? 0u : static_cast<uint32_t>(subMesh), IsTessellationBound(device), range))
        return;
    if (node.data.customProperties != nullptr)
        device.ApplyPropertySheetShared(*node.data.customProperties);
    DrawMeshRange(device, buffers, range, channels);
}
}

void DrawMeshNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    DrawMeshNodeStreams(queue, nodeIndex, channels, subMesh, false);
}

void DrawMeshNodeWithPreviousVertices(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh)
{
    DrawMeshNodeStreams(queue, nodeIndex, channels, subMesh, true);
}

void ReleaseMeshNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    RenderNode& node = queue.GetNodes()[nodeIndex];
    if (node.customData != nullptr)
        RenderNodeMeshData::Release(*static_cast<RenderNodeMeshData*>(node.customData));
}
