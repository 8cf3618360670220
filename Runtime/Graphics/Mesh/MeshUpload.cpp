// The mesh's way to the device: the upload of changed vertices and indices
// into the buffers of its rendering record, format conversion after load,
// and the buffers and ranges draws bind.
#include <cmath>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Graphics/Mesh/TriangleStrips.h"

// Copy on write for the rendering record. A reference count of one means the record is already
// private; otherwise this mesh moves to a copy and the other holders keep the old record
// unchanged.
void Mesh::UnshareRenderingData()
{
    if (m_RenderingData->GetRefCount() == 1)
        return;
    SharedMeshRenderingData* copy = NewWithLabel<SharedMeshRenderingData>(GetMemoryLabel(), *m_RenderingData);
    if (copy == nullptr)
        return;
    // The old reference is given back only once the copy exists, so the pointer stays valid when
    // the copy cannot be made.
    m_RenderingData->Release();
    m_RenderingData = copy;
}

// More than a query: when the centre is not finite it logs an error, zeroes the bounds and clears
// the mesh, and the true result makes UploadMeshData stop.
bool Mesh::HasAbnormalBounds()
{
    const Vector3f& center = m_LocalAABB.m_Center;
    // One test covers three coordinates, since an infinity or NaN in any of them carries into the
    // sum. Finite coordinates beyond about 1.8e19 fail too, because their squares overflow a
    // float.
    if (std::isfinite(SqrMagnitude(center)))
        return false;
    const Vector3f min = center - m_LocalAABB.m_Extent;
    const Vector3f max = center + m_LocalAABB.m_Extent;
    char message[512];
    std::snprintf(message, sizeof(message),
        "Mesh '%s': abnormal mesh bounds - most likely it has some invalid vertices (+/-inifinity or NANs) due to errors exporting.\n"
        "Mesh bounds min=(%.2f, %.2f, %.2f), max=(%.2f, %.2f, %.2f). Please make sure the mesh is exported without any errors.",
        GetName(), min.x, min.y, min.z, max.x, max.y, max.z);
    ErrorString(message, GetInstanceID());
    m_LocalAABB = AABB::zero;
    Clear(true);
    return true;
}

// Fills the array with the original indices followed by a triangle list for each strip or quad
// sub-mesh. It stays empty when no sub-mesh needs one, which UploadIndices takes as the sign to
// use the mesh's own indices.
bool Mesh::BuildTriangleListCopies(dynamic_array<uint16_t>& indices)
{
    if ((m_StateFlags & kIndicesChanged) == 0)
        return false;
    bool needed = false;
    for (const SubMesh& subMesh : m_SharedData->m_SubMeshes)
        needed |= subMesh.topology == kPrimitiveTriangleStrip || subMesh.topology == kPrimitiveQuads;
    if (!needed)
        return false;
    // The list ranges are written into the sub-meshes below, so the data must belong to this mesh
    // alone first.
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;
    indices.resize_uninitialized(shared.GetIndexCount());
    if (indices.size() != shared.GetIndexCount())
        return false;
    // The originals keep their place at the front, so the sub-meshes' existing index ranges remain
    // valid in the combined buffer.
    if (!indices.empty())
        std::memcpy(indices.data(), shared.GetIndices(), indices.size() * sizeof(uint16_t));
    for (SubMesh& subMesh : shared.m_SubMeshes)
    {
        uint32_t count = 0;
        // Points into the mesh's own index buffer, not the array being grown, so the resizes below
        // do not invalidate it.
        const uint16_t* source = shared.GetSubMeshIndices(subMesh, count);
        const size_t first = indices.size();
        if (subMesh.topology == kPrimitiveTriangleStrip && count >= 3)
        {
            indices.resize_uninitialized(first + 3 * size_t(CountTrianglesInStrip(source, int32_t(count))));
            if (indices.size() > first)
                StripToTriangleList(source, int32_t(count), indices.data() + first);
        }
        else if (subMesh.topology == kPrimitiveQuads && count >= 4)
        {
            // Dividing first drops an incomplete last quad: 10 indices make 2 quads, hence 12 list
            // indices.
            indices.resize_uninitialized(first + count / 4 * 6);
            if (indices.size() > first)
                QuadsToTriangleList(source, count, indices.data() + first);
        }
        else
            continue;
        // The start is in bytes, the length in indices. With 8 original indices forming two quads,
        // the list starts at byte 16 and has 12 indices.
        subMesh.triangleListFirstByte = uint32_t(first * sizeof(uint16_t));
        subMesh.triangleListIndexCount = uint32_t(indices.size() - first);
    }
    return true;
}

