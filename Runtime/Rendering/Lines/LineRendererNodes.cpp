// The line renderer's frame: geometry jobs for the lines a camera sees,
// then their render nodes.
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineRenderNodes.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"

namespace
{
// One line's geometry job; the references are released when it ends.
struct LineRendererJob
{
    // This must stay the first member: the shared scheduler and FillLineRendererJob both treat the
    // record's address as that of its ChunkFillJob.
    ChunkFillJob job;
    LineParameters* parameters;
    LineRenderer::LinePoints* points;
    Matrix4x4f toGeneration;
    Matrix4x4f toWorld;
    // Points to generate, with a loop's closing point counted in.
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
    // Both releases stand outside the test, because MakeGeometryJob took the references whether or
    // not chunk memory came.
    record.parameters->Release();
    record.points->Release();
}
}

DynamicGeometryNodeData* LineRenderer::MakeGeometryJob(BaseRenderer& renderer, uint8_t* memory, const Matrix4x4f& worldToCamera)
{
    LineRenderer& line = static_cast<LineRenderer&>(renderer);
    const int32_t count = int32_t(line.m_Positions->Get().size());
    const uint32_t vertices = line.CalculateVertexCount();
    // The refusal comes before the record is made and before any reference is taken, so there is
    // nothing to undo. Emptying the geometry stops a node from drawing an earlier frame's range.
    if (count < 2 || vertices > kMaxLineVertexCount)
    {
        line.m_Geometry = DynamicGeometryNodeData{ DynamicVBOChunkHandle(), 0, 0 };
        return nullptr;
    }
    LineRendererJob& record = *new (memory) LineRendererJob();
    const Matrix4x4f& localToWorld = line.GetWorldMatrix();
    SetLineGenerationSpaces(line.m_Parameters->alignment, worldToCamera, localToWorld, record.toGeneration, record.toWorld);
    // Positions in local space first need the transform: local to world, then world to generation
    // space. toWorld stays as it is, since it starts from generation space either way.
    if (!line.m_UseWorldSpace)
        MultiplyMatrices4x4(record.toGeneration, localToWorld, record.toGeneration);
    // The references are taken before the job can run. A writer that changes the line meanwhile
    // gets its own copy, and the job goes on reading the old values.
    line.m_Parameters->Retain();
    line.m_Positions->Retain();
    record.parameters = line.m_Parameters;
    record.points = line.m_Positions;
    // A loop returns to its first point, so three positions give a count of 4.
    record.count = count + (line.m_Loop ? 1 : 0);
    record.loop = line.m_Loop;
    // The vertex pointer stays null until chunk memory is assigned; the fill function tests for
    // that.
    record.job = ChunkFillJob{ nullptr, nullptr, vertices, 0, kDynamicGeometryVertexStride };
    // The scheduler writes the chunk, offset and count through this pointer, straight into the
    // renderer.
    return &line.m_Geometry;
}

void LineRenderer::ScheduleGeometryJobs(SceneCullingParameters*, RendererNodeList* list)
{
    ScheduleLineJobs(list, sizeof(LineRendererJob), &MakeGeometryJob, &FillLineRendererJob);
}

const DynamicGeometryNodeData* LineRenderer::NodeGeometry(BaseRenderer& renderer)
{
    LineRenderer& line = static_cast<LineRenderer&>(renderer);
    // The same minimum of two positions as in MakeGeometryJob, so a line too short for a job gets
    // no node either.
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
