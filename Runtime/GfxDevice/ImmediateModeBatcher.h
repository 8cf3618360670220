#pragma once
// Immediate-mode drawing: a primitive begun with a type, fed vertex by vertex
// (each taking the current normal, colour and texture coordinates), and
// ended. Vertices are written straight into a chunk of the device's dynamic
// vertex buffer, which is drawn when the primitive ends or the chunk is full;
// a triangle strip goes on across chunks.
#include <cstdint>
#include <cstring>
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class GfxDevice;

// Position, normal, colour and four texture coordinates, all floats.
struct ImmediateVertexData
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoords[4][3];
};
static_assert(sizeof(ImmediateVertexData) == 88, "immediate vertices are 88 bytes");

class ImmediateModeBatcher
{
public:
    enum : uint32_t
    {
        kVerticesPerChunk = 768,
        // Position, normal, colour and texture coordinates 0-3.
        kAllChannels = 127
    };

    explicit ImmediateModeBatcher(GfxDevice& device);

    // Ignored while a primitive is open; a mask of -1 asks for every channel.
    void Begin(GfxPrimitiveType type, uint32_t channelMask);
    void Vertex(float x, float y, float z)
    {
        if (m_WritePointer == nullptr)
            return;
        // The position goes to both places; the rest is copied from the
        // current vertex without reading back the bytes just stored.
        m_Current.position[0] = x;
        m_Current.position[1] = y;
        m_Current.position[2] = z;
        ImmediateVertexData* out = m_WritePointer++;
        out->position[0] = x;
        out->position[1] = y;
        out->position[2] = z;
        std::memcpy(out->normal, m_Current.normal, sizeof(ImmediateVertexData) - sizeof(m_Current.position));
        ++m_VertexCount;
        if (m_VertexCount >= kVerticesPerChunk - 1)
            OnChunkNearlyFull();
    }
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    // Units outside 0-3 are ignored.
    void TexCoord(int32_t unit, float x, float y, float z);
    // Draws and closes the open chunk; nothing when none is open.
    void End();
    // The current vertex as Begin leaves it.
    void ResetCurrentVertex();

    bool IsOpen() const { return m_WritePointer != nullptr; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    GfxPrimitiveType GetPrimitiveType() const { return m_Type; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    const ImmediateVertexData& GetCurrentVertex() const { return m_Current; }
    // When set, End draws without asking for a bound vertex program.
    void SetSkipPassCheck(bool skip) { m_SkipPassCheck = skip; }

private:
    bool OpenChunk();
    // At 767 a strip saves its vertex; at 768 the chunk is drawn and
    // replaced.
    void OnChunkNearlyFull();
    void ReleaseAndDraw();

    GfxDevice* m_Device;
    uint32_t m_ChannelMask = kAllChannels;
    // The seven channels in one stream; a draw reads those of the mask.
    VertexChannelLayout m_Layout;
    ImmediateVertexData* m_WritePointer = nullptr;
    DynamicVBOChunkHandle m_Chunk;
    ImmediateVertexData m_Current;
    ImmediateVertexData m_Saved;
    GfxPrimitiveType m_Type = kPrimitiveTriangles;
    uint32_t m_VertexCount = 0;
    bool m_SkipPassCheck = false;
};

// The number of primitives count vertices of type make.
uint32_t ImmediatePrimitiveCount(GfxPrimitiveType type, uint32_t vertexCount);
