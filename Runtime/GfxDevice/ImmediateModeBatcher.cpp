/*
 * Turns a stream of attribute and vertex calls into draws from chunks of the device's dynamic
 * vertex buffer. The write pointer doubles as the open flag: OpenChunk sets it, ReleaseAndDraw
 * clears it, and while it is null Vertex and End do nothing. Attribute setters touch just the
 * current vertex, which Vertex copies out whole, so they must come before the vertex they apply
 * to. Vertex calls OnChunkNearlyFull for the last two slots of a chunk, which keeps the pointer
 * inside it.
 */
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/ProgramStages.h"

namespace
{
// The format byte of 32-bit float channels.
const uint8_t kImmediateFloatFormat = 0;
}

ImmediateModeBatcher::ImmediateModeBatcher(GfxDevice& device) : m_Device(&device)
{
    std::memset(&m_Layout, 0, sizeof(m_Layout));
    // Byte offsets within ImmediateVertexData: position and normal take 12 bytes each and the four
    // colour floats 16, so texture coordinates start at 40 and step by 12, and 76 + 12 ends the
    // 88-byte vertex. Reordering the struct means changing these too.
    const uint8_t offsets[7] = { 0, 12, 24, 40, 52, 64, 76 };
    const uint8_t dimensions[7] = { 3, 3, 4, 3, 3, 3, 3 };
    for (int32_t channel = 0; channel < 7; ++channel)
        m_Layout.channels[channel] = VertexChannelPlacement{ 0, offsets[channel], kImmediateFloatFormat, dimensions[channel] };
    std::memset(&m_Saved, 0, sizeof(m_Saved));
    ResetCurrentVertex();
}

void ImmediateModeBatcher::ResetCurrentVertex()
{
    std::memset(&m_Current, 0, sizeof(m_Current));
    for (float& component : m_Current.color)
        component = 1.0f;
}

void ImmediateModeBatcher::Begin(GfxPrimitiveType type, uint32_t channelMask)
{
    if (m_WritePointer != nullptr)
        return;
    m_ChannelMask = channelMask == 0xFFFFFFFFu ? uint32_t(kAllChannels) : channelMask;
    m_Type = type;
    OpenChunk();
    ResetCurrentVertex();
}

bool ImmediateModeBatcher::OpenChunk()
{
    m_VertexCount = 0;
    m_Chunk = DynamicVBOChunkHandle();
    if (!GetDynamicVBO(*m_Device).GetChunk(sizeof(ImmediateVertexData), kVerticesPerChunk, 0, m_Type, &m_Chunk))
    {
        m_WritePointer = nullptr;
        return false;
    }
    m_WritePointer = static_cast<ImmediateVertexData*>(m_Chunk.vertexPointer);
    return m_WritePointer != nullptr;
}

void ImmediateModeBatcher::OnChunkNearlyFull()
{
    if (m_VertexCount == kVerticesPerChunk - 1)
    {
        // Slot 766 has just been written. It is copied now because the chunk is given up before
        // the next one can be filled.
        if (m_Type == kPrimitiveTriangleStrip)
            m_Saved = m_Current;
        return;
    }
    ReleaseAndDraw();
    // The old chunk ended with triangle 765 (vertices 765, 766, 767). Repeating 766 and 767 makes
    // triangle 766 the next one, and its even number keeps the strip's alternating winding.
    if (OpenChunk() && m_Type == kPrimitiveTriangleStrip)
    {
        *m_WritePointer++ = m_Saved;
        *m_WritePointer++ = m_Current;
        m_VertexCount = 2;
    }
}

void ImmediateModeBatcher::Normal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
}

void ImmediateModeBatcher::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = r;
    m_Current.color[1] = g;
    m_Current.color[2] = b;
    m_Current.color[3] = a;
}

void ImmediateModeBatcher::TexCoordAll(float x, float y, float z)
{
    for (float* texCoord : m_Current.texCoords)
    {
        texCoord[0] = x;
        texCoord[1] = y;
        texCoord[2] = z;
    }
}

void ImmediateModeBatcher::TexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit > 3)
        return;
    m_Current.texCoords[unit][0] = x;
    m_Current.texCoords[unit][1] = y;
    m_Current.texCoords[unit][2] = z;
}

uint32_t ImmediatePrimitiveCount(GfxPrimitiveType type, uint32_t vertexCount)
{
    switch (type)
    {
        case kPrimitiveTriangles: return vertexCount / 3;
        // The counts are unsigned, so 1 - 2 would wrap to a huge number without the test.
        case kPrimitiveTriangleStrip: return vertexCount >= 2 ? vertexCount - 2 : 0;
        case kPrimitiveQuads: return vertexCount / 4;
        case kPrimitiveLines: return vertexCount / 2;
        case kPrimitiveLineStrip: return vertexCount >= 1 ? vertexCount - 1 : 0;
        case kPrimitivePoints: return vertexCount;
    }
    return 0;
}

void ImmediateModeBatcher::ReleaseAndDraw()
{
    const uint32_t primitives = ImmediatePrimitiveCount(m_Type, m_VertexCount);
    bool drawable = true;
    if (!m_SkipPassCheck && !m_Device->HasProgramBound(kShaderStageVertex))
    {
        ErrorString("GL.End requires material.SetPass before!");
        drawable = false;
    }
    // Channels outside the mask are blanked in a copy. Vertices are still written whole, so the
    // remaining offsets hold.
    VertexChannelLayout layout = m_Layout;
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((m_ChannelMask & (1u << channel)) == 0)
            layout.channels[channel] = VertexChannelPlacement{ 0, 0, 0, 0 };
    }
    VertexDeclaration* declaration = m_Device->GetVertexDeclaration(layout);
    DynamicVBO& vbo = GetDynamicVBO(*m_Device);
    // Released before the draw, and also when nothing will be drawn, so an opened chunk is given
    // back either way.
    vbo.ReleaseChunk(m_Chunk, m_VertexCount, 0);
    if (primitives > 0 && drawable)
        vbo.DrawChunk(m_Chunk, m_ChannelMask, m_ChannelMask & kAllChannels, declaration, nullptr, 0);
    m_Chunk = DynamicVBOChunkHandle();
    m_WritePointer = nullptr;
    m_VertexCount = 0;
}

void ImmediateModeBatcher::End()
{
    if (m_WritePointer == nullptr)
        return;
    ReleaseAndDraw();
}
