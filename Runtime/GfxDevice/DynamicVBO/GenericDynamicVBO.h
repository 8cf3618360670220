#pragma once
// The dynamic vertex buffer over ordinary device buffers. Mode 1 takes one
// buffer of the exact size per chunk; mode 2 sub-allocates chunks from large
// shared buffers (power-of-two sizes, at least the minimum). The buffers
// live as long as the instance and are written again from the next frame
// on; keeping data the GPU still reads intact is the device's buffer
// mapping's matter.
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"

class GfxDevice;
struct DynamicVBORecordArrays;

class GenericDynamicVBO final : public DynamicVBO
{
public:
    enum BufferMode : int32_t
    {
        kBufferPerChunk = 1,
        kSharedBuffers = 2
    };

    GenericDynamicVBO(GfxDevice& device, BufferMode mode, uint32_t minimumVertexBufferSize, uint32_t minimumIndexBufferSize);
    ~GenericDynamicVBO() override;

    void AdvanceFrame(uint32_t frameNumber) override;
    DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create) override;

    BufferMode GetBufferMode() const { return m_Mode; }
    const dynamic_array<GfxBuffer*>& GetVertexBuffers() const { return m_Buffers[0].buffers; }
    const dynamic_array<GfxBuffer*>& GetIndexBuffers() const { return m_Buffers[1].buffers; }

protected:
    void* AllocateVertices(size_t bytes, DynamicVBOChunkHandle& handle) override;
    void* AllocateIndices(size_t bytes, DynamicVBOChunkHandle& handle) override;
    void DrawBuffers(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
        DrawBuffersRange* ranges, int32_t rangeCount, uint32_t vertexStride) override;
    void CommitChunk(const DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices) override;

private:
    // The vertex side (0) or the index side (1).
    struct BufferList
    {
        dynamic_array<GfxBuffer*> buffers;
        uint32_t cursor = 0;
        int32_t current = -1;
        uint32_t minimumSize = 0;
    };

    DynamicVBOChunk* FindChunkRecord(const DynamicVBOChunkHandle& handle) const;
    void* Allocate(BufferList& list, GfxBufferTarget target, size_t bytes, const DynamicVBOChunkHandle& handle, GfxBuffer* DynamicVBOChunk::*recordBuffer);
    GfxBuffer* EnsureBuffer(BufferList& list, GfxBufferTarget target, size_t bytes);

    GfxDevice& m_Device;
    // The process-wide record arrays, looked up once rather than at every
    // record fetch (several a chunk).
    DynamicVBORecordArrays& m_Records;
    BufferMode m_Mode;
    BufferList m_Buffers[2];
};
