#pragma once
// TrailRenderer (class ID 96, renderer type 5): a ribbon left behind a
// moving transform. Each move appends the world position to a ring of
// timed points unless it lies within m_MinVertexDistance of the newest;
// points older than m_Time seconds are dropped; the ribbon runs from the
// transform's current position through the points from newest to oldest
// and is built and drawn as a world-space line. With m_Autodestruct the
// GameObject goes once every point it had has expired. Points exist only
// at run time.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/DynamicGeometryDraws.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

class LineParameters;
class RendererScene;
struct RendererNodeList;
struct RenderNodeQueuePrepareContext;
struct RendererUpdateJobData;
struct SceneCullingParameters;
struct TransformAccess;

class TrailRenderer : public Renderer
{
public:
    struct TrailPoint
    {
        Vector3f position;
        float time;
    };

    // The ring's storage (its size is the capacity), shared with geometry
    // jobs.
    class TrailPoints : public ThreadSharedObject
    {
    public:
        explicit TrailPoints(MemoryLabel label) : m_Label(label), m_Points(label) {}
        TrailPoints* Clone() const;
        void Release() { ThreadSharedObject::Release(m_Label); }
        dynamic_array<TrailPoint>& Get() { return m_Points; }
        const dynamic_array<TrailPoint>& Get() const { return m_Points; }

    private:
        MemoryLabel m_Label;
        dynamic_array<TrailPoint> m_Points;
    };

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~TrailRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Created by code: the current position becomes the first point.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // Time 5, minimum distance 0.1, default shape, an empty ring.
    void Reset() override;
    // "TrailRenderer" version 2: "m_Time", "m_Parameters",
    // "m_MinVertexDistance", "m_Autodestruct".
    DECLARE_OBJECT_SERIALIZE()

    // -1 (no node) without live points.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;

    // Appends (position, now) unless it lies within the minimum distance of
    // the newest point; a full ring grows by one slot.
    void AddPoint(const Vector3f& position);
    // Drops the points older than m_Time. Emptied outside a transform change
    // with m_Autodestruct after having had points, the GameObject is
    // destroyed at once.
    void RemoveExpired(bool fromTransformChange);

    int32_t GetLiveCount() const { return m_LiveCount; }
    int32_t GetCapacity() const { return int32_t(m_Points->Get().size()); }
    // Live point k, 0 the oldest.
    const TrailPoint& GetLivePoint(int32_t k) const { return m_Points->Get()[size_t((m_OldestIndex + k) % GetCapacity())]; }
    bool HasHadPoints() const { return m_HasHadPoints; }
    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    const LineParameters& GetParameters() const { return *m_Parameters; }
    LineParameters& GetWritableParameters();
    const DynamicGeometryNodeData& GetGeometry() const { return m_Geometry; }

    static void InitializeClass();
    static void CleanupClass();

    // The type-5 visible-renderer callback: expired points dropped, one
    // geometry job per trail with live points, all in one chunk.
    static void ScheduleGeometryJobs(SceneCullingParameters* parameters, RendererNodeList* list);
    // This renderer's geometry job for the shared scheduler.
    static DynamicGeometryNodeData* MakeGeometryJob(BaseRenderer& renderer, uint8_t* memory, const Matrix4x4f& worldToCamera);
    static void PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context);
    static void PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context);
    // The update table's bounds job.
    static void UpdateBounds(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);
    // The trail system's handler: new points at the moved transforms'
    // world positions, expired ones dropped, the point boxes kept.
    static void OnTransformsMoved(void* userData, uint32_t jobIndex, const TransformAccess* nodes, uint32_t count);
    // The trail transform-change system; -1 outside the class's life.
    static int32_t GetTransformSystem();

protected:
    void OnAddedToScene() override;
    void OnRemovedFromScene() override;

private:
    void SetTransformInterest(bool interested);
    void UpdatePointBox();
    static const DynamicGeometryNodeData* NodeGeometry(BaseRenderer& renderer);
    static RendererUpdateJobData* CreateBatchBoundsData(RendererScene& scene, MemoryLabel label);
    static RendererUpdateJobData* CreateSingleBoundsData(RendererScene& scene, BaseRenderer& renderer, MemoryLabel label);

    float m_Time;
    LineParameters* m_Parameters;
    float m_MinVertexDistance;
    bool m_Autodestruct;
    TrailPoints* m_Points;
    int32_t m_NewestIndex;
    int32_t m_OldestIndex;
    int32_t m_LiveCount;
    // Empty (inverted infinite) without live points.
    MinMaxAABB m_PointBounds;
    bool m_BoundsDirty;
    bool m_HasHadPoints;
    DynamicGeometryNodeData m_Geometry;
};

void RegisterTrailRendererClass();
