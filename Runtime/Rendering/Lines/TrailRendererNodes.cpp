// The trail renderer's frame: geometry jobs for the trails a camera sees,
// then their render nodes.
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/LineRenderNodes.h"
#include "Runtime/Rendering/Lines/TrailRenderer.h"

namespace
{
// One trail's geometry job; the references are released when it ends.
struct TrailRendererJob
{
    // This must stay the first member: the scheduler hands FillTrailRendererJob a ChunkFillJob
    // pointer, which is cast back to the whole record.
    ChunkFillJob job;
    LineParameters* parameters;
    TrailRenderer::TrailPoints* points;
    Matrix4x4f toGeneration;
    Matrix4x4f toWorld;
    // The transform's position is copied when the job is made, so the fill reads no transform.
    Vector3f head;
    int32_t liveCount;
    int32_t newestIndex;
};

void FillTrailRendererJob(ChunkFillJob* job)
{
    TrailRendererJob& record = *reinterpret_cast<TrailRendererJob*>(job);
    // Without chunk memory nothing is written.
    if (record.job.vertexPointer != nullptr)
    {
        const dynamic_array<TrailRenderer::TrailPoint>& ring = record.points->Get();
        const int32_t capacity = int32_t(ring.size());
        // The head takes one place besides the live points, so 3 live points give a strip of 4.
        const int32_t count = record.liveCount + 1;
        ALLOC_TEMP(points, Vector3f, size_t(count));
        if (points != nullptr)
        {
            // The head, then the ring backwards from the newest point.
            points[0] = record.head;
            // Adding the capacity before the modulo keeps the index from going negative. With
            // capacity 4, newest slot 1 and k = 3, (1 - 3 + 4) % 4 gives slot 2.
            for (int32_t k = 0; k < record.liveCount; ++k)
                points[k + 1] = ring[size_t((record.newestIndex - k + capacity) % capacity)].position;
            LineVertex* cursor = static_cast<LineVertex*>(record.job.vertexPointer);
            GenerateLineStrip(cursor, *record.parameters, record.toGeneration, record.toWorld, points, count, false);
        }
    }
    // These releases stand outside the memory checks because MakeGeometryJob retained both objects
    // for each job, whether or not anything gets written.
    record.parameters->Release();
    record.points->Release();
}
}

// Expiry runs first, so the vertex count, the live count and the newest index in the record all
// describe the same set of points. A null result means no job for this trail, and then no
// reference has been retained.
DynamicGeometryNodeData* TrailRenderer::MakeGeometryJob(BaseRenderer& renderer, uint8_t* memory, const Matrix4x4f& worldToCamera)
{
    TrailRenderer& trail = static_cast<TrailRenderer&>(renderer);
    trail.RemoveExpired(false);
    const uint32_t vertices = CalculateLineVertexCount(trail.m_LiveCount + 1, false, trail.m_Parameters->numCornerVertices, trail.m_Parameters->numCapVertices);
    if (trail.m_LiveCount == 0 || vertices > kMaxLineVertexCount)
    {
        // NodeGeometry looks only at the live count, so a trail with too many vertices still hands
        // out m_Geometry. Clearing it keeps an earlier chunk from being used again.
        trail.m_Geometry = DynamicGeometryNodeData{ DynamicVBOChunkHandle(), 0, 0 };
        return nullptr;
    }
    TrailRendererJob& record = *new (memory) TrailRendererJob();
    const Matrix4x4f& localToWorld = trail.GetWorldMatrix();
    // Trail points are world positions.
    SetLineGenerationSpaces(trail.m_Parameters->alignment, worldToCamera, localToWorld, record.toGeneration, record.toWorld);
    trail.m_Parameters->Retain();
    trail.m_Points->Retain();
    record.parameters = trail.m_Parameters;
    record.points = trail.m_Points;
    record.head = localToWorld.GetPosition();
    record.liveCount = trail.m_LiveCount;
    record.newestIndex = trail.m_NewestIndex;
    record.job = ChunkFillJob{ nullptr, nullptr, vertices, 0, kDynamicGeometryVertexStride };
    return &trail.m_Geometry;
}

void TrailRenderer::ScheduleGeometryJobs(SceneCullingParameters*, RendererNodeList* list)
{
    // The size passed must be that of the full record, since MakeGeometryJob constructs a
    // TrailRendererJob in the memory it is given.
    ScheduleLineJobs(list, sizeof(TrailRendererJob), &MakeGeometryJob, &FillTrailRendererJob);
}

const DynamicGeometryNodeData* TrailRenderer::NodeGeometry(BaseRenderer& renderer)
{
    TrailRenderer& trail = static_cast<TrailRenderer&>(renderer);
    return trail.m_LiveCount > 0 ? &trail.m_Geometry : nullptr;
}

void TrailRenderer::PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context)
{
    PrepareLineRenderNodes(context, kRendererTypeTrail, &NodeGeometry, true);
}

void TrailRenderer::PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context)
{
    PrepareLineRenderNodes(context, kRendererTypeTrail, &NodeGeometry, false);
}

int32_t TrailRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    const DynamicGeometryNodeData* geometry = NodeGeometry(*this);
    return geometry != nullptr ? AppendLineRenderNode(*this, nodes, record, *geometry) : -1;
}
