#pragma once
// What line and trail renderers share on their way to the screen: the
// geometry jobs of one scheduling call fill one chunk of the device's
// dynamic vertex buffer, and each renderer's render node draws its range of
// that chunk with the dynamic-geometry draws, batched with neighbouring
// nodes of the same type.
#include <cstddef>
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/DynamicGeometryDraws.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class BaseRenderer;
class Matrix4x4f;
struct RendererNodeList;
struct ChunkFillJob;
struct RenderNode;
struct RenderNodePrepareRecord;
struct RenderNodeQueuePrepareContext;

// Makes one renderer's geometry job record in the memory given (the record
// starts with its ChunkFillJob, vertex count and stride 24 filled in) and
// returns the geometry its node will draw; returns null without a record,
// the renderer's geometry emptied, when it draws nothing this frame.
typedef DynamicGeometryNodeData* (*LineJobMaker)(BaseRenderer& renderer, uint8_t* record, const Matrix4x4f& worldToCamera);

// The visible-renderer callback of a line-like type: the records of the
// renderers that draw, each recordSize bytes, go in one "TempJobAlloc"
// block that the jobs' combine step frees, and fill one triangle-strip
// chunk; each drawing renderer's geometry gets the chunk, its byte offset
// and its count. Without a device the jobs only release their references.
void ScheduleLineJobs(RendererNodeList* list, size_t recordSize, LineJobMaker make, ChunkFillFunction fill);

// The spaces a strip is generated in and mapped back to the world from: a
// view-aligned strip faces the camera, the others their transform.
void SetLineGenerationSpaces(int32_t alignment, const Matrix4x4f& worldToCamera, const Matrix4x4f& localToWorld, Matrix4x4f& toGeneration, Matrix4x4f& toWorld);

// The geometry a renderer's node draws, or null when it gets no node.
typedef const DynamicGeometryNodeData* (*LineNodeGeometryFunction)(BaseRenderer& renderer);

// The preparations of a line-like renderer type over the consecutive
// visible renderers of that type; the job form defers a node whose
// materials are not ready.
void PrepareLineRenderNodes(RenderNodeQueuePrepareContext& context, uint32_t rendererType, LineNodeGeometryFunction geometry, bool mainThread);

// BaseRenderer::AppendRenderNode of such a renderer: the base node with the
// node data, draws and batch key (1, type).
int32_t AppendLineRenderNode(BaseRenderer& renderer, RenderNode* nodes, const RenderNodePrepareRecord& record, const DynamicGeometryNodeData& geometry);
