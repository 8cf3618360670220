#pragma once
// The threaded client's dynamic vertex buffer. Threaded, a chunk is staged in
// main-thread memory and its bytes travel through the command stream; the
// render thread takes a real chunk of the back end's own buffer, copies the
// bytes in and draws it there. Not threaded, every call goes straight to the
// back end's buffer.
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"

class GfxDeviceClient;

class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);

    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType primitive, DynamicVBOChunkHandle* handle) override;
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices) override;
    void DrawChunk(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
        const DynamicVBOSubRange* subRanges, int32_t subRangeCount) override;

    // Threaded: a chunk that fill jobs on the render thread write, with a new
    // handle and no memory here. A draw without ranges that follows draws it
    // when it has vertices.
    DynamicVBOChunkHandle MakeRenderThreadChunk(uint32_t vertexCount);

    // Whether the last GetChunk obtained all it asked for.
    bool IsChunkValid() const { return m_ChunkValid; }
    size_t GetStagedVertexBytes() const { return m_VertexStaging.size(); }
    size_t GetStagedIndexCount() const { return m_IndexStaging.size(); }

protected:
    // The real buffer work happens in the back end's own buffer.
    void* AllocateVertices(size_t, DynamicVBOChunkHandle&) override { return nullptr; }
    void* AllocateIndices(size_t, DynamicVBOChunkHandle&) override { return nullptr; }
    void DrawBuffers(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, DrawBuffersRange*, int32_t, uint32_t) override {}
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}

private:
    DynamicVBO* BackendVBO() const;
    void FreeStaging();

    GfxDeviceClient* m_Client;
    dynamic_array<uint8_t, 32> m_VertexStaging;
    dynamic_array<uint16_t, 32> m_IndexStaging;
    int32_t m_ReleasedVertexCount = 0;
    int32_t m_ReleasedIndexCount = 0;
    int32_t m_VertexStride = 0;
    int32_t m_PrimitiveType = 0;
    bool m_ChunkValid = false;
};
