/*
 * Schedules the jobs that fill line vertices and turns line renderers into render nodes.
 * Scheduling packs one record per accepted renderer into a single block, gives each a byte range
 * in one shared vertex chunk and writes that range and the chunk handle to the renderer's geometry
 * output. Node preparation copies such geometry data into memory from the queue's cursor and
 * points the node's draw callbacks at it, so a node holds its own copy.
 */
#include "Runtime/Rendering/Lines/LineRenderNodes.h"
#include <cstring>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// The combine step runs once every fill job is done: the records go.
void FreeLineJobsAfterFill(ChunkFillJob** jobs, int32_t)
{
    // The pointer array sits at the start of the block, so this one call frees the records as
    // well.
    FreeWithLabel(jobs, kMemTempJobAlloc);
}

DynamicGeometryNodeData* AllocateLineNodeData(PageAllocationCursor& cursor)
{
    return static_cast<DynamicGeometryNodeData*>(RenderNodeQueue::AllocateNodeData(cursor, sizeof(DynamicGeometryNodeData)));
}

void SetLineNodeDraws(RenderNode& node, DynamicGeometryNodeData* data, const DynamicGeometryNodeData& geometry, uint32_t rendererType)
{
    *data = geometry;
    node.customData = data;
    node.drawCallback = &DrawDynamicGeometryNode;
    node.batchedDrawCallback = &DrawDynamicGeometryNodeBatch;
    node.batchKey[0] = kBatchKeyBatchable;
    node.batchKey[1] = rendererType;
}

// What PackBasicData took, for a node given up before its materials.
void ReleaseLineNodeSheet(RenderNode& node)
{
    if (node.data.customProperties != nullptr)
        node.data.customProperties->Release(node.data.customProperties->GetMemoryLabel());
    // Cleared so that the abandoned node no longer points at a sheet whose reference it has given
    // up.
    node.data.customProperties = nullptr;
}

// The jobs of one scheduling call: the pointer array the device takes, then
// the records.
struct LineJobBlock
{
    ChunkFillJob** jobs;
    uint8_t* records;
    size_t recordSize;
};

// Returns false with null pointers when count is not positive or memory is refused. The records
// start at the pointer bytes rounded up to 16: three 8-byte pointers take 24 bytes, so the records
// begin at 32. The later records stay 16-byte aligned only if recordSize is a multiple of 16.
bool AllocateLineJobBlock(int32_t count, size_t recordSize, LineJobBlock& block)
{
    block = LineJobBlock{ nullptr, nullptr, recordSize };
    if (count <= 0)
        return false;
    // Pointers first, so the block's start is what the combine step gets.
    const size_t pointerBytes = (sizeof(ChunkFillJob*) * size_t(count) + 15) & ~size_t(15);
    void* memory = MallocWithLabel(pointerBytes + recordSize * size_t(count), 16, kMemTempJobAlloc);
    if (memory == nullptr)
        return false;
    block.jobs = static_cast<ChunkFillJob**>(memory);
    block.records = static_cast<uint8_t*>(memory) + pointerBytes;
    return true;
}

void FreeLineJobBlock(LineJobBlock& block)
{
    FreeWithLabel(block.jobs, kMemTempJobAlloc);
    block.jobs = nullptr;
    block.records = nullptr;
}

// Takes over the block: it is freed here when there are no jobs or no device, otherwise by the
// combine step. The ChunkFillJob must lie at the very start of each record, because the record's
// address is cast to it.
void ScheduleLineJobBlock(LineJobBlock& block, int32_t count, ChunkFillFunction fill, DynamicGeometryNodeData* const* outputs)
{
    if (count <= 0)
    {
        FreeLineJobBlock(block);
        return;
    }
    // Ranges follow one another without gaps: with vertex counts 4 and 6 the second job starts at
    // 4 strides. The counts are read before scheduling, since afterwards the jobs may finish and
    // the block be freed.
    uint32_t byteOffset = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ChunkFillJob* job = reinterpret_cast<ChunkFillJob*>(block.records + block.recordSize * size_t(i));
        block.jobs[i] = job;
        outputs[i]->vertexOffset = byteOffset;
        outputs[i]->vertexCount = job->vertexCount;
        byteOffset += job->vertexCount * kDynamicGeometryVertexStride;
    }
    DynamicVBOChunkHandle chunk;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->ScheduleChunkFillJobs(fill, &FreeLineJobsAfterFill, nullptr, block.jobs, count, kPrimitiveTriangleStrip, &chunk, nullptr);
    else
    {
        // No device, no chunk: the jobs only release their references.
        for (int32_t i = 0; i < count; ++i)
            fill(block.jobs[i]);
        FreeLineJobBlock(block);
    }
    // Touches only the outputs, never the block, which may be gone by now.
    for (int32_t i = 0; i < count; ++i)
        outputs[i]->chunk = chunk;
}

}

