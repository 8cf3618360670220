#pragma once
// How sprite render nodes are drawn: the per-node record the preparations
// attach, the node's own draw (its vertices copied into a dynamic-buffer
// chunk with the flips and colour written in), the batched draw (small
// sprites merged into one chunk in world space, the rest drawn alone) and
// the clean-up that drops the node's references. A batch the pass draws
// instanced goes whole to the instanced sprite draw.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector4.h"

class MeshVertexFormat;
class RenderNodeQueue;
class SharedMeshData;
class SharedMeshRenderingData;
struct RenderNode;
struct RenderNodeBatch;
struct RenderNodeBatchItem;

// A sprite node's record in the queue's pages: one reference held on each
// of the two records (mesh data null when there is nothing to draw).
struct SpriteNodeData
{
    SharedMeshRenderingData* renderingData;
    SharedMeshData* meshData;
    Vector4f uvTransform;
    ColorRGBAf color;
    bool flipX;
    bool flipY;
};

// The colour the vertices get: each of r, g, b to linear space when the
// active colour space is linear; alpha unchanged.
ColorRGBAf GetSpriteVertexColor(const ColorRGBAf& color);

// The fixed sprite vertex formats (masks 13, 15, 141, 143): the one for a
// pass reading channels (normal and tangent decide); null until the
// format manager exists.
MeshVertexFormat* GetSpriteVertexFormat(uint32_t channels);
uint32_t GetSpriteVertexFormatMask(uint32_t channels);

// The end (exclusive) of the run that starts at item first: the items drawn
// as one dynamic batch, or first + 1 for an item drawn alone.
uint32_t FindSpriteBatchRunEnd(const RenderNode* nodes, const RenderNodeBatchItem* items, uint32_t count, uint32_t first, uint32_t channels,
    bool dynamicBatching);

void DrawSpriteNode(const RenderNodeQueue& queue, uint32_t nodeIndex, uint32_t channels, int32_t subMesh);
void DrawSpriteNodeBatch(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels);
void ReleaseSpriteNode(RenderNodeQueue& queue, uint32_t nodeIndex);
