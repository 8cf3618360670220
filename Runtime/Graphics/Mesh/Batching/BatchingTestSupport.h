#pragma once
// A test device for batched draws: a real dynamic vertex buffer whose
// writes land in the test buffers' bytes, and notes of the batch modes and
// draws (index counts x instance counts per range).
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/DynamicVBO/GenericDynamicVBO.h"
#include "Runtime/Graphics/Mesh/MeshUploadTestSupport.h"

class TarvoBatchTestDevice : public MeshTestDevice
{
public:
    struct Draw
    {
        GfxBuffer* indexBuffer;
        GfxBuffer* vertexBuffer;
        std::vector<DrawBuffersRange> ranges;
        std::vector<VertexStreamSource> streams;
        VertexDeclaration* declaration;
    };

    // The buffer's chunks live in this device's buffers: it goes first.
    ~TarvoBatchTestDevice() override { DestroyDeviceDynamicVBO(*this); }
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<GenericDynamicVBO>(GetMemoryLabel(), *this, GenericDynamicVBO::kSharedBuffers, 0, 0); }
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t flags) override
    {
        return failCreates ? nullptr : MeshTestDevice::CreateBuffer(desc, initialData, flags);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t) override
    {
        TestGfxBuffer* bytes = static_cast<TestGfxBuffer*>(buffer);
        bytes->data.resize(bytes->desc.size);
        return bytes->data.data() + offset;
    }
    void EndBufferWrite(GfxBuffer*, size_t) override {}
    bool IsDeviceUsable() override { return usable; }
    void NotifyBatchMode(int32_t mode) override { notes.push_back("mode " + std::to_string(mode)); }
    void DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
        VertexDeclaration* declaration, uint32_t) override
    {
        draws.push_back(Draw{ indexBuffer, streamCount > 0 ? streams[0].buffer : nullptr, std::vector<DrawBuffersRange>(ranges, ranges + rangeCount),
            std::vector<VertexStreamSource>(streams, streams + streamCount), declaration });
        std::string note = "draw";
        for (int32_t r = 0; r < rangeCount; ++r)
            note += " " + std::to_string(ranges[r].indexCount) + "x" + std::to_string(ranges[r].instanceCount);
        notes.push_back(note);
    }

    // The indices of a draw's first range (zeros past the buffer).
    std::vector<uint16_t> DrawnIndices(const Draw& draw) const
    {
        const std::vector<uint8_t>& bytes = Contents(draw.indexBuffer);
        const DrawBuffersRange& range = draw.ranges[0];
        std::vector<uint16_t> indices(range.indexCount);
        if (range.firstIndexByte + indices.size() * 2 <= bytes.size())
            std::memcpy(indices.data(), bytes.data() + range.firstIndexByte, indices.size() * 2);
        return indices;
    }
    // The floats of vertex (stride bytes each) as the draw's indices number
    // them; empty past the buffer.
    std::vector<float> DrawnVertex(const Draw& draw, uint32_t vertex, uint32_t stride) const
    {
        const std::vector<uint8_t>& bytes = Contents(draw.vertexBuffer);
        const size_t offset = (size_t(draw.ranges[0].baseVertex) + vertex) * stride;
        std::vector<float> floats;
        if (offset + stride <= bytes.size())
        {
            floats.resize(stride / 4);
            std::memcpy(floats.data(), bytes.data() + offset, stride);
        }
        return floats;
    }

    bool failCreates = false;
    bool usable = false;
    std::vector<std::string> notes;
    std::vector<Draw> draws;
};
