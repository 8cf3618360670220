#pragma once
// Reference-counted holders of device buffers. Render nodes outlive the
// frame that queued them and may be drawn on the render worker, so they hold
// a mesh's buffers through these records rather than through the mesh. The
// owner releases the buffers (ReleaseAll) before dropping its reference; the
// records' destructors release nothing of a mesh.
#include <cstdint>
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

class MeshVertexFormat;

// Equal when every field of the two descriptors is.
bool IsSameBufferDesc(const GfxBufferDesc& a, const GfxBufferDesc& b);
// Modes whose contents the CPU replaces in place.
inline bool IsUpdatableBufferMode(int32_t mode) { return mode == kGfxBufferModeDynamic || mode == kGfxBufferModeStreaming; }

class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    explicit SharedMeshRenderingData(MemoryLabel label);
    // The same buffers, strides and format (the copy takes them over).
    SharedMeshRenderingData(const SharedMeshRenderingData& source);

    MemoryLabel GetMemoryLabel() const { return m_Label; }
    void Release() { ThreadSharedObject::Release(m_Label); }

    void ReleaseIndexBuffer();
    // The stream's buffer and stride; nothing (the stride kept) without one.
    void ReleaseVertexStream(int32_t stream);
    void ReleaseAll();
    // Updates the index buffer in place when it has this descriptor and an
    // updatable mode, else replaces it with a new buffer holding data.
    void SetIndexBuffer(const GfxBufferDesc& desc, const void* data);

    GfxBuffer* m_IndexBuffer;
    VertexStreamSource m_VertexStreams[kVertexStreamCount];
    MeshVertexFormat* m_VertexFormat;

private:
    MemoryLabel m_Label;
};

// One standalone device buffer (skinned vertices), deleted with the last
// reference; holders release it under "Geometry".
class SharedGfxBuffer : public ThreadSharedObject
{
public:
    explicit SharedGfxBuffer(GfxBuffer* buffer) : m_Buffer(buffer) {}
    void Release() { ThreadSharedObject::Release(kMemGeometry); }
    GfxBuffer* GetBuffer() const { return m_Buffer; }

protected:
    ~SharedGfxBuffer() override;

private:
    GfxBuffer* m_Buffer;
};
