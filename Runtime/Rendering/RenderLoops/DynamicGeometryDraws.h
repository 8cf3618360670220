#pragma once
// The node draws of renderers whose geometry jobs fill a chunk of the
// device's dynamic vertex buffer (lines and trails): one node, or a run of
// nodes that share the first node's chunk, drawn by one chunk draw.
#include <cstdint>
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/Graphics/RenderNode.h"

// The node data such renderers attach: the chunk, then where the node's
// vertices lie in it.
struct DynamicGeometryNodeData
{
    DynamicVBOChunkHandle chunk;
    uint32_t vertexOffset;
    uint32_t vertexCount;
};

// The vertex stride of the line vertex (position, colour, one texture
// coordinate pair).
enum { kDynamicGeometryVertexStride = 24 };

void DrawDynamicGeometryNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh);
void DrawDynamicGeometryNodeBatch(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels);
