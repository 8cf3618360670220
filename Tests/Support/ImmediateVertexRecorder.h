#pragma once
// For tests and benchmarks: a device whose immediate mode writes into one
// chunk of plain memory, drawn as nothing; while `recording`, the vertices
// of every chunk drawn are kept, in order (four to a quad).
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"

class ImmediateVertexRecorderVBO : public TestDynamicVBO
{
public:
    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t, GfxPrimitiveType, DynamicVBOChunkHandle* handle) override
    {
        memory.resize(size_t(stride) * maxVertices);
        handle->vertexPointer = memory.data();
        handle->indexPointer = nullptr;
        return true;
    }
    void ReleaseChunk(DynamicVBOChunkHandle&, uint32_t vertices, uint32_t) override { m_Released = vertices; }
    void DrawChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, const DynamicVBOSubRange*, int32_t) override
    {
        if (!recording)
            return;
        const ImmediateVertexData* vertices = reinterpret_cast<const ImmediateVertexData*>(memory.data());
        recorded.insert(recorded.end(), vertices, vertices + m_Released);
    }

    std::vector<uint8_t> memory;
    bool recording = false;
    std::vector<ImmediateVertexData> recorded;

private:
    uint32_t m_Released = 0;
};

class ImmediateVertexRecorder : public TestGfxDevice
{
public:
    // Made at the first immediate primitive.
    DynamicVBO* CreateDynamicVBO() override
    {
        chunks = NewWithLabel<ImmediateVertexRecorderVBO>(GetMemoryLabel());
        return chunks;
    }
    bool HasProgramBound(int32_t) override { return true; }

    ImmediateVertexRecorderVBO* chunks = nullptr;
};
