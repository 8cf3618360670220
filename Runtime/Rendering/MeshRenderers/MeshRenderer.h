#pragma once
// MeshRenderer (class ID 23, renderer type 1): draws the mesh its sibling
// filter names with the renderer's materials. It caches the mesh (and an
// optional mesh of additional vertex streams), listens on their user lists
// for changes, derives its local bounds from them and queues render nodes
// whose records hold references on the meshes' shared data.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

class Mesh;
struct RenderNodeMeshData;
struct RenderNodeQueuePrepareContext;
struct RendererUpdateJobData;
struct TransformAccess;

class MeshRenderer : public Renderer
{
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // "m_AdditionalVertexStreams" after the Renderer fields.
    DECLARE_OBJECT_SERIALIZE()

    // One node for the cached mesh; -1 without one.
    int32_t AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record) override;

    // The mesh reference (the filter's mesh; the text mesh's), then the
    // cached meshes and bounds brought up to date.
    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshID() const { return m_MeshID; }
    void SetAdditionalVertexStreams(int32_t meshInstanceID);
    void UpdateCachedMesh();
    // The mesh's bounds, or those of the statically batched submeshes.
    void UpdateLocalBounds();
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    Mesh* GetCachedAdditionalMesh() const { return m_CachedAdditionalMesh; }
    // The cached mesh's instance ID when statically batched, else 0.
    int32_t GetStaticBatchMeshInstanceID() const;
    // The meshes forgotten after one was destroyed.
    void ForgetCachedMeshes();

    static void InitializeClass();
    // Renderer type 1's preparations and transform update.
    static void RegisterNodeCallbacks();

    // The two render-node preparations of renderer type 1: the main-thread
    // form uploads changed meshes, the job form defers their nodes.
    static void PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context);
    static void PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context);

    // The update table's job over the renderers of changed transforms: world
    // matrix of the draw transform, previous-frame matrix, world bounds.
    static void UpdateTransforms(RendererUpdateJobData* data, uint32_t jobIndex, const TransformAccess* transforms, uint32_t count);

private:
    // The record, callbacks and mesh value of a node packed for this
    // renderer; false when the queue's pages refused the record.
    bool FillMeshNode(RenderNode& node, PageAllocationCursor& cursor);
    // Fills the node's mesh record (references on the meshes' data) and
    // sets its mesh value, callbacks and batch key.
    void FinishMeshNode(RenderNode& node, RenderNodeMeshData& record);
    // Whether a mesh of the node has changes to upload.
    bool NeedsUpload() const;
    // One node of the batched preparations; false when it must wait for the
    // main thread.
    bool PrepareNode(RenderNodeQueuePrepareContext& context, bool mainThread);
    // The consecutive mesh renderers from the context's position.
    static void PrepareRun(RenderNodeQueuePrepareContext& context, bool mainThread);

    Mesh* m_CachedMesh;
    Mesh* m_CachedAdditionalMesh;
    IntrusiveListOwnedNode<Tarvo::Component> m_MeshNode;
    IntrusiveListOwnedNode<Tarvo::Component> m_AdditionalMeshNode;
    int32_t m_MeshID;
    PPtr<Mesh> m_AdditionalVertexStreams;
};

void RegisterMeshRendererClass();