void Mesh::UploadVertexStreams(const SharedMeshData& data, const GfxBufferDesc& descWords)
{
    GfxDevice& device = GetGfxDevice();
    const VertexData& vertices = data.m_VertexData;
    // Vertices that live only on the device keep their buffers.
    if (vertices.GetDataPtr() == nullptr && vertices.GetVertexCount() != 0)
        return;
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
    {
        const StreamInfo& info = vertices.GetStream(stream);
        const size_t size = size_t(info.stride) * vertices.GetVertexCount();
        // An unused or empty stream, or one reaching past the vertex bytes, loses its buffer, so
        // no buffer from earlier data stays bound to it.
        if (info.channelMask == 0 || size == 0 || info.offset + size > vertices.GetDataSize())
        {
            m_RenderingData->ReleaseVertexStream(stream);
            continue;
        }
        GfxBufferDesc desc = descWords;
        desc.size = size;
        desc.target = kGfxBufferTargetVertex;
        const uint8_t* bytes = vertices.GetDataPtr() + info.offset;
        VertexStreamSource& slot = m_RenderingData->m_VertexStreams[stream];
        // A buffer is refilled in place only if its description is unchanged and its mode permits
        // updates. A new vertex count or stride changes the size and so leads to a new buffer.
        if (slot.buffer != nullptr && IsSameBufferDesc(slot.buffer->desc, desc) && IsUpdatableBufferMode(desc.mode))
            device.UpdateBuffer(slot.buffer, bytes, 0);
        else
        {
            if (slot.buffer != nullptr)
                device.DeleteBuffer(slot.buffer);
            slot.buffer = device.CreateBuffer(desc, bytes, 0);
            if (slot.buffer != nullptr)
                device.SetBufferName(slot.buffer, GetName());
        }
        slot.stride = info.stride;
    }
    // The channels may have changed along with the bytes, so the format is looked up again after
    // the streams.
    m_RenderingData->m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(vertices.GetChannels());
}

void Mesh::UploadIndices(const SharedMeshData& data, const dynamic_array<uint16_t>& triangleLists, const GfxBufferDesc& descWords)
{
    const bool useLists = !triangleLists.empty();
    // The list array already contains the original indices, so it replaces them in the buffer
    // rather than adding to them.
    const size_t count = useLists ? triangleLists.size() : data.GetIndexCount();
    if (count == 0)
    {
        m_RenderingData->ReleaseIndexBuffer();
        return;
    }
    GfxBufferDesc desc = descWords;
    desc.size = count * sizeof(uint16_t);
    desc.target = kGfxBufferTargetIndex;
    m_RenderingData->SetIndexBuffer(desc, useLists ? triangleLists.data() : data.GetIndices());
    if (m_RenderingData->m_IndexBuffer != nullptr)
        GetGfxDevice().SetBufferName(m_RenderingData->m_IndexBuffer, GetName());
}

void Mesh::UploadMeshData()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The bounds check comes last because it can clear the mesh, which should happen only when
    // there is a device to upload to.
    if (device == nullptr || m_SharedData == nullptr || HasAbnormalBounds())
        return;
    dynamic_array<uint16_t> triangleLists(kMemTempAlloc);
    // Must run before the data is acquired: it may replace the shared data and writes the list
    // ranges. The extra reference taken below would also make the data look shared and force a
    // copy.
    BuildTriangleListCopies(triangleLists);
    // Held until a threaded device has consumed the commands below.
    SharedMeshData* data = AcquireSharedMeshData();
    // The uploads replace buffers in the record, which other holders must not see.
    UnshareRenderingData();

    // The descriptor's further word carries the extra-buffer bit.
    GfxBufferDesc descWords = {};
    descWords.mode = (m_StateFlags & kMarkedDynamic) != 0 ? kGfxBufferModeDynamic : kGfxBufferModeImmutable;
    descWords.stride = (m_StateFlags & kExtraBufferFlag) != 0 ? 1 : 0;
    if ((m_StateFlags & kVerticesChanged) != 0)
    {
        ReleaseSkinBuffers();
        UploadVertexStreams(*data, descWords);
    }
    if ((m_StateFlags & kIndicesChanged) != 0)
        UploadIndices(*data, triangleLists, descWords);

    device->ReleaseThreadShared(data, data->GetMemoryLabel());
    // Cleared only after both uploads, since the steps above test these bits.
    // DropCpuCopiesAfterLoad later reads cleared bits as proof that the data reached the device.
    m_StateFlags &= uint8_t(~(kVerticesChanged | kIndicesChanged));
    ReleaseSkinBuffers();
}

