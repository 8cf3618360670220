#pragma once
// LineRenderer (class ID 120, renderer type 6): a ribbon through a list of
// positions, in world space or in its transform's space, optionally closed
// into a loop. The positions and the shape settings are copy-on-write
// records shared with the frame's geometry jobs; a bounds job keeps the
// cached bounds, and for every camera that sees the line a geometry job
// writes the strip into the dynamic vertex chunk its render node draws.
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/DynamicGeometryDraws.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

class LineParameters;
struct RendererNodeList;
struct RenderNodeQueuePrepareContext;
struct RendererUpdateJobData;
struct SceneCullingParameters;
struct TransformAccess;

class LineRenderer : public Renderer
{
public:
    // The positions, shared with geometry jobs.
    class LinePoints : public ThreadSharedObject
    {
    public:
        explicit LinePoints(MemoryLabel label) : m_Label(label), m_Points(label) {}
        // A copy under the same label with one reference; null when memory
        // is refused.
        LinePoints* Clone() const;
        void Release() { ThreadSharedObject::Release(m_Label); }
        dynamic_array<Vector3f>& Get() { return m_Points; }
        const dynamic_array<Vector3f>& Get() const { return m_Points; }

    private:
        MemoryLabel m_Label;
        dynamic_array<Vector3f> m_Points;
    };

    LineRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~LineRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // widthMultiplier at least 0, corner and cap counts within [0, 90].
    void CheckConsistency() override;
    // World space, open, the points (0, 0, 0) and (0, 0, 1), default shape.
    void Reset() override;
    // "m_Positions", "m_Parameters", "m_UseWorldSpace", "m_Loop".
    DECLARE_OBJECT_SERIALIZE()

    // -1 (no node) for fewer than two positions.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;

    // Logs "LineRenderer.SetPosition index out of bounds!" for an index
    // outside the positions and changes nothing; the bounds follow either way.
    void SetPosition(int32_t index, const Vector3f& position);
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions->Get(); }
    // Copy-on-write access for writers; the caller marks the bounds changed.
    dynamic_array<Vector3f>& GetWritablePositions();
    const LineParameters& GetParameters() const { return *m_Parameters; }
    LineParameters& GetWritableParameters();
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    // The chunk range this frame's geometry job fills.
    const DynamicGeometryNodeData& GetGeometry() const { return m_Geometry; }

    static void InitializeClass();
    static void CleanupClass();

    // The type-6 visible-renderer callback: one geometry job per line of
    // two or more positions, all in one chunk.
    static void ScheduleGeometryJobs(SceneCullingParameters* parameters, RendererNodeList* list);
    // This renderer's geometry job for the shared scheduler.
    static DynamicGeometryNodeData* MakeGeometryJob(BaseRenderer& renderer, uint8_t* memory, const Matrix4x4f& worldToCamera);
    // The two render-node preparations of type 6.
    static void PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context);
    static void PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context);
    // The update table's bounds job.
    static void UpdateBounds(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);

private:
    uint32_t CalculateVertexCount() const;
    void UpdateBoundsWithMatrix(RendererUpdateJobData& data, const Matrix4x4f& localToWorld, int32_t transformType);
    static const DynamicGeometryNodeData* NodeGeometry(BaseRenderer& renderer);

    LineParameters* m_Parameters;
    LinePoints* m_Positions;
    bool m_UseWorldSpace;
    bool m_Loop;
    DynamicGeometryNodeData m_Geometry;
};

void RegisterLineRendererClass();
