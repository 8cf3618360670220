/*
 * Gathers what one draw binds into a MeshBuffers. FillMeshBuffers lays the streams down in a fixed
 * order: the mesh's own, the additional record's, the normal stream, then the device defaults;
 * vertexStreamCount is both the length of the list and the next free slot. The declaration is
 * chosen last, because the wanted channels and the second format can still change on the way.
 * GetSubMeshDrawRange separately picks which indices of the bound index buffer are drawn.
 */
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

bool AppendRenderingDataStreams(MeshBuffers& buffers, const SharedMeshRenderingData& rendering)
{
    bool appended = false;
    for (int32_t stream = 0; stream < kVertexStreamCount && buffers.vertexStreamCount < kMaxMeshBufferStreams; ++stream)
    {
        // Streams are taken as packed from the front, so nothing after the first null buffer is
        // looked at.
        if (rendering.m_VertexStreams[stream].buffer == nullptr)
            break;
        buffers.vertexStreams[buffers.vertexStreamCount++] = rendering.m_VertexStreams[stream];
        appended = true;
    }
    return appended;
}

bool FillMeshBuffers(MeshBuffers& buffers, const MeshBuffersRequest& request)
{
    MeshVertexFormat* format = request.rendering != nullptr ? request.rendering->m_VertexFormat : nullptr;
    if (format == nullptr || request.vertexCount == 0)
    {
        // An appending call that ends here also drops what earlier calls gathered.
        buffers.Clear();
        return false;
    }
    if (!request.append)
    {
        buffers.indexBuffer = request.rendering->m_IndexBuffer;
        buffers.vertexStreamCount = 0;
    }
    AppendRenderingDataStreams(buffers, *request.rendering);
    uint32_t wanted = request.wantedChannels;
    uint32_t available = format->GetChannelMask();
    MeshVertexFormat* second = nullptr;
    // The operand order matters: the additional streams are appended before its format is tested,
    // so without a format they are still bound but their channels do not count as available.
    if (request.additional != nullptr && AppendRenderingDataStreams(buffers, *request.additional) && request.additional->m_VertexFormat != nullptr)
    {
        available |= request.additional->m_VertexFormat->GetChannelMask();
        second = request.additional->m_VertexFormat;
    }
    if (request.stream0Replacement != nullptr)
    {
        if (buffers.vertexStreamCount == 0)
            buffers.vertexStreamCount = 1;
        buffers.vertexStreams[0].buffer = request.stream0Replacement;
    }
    // With three streams bound the normals become the fourth; with four bound they are left out
    // and the channel masks stay as they were.
    if (request.normalStream != nullptr && buffers.vertexStreamCount <= kMaxStreamsBeforeNormalStream)
    {
        buffers.vertexStreams[buffers.vertexStreamCount++] = VertexStreamSource{ request.normalStream, buffers.vertexStreams[0].stride };
        wanted |= 1u << kVertexChannelNormal;
        available |= 1u << kVertexChannelNormal;
        second = GetStaticMeshVertexFormat(kStaticFormatNormalOnly);
    }
    // An appending call keeps the index buffer and declaration that an earlier call set.
    if (!request.append)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            AddDefaultVertexStreams(*device, buffers.vertexStreams, buffers.vertexStreamCount, kMaxMeshBufferStreams, request.vertexCount, wanted, available);
        buffers.vertexDeclaration = format->GetVertexDeclaration(wanted, second);
    }
    return buffers.indexBuffer != nullptr || buffers.vertexStreamCount > 0;
}

DrawBuffersRange GetSubMeshDrawRange(const SubMesh& subMesh, bool tessellation)
{
    DrawBuffersRange range = { subMesh.topology, subMesh.firstByte, subMesh.indexCount, 0, subMesh.firstVertex, subMesh.vertexCount, 0 };
    const bool useTriangleList = (subMesh.topology == kPrimitiveQuads && !tessellation) || (subMesh.topology == kPrimitiveTriangleStrip && tessellation);
    if (useTriangleList)
    {
        // Topology, first byte and count must switch together, since the triangle-list copy lies
        // elsewhere in the index buffer; the vertex range stays the submesh's own.
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = subMesh.triangleListFirstByte;
        range.indexCount = subMesh.triangleListIndexCount;
    }
    return range;
}