void Mesh::FormatVerticesForDevice()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = GetVertexData().GetChannel(channel);
        if (!info.IsValid())
            continue;
        const bool convert = (info.format == kChannelFormatFloat16 && !caps.hasHalfVertexFormat)
            || (info.format == kChannelFormatSNorm8 && !caps.hasSignedByteVertexFormat);
        // Normals become three floats whatever their stored dimension; other channels keep their
        // own.
        if (convert)
            SetChannelFormat(channel, ChannelFormat{ kChannelFormatFloat32, uint8_t(channel == kVertexChannelNormal ? 3 : info.dimension) });
    }
    const ChannelInfo& color = GetVertexData().GetChannel(kVertexChannelColor);
    // Only byte colours are marked as being in device order; for any other format, or none, a flag
    // left from before is removed.
    if (color.IsValid() && color.format == kChannelFormatUNorm8 && caps.needsSwappedVertexColors)
        m_StateFlags |= kVertexColorsSwizzled;
    else
        m_StateFlags &= uint8_t(~kVertexColorsSwizzled);
}

void Mesh::UploadPendingChanges()
{
    // A mesh that is neither readable nor keeps its vertices may have had its vertex bytes freed,
    // so there might be nothing left to upload from.
    if ((m_IsReadable || m_KeepVertices) && (m_StateFlags & (kVerticesChanged | kIndicesChanged)) != 0)
        UploadMeshData();
}

bool Mesh::GetMeshBuffers(MeshBuffers& buffers, uint32_t wantedChannels, const Mesh* additionalStreams, bool append)
{
    // Comes before the request is filled because an upload can replace the rendering record. Only
    // this mesh is brought up to date; the additional streams are used as their record stands.
    UploadPendingChanges();
    MeshBuffersRequest request;
    request.rendering = m_RenderingData;
    request.additional = additionalStreams != nullptr ? additionalStreams->m_RenderingData : nullptr;
    request.vertexCount = m_SharedData != nullptr ? GetVertexCount() : 0;
    request.wantedChannels = wantedChannels;
    request.append = append;
    return FillMeshBuffers(buffers, request);
}

DrawBuffersRange Mesh::GetSubMeshDrawRange(uint32_t subMesh, bool tessellation) const
{
    // The leading :: selects the free function; without it the name would resolve to this member.
    return ::GetSubMeshDrawRange(GetSubMesh(subMesh), tessellation);
}

void Mesh::ReleaseGpuData()
{
    ReleaseSkinBuffers();
    if (m_RenderingData == nullptr)
        return;
    // Sharers of the record keep their buffers, since only a private copy is emptied.
    UnshareRenderingData();
    m_RenderingData->ReleaseAll();
    // Both kinds are marked as changed so that the next request for buffers uploads them again.
    m_StateFlags |= kVerticesChanged | kIndicesChanged;
}

void Mesh::DropCpuCopiesAfterLoad()
{
    // Only what reached the device may go: without a device the copies stay.
    const bool uploaded = (m_StateFlags & (kVerticesChanged | kIndicesChanged)) == 0;
    // Skinned meshes keep their copies even when they are not readable.
    if (m_IsReadable || !uploaded || m_SharedData == nullptr || !m_SharedData->m_Skin.empty())
        return;
    // Freeing must not take the bytes from other meshes that share this data.
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->m_VertexData.FreeVertexBytes();
    if (!m_KeepIndices)
        m_SharedData->m_IndexBuffer.clear_dealloc();
}
