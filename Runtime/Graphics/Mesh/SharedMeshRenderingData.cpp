#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

namespace
{
// Without a device (shut down already) its buffers went with it.
void DeleteSharedRenderingBuffer(GfxBuffer* buffer)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->DeleteBuffer(buffer);
}
}

bool IsSameBufferDesc(const GfxBufferDesc& a, const GfxBufferDesc& b)
{
    return a.size == b.size && a.target == b.target && a.mode == b.mode && a.stride == b.stride;
}

SharedMeshRenderingData::SharedMeshRenderingData(MemoryLabel label)
    : m_IndexBuffer(nullptr)
    , m_VertexStreams()
    , m_VertexFormat(nullptr)
    , m_Label(label)
{
}

SharedMeshRenderingData::SharedMeshRenderingData(const SharedMeshRenderingData& source)
    : ThreadSharedObject()
    , m_IndexBuffer(source.m_IndexBuffer)
    , m_VertexFormat(source.m_VertexFormat)
    , m_Label(source.m_Label)
{
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
        m_VertexStreams[stream] = source.m_VertexStreams[stream];
}

void SharedMeshRenderingData::ReleaseIndexBuffer()
{
    if (m_IndexBuffer == nullptr)
        return;
    DeleteSharedRenderingBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void SharedMeshRenderingData::ReleaseVertexStream(int32_t stream)
{
    if (stream < 0 || stream >= kVertexStreamCount || m_VertexStreams[stream].buffer == nullptr)
        return;
    DeleteSharedRenderingBuffer(m_VertexStreams[stream].buffer);
    m_VertexStreams[stream] = VertexStreamSource{ nullptr, 0 };
}

void SharedMeshRenderingData::ReleaseAll()
{
    ReleaseIndexBuffer();
    for (int32_t stream = 0; stream < kVertexStreamCount; ++stream)
        ReleaseVertexStream(stream);
    m_VertexFormat = nullptr;
}

void SharedMeshRenderingData::SetIndexBuffer(const GfxBufferDesc& desc, const void* data)
{
    GfxDevice& device = GetGfxDevice();
    if (m_IndexBuffer != nullptr && IsSameBufferDesc(m_IndexBuffer->desc, desc) && IsUpdatableBufferMode(desc.mode))
    {
        device.UpdateBuffer(m_IndexBuffer, data, 0);
        return;
    }
    ReleaseIndexBuffer();
    m_IndexBuffer = device.CreateBuffer(desc, data, 0);
}

SharedGfxBuffer::~SharedGfxBuffer()
{
    if (m_Buffer != nullptr)
        DeleteSharedRenderingBuffer(m_Buffer);
}
