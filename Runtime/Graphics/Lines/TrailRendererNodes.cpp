// The trail renderer's frame: geometry jobs for the trails a camera sees,
// then their render nodes.
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/Graphics/Lines/LineGeometry.h"
#include "Runtime/Graphics/Lines/LineParameters.h"
#include "Runtime/Graphics/Lines/LineRenderNodes.h"
#include "Runtime/Graphics/Lines/TrailRenderer.h"

namespace
{
// One trail's geometry job; the references are released when it ends.
struct TrailRendererJob
{
    // Must stay first, as the fill function casts the job pointer to the record.
    ChunkFillJob job;
    LineParameters* parameters;
    TrailRenderer::TrailPoints* points;
    Matrix4x4f toGeneration;
    Matrix4x4f toWorld;
    Vector3f head;
    // Counts ring points without the head, so the strip has one point more.
    int32_t liveCount;
    int32_t newestIndex;
};

// Unrolls the ring into a temporary array, newest point first, and builds the strip from it. If
// that array cannot be allocated no vertices are written, but the references are still released.
void FillTrailRendererJob(ChunkFillJob* job)
{
    TrailRendererJob& record = *reinterpret_cast<TrailRendererJob*>(job);
    // Without chunk memory nothing is written.
    if (record.job.vertexPointer != nullptr)
    {
        const dynamic_array<TrailRenderer::TrailPoint>& ring = record.points->Get();
        const int32_t capacity = int32_t(ring.size());
        const int32_t count = record.liveCount + 1;
        ALLOC_TEMP(points, Vector3f, size_t(count));
        if (points != nullptr)
        {
            // The head, then the ring backwards from the newest point.
            points[0] = record.head;
            // Adding the capacity keeps the index from going negative when the walk passes the
            // start of the ring. With capacity 8, newest index 1 and 4 live points it reads 1, 0,
            // 7, 6 into points 1 to 4.
            for (int32_t k = 0; k < record.liveCount; ++k)
                points[k + 1] = ring[size_t((record.newestIndex - k + capacity) % capacity)].position;
            LineVertex* cursor = static_cast<LineVertex*>(record.job.vertexPointer);
            GenerateLineStrip(cursor, *record.parameters, record.toGeneration, record.toWorld, points, count, false);
        }
    }
    // Balances the two Retain calls made at scheduling, whether or not vertices were written.
    record.parameters->Release();
    record.points->Release();
}
}

void TrailRenderer::ScheduleGeometryJobs(SceneCullingParameters*, RendererNodeList* list)
{
    if (list == nullptr || list->count <= 0)
        return;
    LineJobBlock block;
    if (!AllocateLineJobBlock(list->count, sizeof(TrailRendererJob), block))
        return;
    DynamicGeometryNodeData** outputs = static_cast<DynamicGeometryNodeData**>(MallocWithLabel(sizeof(DynamicGeometryNodeData*) * size_t(list->count), alignof(void*), kMemTempAlloc));
    if (outputs == nullptr)
    {
        // The block would otherwise leak, as no job has been scheduled to free it.
        FreeLineJobBlock(block);
        return;
    }
    const Matrix4x4f& worldToCamera = list->worldToCamera != nullptr ? *list->worldToCamera : Matrix4x4f::identity;
    int32_t scheduled = 0;
    for (int32_t i = 0; i < list->count; ++i)
    {
        TrailRenderer& trail = *static_cast<TrailRenderer*>(list->renderers[i]);
        // Has to run before the live count is read: the vertex count, the skip test and the record
        // below all depend on it.
        trail.RemoveExpired(false);
        // The added point is the head and must match the count in the fill function, because the
        // chunk space is reserved from this number. Four live points give a strip of five.
        const uint32_t vertices = CalculateLineVertexCount(trail.m_LiveCount + 1, false, trail.m_Parameters->numCornerVertices, trail.m_Parameters->numCapVertices);
        // Without live points the head would stand alone, and one point makes no strip.
        if (trail.m_LiveCount == 0 || vertices > kMaxLineVertexCount)
        {
            // Drops the range from an earlier frame, so a trail over the vertex limit does not
            // keep pointing into an old chunk.
            trail.m_Geometry = DynamicGeometryNodeData{ DynamicVBOChunkHandle(), 0, 0 };
            continue;
        }
        TrailRendererJob& record = *new (block.records + sizeof(TrailRendererJob) * size_t(scheduled)) TrailRendererJob();
        const Matrix4x4f& localToWorld = trail.GetWorldMatrix();
        // Trail points are world positions.
        if (trail.m_Parameters->alignment == kLineAlignmentView)
        {
            // Camera space is the generation space here, and its inverse takes the strip back to
            // world space.
            record.toGeneration = worldToCamera;
            InvertMatrix4x4(worldToCamera, record.toWorld);
        }
        else
        {
            // Generation happens in the trail object's own space. The points still need the
            // inverse matrix, unlike a line's local points, because they are stored in world
            // space.
            record.toWorld = localToWorld;
            InvertMatrix4x4(localToWorld, record.toGeneration);
        }
        // Keeps the parameters and the ring alive until the job has run, even if the trail lets go
        // of them first.
        trail.m_Parameters->Retain();
        trail.m_Points->Retain();
        record.parameters = trail.m_Parameters;
        record.points = trail.m_Points;
        // The strip starts at the object's current position, so it stays attached to the object
        // between recorded points.
        record.head = localToWorld.GetPosition();
        // The count and the newest index are copied, so the job works with the values from
        // scheduling time rather than reading the renderer.
        record.liveCount = trail.m_LiveCount;
        record.newestIndex = trail.m_NewestIndex;
        record.job = ChunkFillJob{ nullptr, nullptr, vertices, 0, kDynamicGeometryVertexStride };
        // Advances only for trails that get a job, which keeps records and outputs in step and
        // without gaps.
        outputs[scheduled++] = &trail.m_Geometry;
    }
    // The scheduled count may be 0, in which case the call just frees the block.
    ScheduleLineJobBlock(block, scheduled, &FillTrailRendererJob, outputs);
    FreeWithLabel(outputs, kMemTempAlloc);
}

const DynamicGeometryNodeData* TrailRenderer::NodeGeometry(BaseRenderer& renderer)
{
    TrailRenderer& trail = static_cast<TrailRenderer&>(renderer);
    // Reads the live count that scheduling left after removing expired points, so a trail that has
    // run out gets no node.
    return trail.m_LiveCount > 0 ? &trail.m_Geometry : nullptr;
}

void TrailRenderer::PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context)
{
    PrepareLineRenderNodes(context, kRendererTypeTrail, &NodeGeometry, true);
}

void TrailRenderer::PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context)
{
    // False selects the job form, which defers nodes whose materials are not ready.
    PrepareLineRenderNodes(context, kRendererTypeTrail, &NodeGeometry, false);
}

int32_t TrailRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    const DynamicGeometryNodeData* geometry = NodeGeometry(*this);
    // -1 tells the caller that no node was appended for this trail.
    return geometry != nullptr ? AppendLineRenderNode(*this, nodes, record, *geometry) : -1;
}
