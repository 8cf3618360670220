#pragma once
// The instanced draws of a run of render nodes drawn with one pass: the run
// is cut into per-instance sheets of the pass's instances per batch and into
// draws of equal mesh (or sprite) and sub-mesh; each sheet is filled from
// the nodes and applied before the draws that read it.
#include <cstdint>

class GfxDevice;
class InstancingLayout;
struct RenderNode;
struct RenderNodeBatchItem;

// What a render loop hands the batched draw of a run whose pass draws
// instanced.
struct InstancingBuffer
{
    // The applied pass's per-instance layout (instances per batch above 0).
    const InstancingLayout* layout;
    // The channels the applied pass reads; sprites draw with them (the
    // mesh's missing ones from default streams).
    uint32_t channels;
    // Sets the pass up for a node's material and sub-mesh: the channels it
    // reads, -1 when that failed.
    int32_t (*setupPass)(const InstancingBuffer& buffer, const RenderNode& node, uint32_t subMesh);
    void* userData;
};

// Mesh-renderer nodes: each draw's buffers and range come from its first
// node's mesh record for the channels its pass setup returned. A failed
// setup skips its draw and the following ones until a setup succeeds.
void DrawInstancedNodes(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode* nodes, const RenderNodeBatchItem* items, int32_t count);
// Sprite nodes, through the installed ISpriteDrawSource: draws split by
// render data and rectangle; a draw the source answers with nothing is
// skipped. Without a source nothing is drawn.
void DrawInstancedSprites(GfxDevice& device, const InstancingBuffer& instancing, const RenderNode* nodes, const RenderNodeBatchItem* items, int32_t count);
