#pragma once
// What line and trail renderers share on their way to the screen: the
// geometry jobs of one scheduling call fill one chunk of the device's
// dynamic vertex buffer, and each renderer's render node draws its range of
// that chunk with the dynamic-geometry draws, batched with neighbouring
// nodes of the same type.
#include <cstddef>
#include <cstdint>
#include "Runtime/Camera/RenderLoops/DynamicGeometryDraws.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class BaseRenderer;
struct ChunkFillJob;
struct RenderNode;
struct RenderNodePrepareRecord;
struct RenderNodeQueuePrepareContext;

// The jobs of one scheduling call: count records of recordSize bytes and
// the pointer array the device takes, in one "TempJobAlloc" block that the
// jobs' combine step frees.
struct LineJobBlock
{
    ChunkFillJob** jobs;
    uint8_t* records;
    size_t recordSize;
};
bool AllocateLineJobBlock(int32_t count, size_t recordSize, LineJobBlock& block);
void FreeLineJobBlock(LineJobBlock& block);

// Schedules the first count records of the block (each starting with its
// ChunkFillJob, vertex count and stride 24 filled in) as one triangle-strip
// chunk, and stores in outputs[i] the chunk, the byte offset and the count
// of record i. With count 0 the block is freed and nothing is scheduled.
void ScheduleLineJobBlock(LineJobBlock& block, int32_t count, ChunkFillFunction fill, DynamicGeometryNodeData* const* outputs);

// The geometry a renderer's node draws, or null when it gets no node.
typedef const DynamicGeometryNodeData* (*LineNodeGeometryFunction)(BaseRenderer& renderer);

// The preparations of a line-like renderer type over the consecutive
// visible renderers of that type; the job form defers a node whose
// materials are not ready.
void PrepareLineRenderNodes(RenderNodeQueuePrepareContext& context, uint32_t rendererType, LineNodeGeometryFunction geometry, bool mainThread);

// BaseRenderer::AppendRenderNode of such a renderer: the base node with the
// node data, draws and batch key (1, type).
int32_t AppendLineRenderNode(BaseRenderer& renderer, RenderNode* nodes, const RenderNodePrepareRecord& record, const DynamicGeometryNodeData& geometry);
