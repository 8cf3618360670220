// The line renderer's frame: geometry jobs for the lines a camera sees,
// then their render nodes.
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/Graphics/Lines/LineGeometry.h"
#include "Runtime/Graphics/Lines/LineParameters.h"
#include "Runtime/Graphics/Lines/LineRenderNodes.h"
#include "Runtime/Graphics/Lines/LineRenderer.h"

namespace
{
// One line's geometry job; the references are released when it ends.
struct LineRendererJob
{
    // Must stay the first member: the fill function casts the job pointer back to the whole
    // record.
    ChunkFillJob job;
    LineParameters* parameters;
    LineRenderer::LinePoints* points;
    // Takes stored points into the space where the strip is built; toWorld brings the result back
    // to world space.
    Matrix4x4f toGeneration;
    Matrix4x4f toWorld;
    int32_t count;
    bool loop;
};

void FillLineRendererJob(ChunkFillJob* job)
{
    LineRendererJob& record = *reinterpret_cast<LineRendererJob*>(job);
    // Without chunk memory nothing is written.
    if (record.job.vertexPointer != nullptr)
    {
        LineVertex* cursor = static_cast<LineVertex*>(record.job.vertexPointer);
        GenerateLineStrip(cursor, *record.parameters, record.toGeneration, record.toWorld, record.points->Get().data(), record.count, record.loop);
    }
    // Runs even when nothing was written, since each scheduled record holds one reference to the
    // parameters and one to the points.
    record.parameters->Release();
    record.points->Release();
}
}

void LineRenderer::ScheduleGeometryJobs(SceneCullingParameters*, RendererNodeList* list)
{
    if (list == nullptr || list->count <= 0)
        return;
    LineJobBlock block;
    if (!AllocateLineJobBlock(list->count, sizeof(LineRendererJob), block))
        return;
    DynamicGeometryNodeData** outputs = static_cast<DynamicGeometryNodeData**>(MallocWithLabel(sizeof(DynamicGeometryNodeData*) * size_t(list->count), alignof(void*), kMemTempAlloc));
    if (outputs == nullptr)
    {
        // No job exists yet to free the block, so it is freed here.
        FreeLineJobBlock(block);
        return;
    }
    const Matrix4x4f& worldToCamera = list->worldToCamera != nullptr ? *list->worldToCamera : Matrix4x4f::identity;
    int32_t scheduled = 0;
    for (int32_t i = 0; i < list->count; ++i)
    {
        LineRenderer& line = *static_cast<LineRenderer*>(list->renderers[i]);
        const int32_t count = int32_t(line.m_Positions->Get().size());
        const uint32_t vertices = line.CalculateVertexCount();
        // One point makes no strip, and a line above the vertex limit is left out whole rather
        // than cut short.
        if (count < 2 || vertices > kMaxLineVertexCount)
        {
            // Clears the geometry of an earlier frame, because NodeGeometry still hands it out for
            // a line that was skipped for its vertex count.
            line.m_Geometry = DynamicGeometryNodeData{ DynamicVBOChunkHandle(), 0, 0 };
            continue;
        }
        // Records are packed by the scheduled count, not by i. If the second of three lines is
        // skipped, the third takes record 1 and outputs[1].
        LineRendererJob& record = *new (block.records + sizeof(LineRendererJob) * size_t(scheduled)) LineRendererJob();
        const Matrix4x4f& localToWorld = line.GetWorldMatrix();
        // View-aligned strips are built in camera space, others in the space of the line's own
        // transform.
        if (line.m_Parameters->alignment == kLineAlignmentView)
        {
            record.toGeneration = worldToCamera;
            InvertMatrix4x4(worldToCamera, record.toWorld);
        }
        else
        {
            record.toWorld = localToWorld;
            InvertMatrix4x4(localToWorld, record.toGeneration);
        }
        // Local points must reach world space before the generation transform applies. For a line
        // that is not view-aligned the two matrices cancel out, apart from rounding.
        if (!line.m_UseWorldSpace)
            MultiplyMatrices4x4(record.toGeneration, localToWorld, record.toGeneration);
        // The job can outlast this call, so it holds its own references.
        line.m_Parameters->Retain();
        line.m_Positions->Retain();
        record.parameters = line.m_Parameters;
        record.points = line.m_Positions;
        // A looped line counts its closing point: 4 positions give 5, one more than the array
        // holds, and the loop flag goes along to tell the generator.
        record.count = count + (line.m_Loop ? 1 : 0);
        record.loop = line.m_Loop;
        record.job = ChunkFillJob{ nullptr, nullptr, vertices, 0, kDynamicGeometryVertexStride };
        outputs[scheduled++] = &line.m_Geometry;
    }
    // Also called with nothing scheduled, which frees the block. The outputs array is freed right
    // after, so the call must be finished with it on return.
    ScheduleLineJobBlock(block, scheduled, &FillLineRendererJob, outputs);
    FreeWithLabel(outputs, kMemTempAlloc);
}

const DynamicGeometryNodeData* LineRenderer::NodeGeometry(BaseRenderer& renderer)
{
    LineRenderer& line = static_cast<LineRenderer&>(renderer);
    // Uses the same two-point minimum as scheduling; null here becomes -1 in AppendRenderNode.
    return line.m_Positions->Get().size() >= 2 ? &line.m_Geometry : nullptr;
}

void LineRenderer::PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context)
{
    PrepareLineRenderNodes(context, kRendererTypeLine, &NodeGeometry, true);
}

void LineRenderer::PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context)
{
    PrepareLineRenderNodes(context, kRendererTypeLine, &NodeGeometry, false);
}

int32_t LineRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    const DynamicGeometryNodeData* geometry = NodeGeometry(*this);
    return geometry != nullptr ? AppendLineRenderNode(*this, nodes, record, *geometry) : -1;
}
