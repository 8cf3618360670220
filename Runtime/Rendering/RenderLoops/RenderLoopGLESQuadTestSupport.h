#pragma once
// Test support for render loops on the OpenGL ES device: a quad of four
// positions (three floats each) that a node draws through its custom data.
#include <cstdint>
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

struct GLESTestQuad
{
    GfxBuffer* vertices;
    GfxBuffer* indices;
    VertexDeclaration* declaration;

    // Buffers for the corners (counter-clockwise from the first).
    static GLESTestQuad Make(GfxDevice& device, const float (&corners)[12])
    {
        static const uint16_t kIndices[] = { 0, 1, 2, 0, 2, 3 };
        const GfxBufferDesc vertexDesc{ sizeof(corners), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 12 };
        const GfxBufferDesc indexDesc{ sizeof(kIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 };
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
        return GLESTestQuad{ device.CreateBuffer(vertexDesc, corners, 0), device.CreateBuffer(indexDesc, kIndices, 0), device.GetVertexDeclaration(layout) };
    }
    void Destroy(GfxDevice& device) const
    {
        device.DeleteBuffer(vertices);
        device.DeleteBuffer(indices);
    }
};

// A node draw: the node's custom data is its GLESTestQuad.
inline void DrawGLESTestQuad(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    const GLESTestQuad& quad = *static_cast<const GLESTestQuad*>(queue.GetNodes()[nodeIndex].customData);
    const VertexStreamSource stream{ quad.vertices, 12 };
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
    GetGfxDevice().DrawIndexedStreams(quad.indices, &stream, 1, &range, 1, quad.declaration, channels);
}