// Offers each listed renderer to make, which writes a job record into raw storage and returns the
// output to fill in, or null to skip the renderer. If either allocation fails, nothing is
// scheduled and no output is changed.
void ScheduleLineJobs(RendererNodeList* list, size_t recordSize, LineJobMaker make, ChunkFillFunction fill)
{
    if (list == nullptr || list->count <= 0)
        return;
    LineJobBlock block;
    if (!AllocateLineJobBlock(list->count, recordSize, block))
        return;
    DynamicGeometryNodeData** outputs = static_cast<DynamicGeometryNodeData**>(MallocWithLabel(sizeof(DynamicGeometryNodeData*) * size_t(list->count), alignof(void*), kMemTempAlloc));
    if (outputs == nullptr)
    {
        FreeLineJobBlock(block);
        return;
    }
    const Matrix4x4f& worldToCamera = list->worldToCamera != nullptr ? *list->worldToCamera : Matrix4x4f::identity;
    int32_t scheduled = 0;
    // A skipped renderer's slot is reused by the next one, so the records stay contiguous: if the
    // second of three is skipped, the third goes to slot 1 and two jobs are scheduled. Hence make
    // must leave nothing that needs releasing in a record it turns down.
    for (int32_t i = 0; i < list->count; ++i)
        if (DynamicGeometryNodeData* output = make(*list->renderers[i], block.records + recordSize * size_t(scheduled), worldToCamera))
            outputs[scheduled++] = output;
    ScheduleLineJobBlock(block, scheduled, fill, outputs);
    // Only this function used the output pointers; the jobs were given the block alone.
    FreeWithLabel(outputs, kMemTempAlloc);
}

// View-aligned lines are generated in camera space, lines of any other alignment in the renderer's
// local space. toWorld is the way back, so the two results are inverses of each other.
void SetLineGenerationSpaces(int32_t alignment, const Matrix4x4f& worldToCamera, const Matrix4x4f& localToWorld, Matrix4x4f& toGeneration, Matrix4x4f& toWorld)
{
    if (alignment == kLineAlignmentView)
    {
        toGeneration = worldToCamera;
        InvertMatrix4x4(worldToCamera, toWorld);
    }
    else
    {
        toWorld = localToWorld;
        InvertMatrix4x4(localToWorld, toGeneration);
    }
}

int32_t AppendLineRenderNode(BaseRenderer& renderer, RenderNode* nodes, const RenderNodePrepareRecord& record, const DynamicGeometryNodeData& geometry)
{
    // The qualified name calls the base version directly, even where the renderer's class
    // overrides it.
    const int32_t index = renderer.BaseRenderer::AppendRenderNode(nodes, record);
    // Without node data the node keeps its materials and draws nothing.
    if (index == -1)
        return -1;
    if (DynamicGeometryNodeData* data = AllocateLineNodeData(*record.cursor))
        SetLineNodeDraws(nodes[index], data, geometry, renderer.GetRendererType());
    return index;
}

// Consumes the run of entries of one renderer type and stops at the first other entry, leaving
// position on it for the caller. Removed entries and renderers without geometry are stepped over
// and use no node.
void PrepareLineRenderNodes(RenderNodeQueuePrepareContext& context, uint32_t rendererType, LineNodeGeometryFunction geometry, bool mainThread)
{
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        if (entry.renderer == nullptr || entry.renderer->GetRendererType() != rendererType)
            break;
        BaseRenderer& renderer = *entry.renderer;
        const DynamicGeometryNodeData* data = entry.IsRemoved() ? nullptr : geometry(renderer);
        if (data != nullptr)
        {
            RenderNode& node = context.nodes[context.nodeIndex];
            const RenderNodePrepareRecord record = { &renderer, 0.0f, uint32_t(context.nodeIndex), &context.cursor };
            BaseRenderer::PackBasicData(renderer, record, node, 0.0f);
            if ((context.prepareData->flags & kPrepareFillProbeData) != 0)
                BaseRenderer::PackProbeData(renderer, renderer.GetTransformInfoRaw(), context.GetLightProbeContext(), node);
            // Allocated before the materials are packed, so a refused allocation skips that step
            // and only the property sheet has to be released.
            DynamicGeometryNodeData* nodeData = AllocateLineNodeData(context.cursor);
            const bool packed = nodeData != nullptr
                && (mainThread ? BaseRenderer::PackSharedMaterialData(renderer, context.cursor, node)
                               : BaseRenderer::PackSharedMaterialDataNoLoad(renderer, context.cursor, node));
            if (packed)
            {
                SetLineNodeDraws(node, nodeData, *data, rendererType);
                // Advances only for a finished node; after a failure the next renderer overwrites
                // the same slot.
                ++context.nodeIndex;
            }
            else
            {
                ReleaseLineNodeSheet(node);
                // The main thread has no later pass: the node is dropped there.
                if (!mainThread)
                    context.DeferCurrentNode();
            }
        }
        // Moves on after a failure too, and only after any deferral, which concerns the entry
        // still current.
        ++context.position;
    }
}
