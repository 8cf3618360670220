// The mesh renderer's render nodes: the single-renderer path, the batched
// preparations of renderer type 1 (main thread and jobs), and the update
// table's transform job.
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Rendering/MeshRenderers/MeshRendererBatching.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Either bit means the mesh has changes that must be uploaded before a node is filled from it.
constexpr uint8_t kMeshUploadBits = Mesh::kVerticesChanged | Mesh::kIndicesChanged;

// What PackBasicData took, for a node given up before its materials.
void ReleaseMeshNodeSheet(RenderNode& node)
{
    if (node.data.customProperties != nullptr)
        node.data.customProperties->Release(node.data.customProperties->GetMemoryLabel());
    // Cleared so that a later release of the same node finds nothing to give back.
    node.data.customProperties = nullptr;
}

// The data carries the scene's bounds array, which UpdateTransforms writes into by scene handle.
// The caller's label must come back in FinishMeshRendererUpdateData, which frees with it.
RendererUpdateJobData* CreateMeshRendererUpdateData(RendererScene& scene, MemoryLabel label)
{
    return NewWithLabel<RendererUpdateJobData>(label, RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero });
}

// The renderer isn't needed: UpdateTransforms finds each bounds slot through the renderer's own
// scene handle, so one renderer uses the same data as a whole scene.
RendererUpdateJobData* CreateSingleMeshRendererUpdateData(RendererScene& scene, BaseRenderer&, MemoryLabel label)
{
    return CreateMeshRendererUpdateData(scene, label);
}

void FinishMeshRendererUpdateData(RendererUpdateJobData* data, MemoryLabel label)
{
    DeleteWithLabel(data, label);
}
}

// Shared last step of both node paths. It dereferences m_CachedMesh unchecked, so callers rule out
// a null mesh first; the additional mesh may be null. The draw and cleanup callbacks are set here
// together with the record they work on.
void MeshRenderer::FinishMeshNode(RenderNode& node, RenderNodeMeshData& record)
{
    RenderNodeMeshData::Fill(record, *m_CachedMesh, m_CachedAdditionalMesh, GetInstanceID());
    node.meshBatchValue = int32_t(m_CachedMesh->GetUniqueID());
    node.customData = &record;
    node.drawCallback = &DrawMeshNode;
    node.batchedDrawCallback = &DrawMeshNodesBatched;
    node.batchKey[0] = kBatchKeyBatchable | kBatchKeyDynamicBatchable;
    node.cleanupCallback = &ReleaseMeshNode;
}

// Requires a cached mesh; a missing additional mesh counts as needing nothing.
bool MeshRenderer::NeedsUpload() const
{
    return (m_CachedMesh->GetStateFlags() & kMeshUploadBits) != 0
        || (m_CachedAdditionalMesh != nullptr && (m_CachedAdditionalMesh->GetStateFlags() & kMeshUploadBits) != 0);
}

// Returns false when no page memory is left, and the node is then untouched.
bool MeshRenderer::FillMeshNode(RenderNode& node, PageAllocationCursor& cursor)
{
    RenderNodeMeshData* record = static_cast<RenderNodeMeshData*>(RenderNodeQueue::AllocateNodeData(cursor, sizeof(RenderNodeMeshData)));
    if (record == nullptr)
        return false;
    FinishMeshNode(node, *record);
    return true;
}

int32_t MeshRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    if (m_CachedMesh == nullptr)
        return -1;
    // Uploaded before the append, so the record is filled from the mesh's current buffers.
    if ((m_CachedMesh->GetStateFlags() & kMeshUploadBits) != 0)
        m_CachedMesh->UploadMeshData();
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    // Without a record (no page) the node keeps its materials and draws
    // nothing; the queue releases what it holds.
    if (index != -1)
        FillMeshNode(nodes[index], *record.cursor);
    return index;
}

// Returns true when the entry is dealt with, whether a node was added or dropped, and false when
// it must be deferred to the main thread. With mainThread set it never returns false, so nothing
// is deferred twice.
bool MeshRenderer::PrepareNode(RenderNodeQueuePrepareContext& context, bool mainThread)
{
    if (NeedsUpload())
    {
        // Uploading is left to the main thread. Leaving here, before anything is packed, means
        // there is nothing to release.
        if (!mainThread)
            return false;
        if ((m_CachedMesh->GetStateFlags() & kMeshUploadBits) != 0)
            m_CachedMesh->UploadMeshData();
        if (m_CachedAdditionalMesh != nullptr && (m_CachedAdditionalMesh->GetStateFlags() & kMeshUploadBits) != 0)
            m_CachedAdditionalMesh->UploadMeshData();
    }
    // The node is built in place in the next free slot, which counts only once nodeIndex is raised
    // at the end. After a failure the next renderer reuses the slot.
    RenderNode& node = context.nodes[context.nodeIndex];
    const RenderNodePrepareRecord record = { this, 0.0f, uint32_t(context.nodeIndex), &context.cursor };
    // No LOD group component exists: every node is fully faded in.
    PackBasicData(*this, record, node, 0.0f);
    if ((context.prepareData->flags & kPrepareFillProbeData) != 0)
        PackProbeData(*this, m_TransformInfo, context.GetLightProbeContext(), node);
    RenderNodeMeshData* meshData = static_cast<RenderNodeMeshData*>(context.AllocateNodeData(sizeof(RenderNodeMeshData)));
    // Without a record the materials are not packed at all. A job uses the variant that doesn't
    // load, and its failure sends the entry to the main thread.
    const bool packed = meshData != nullptr
        && (mainThread ? PackSharedMaterialData(*this, context.cursor, node) : PackSharedMaterialDataNoLoad(*this, context.cursor, node));
    if (!packed)
    {
        // The property sheet taken by PackBasicData must be given back, since a deferred entry is
        // packed again from the start.
        ReleaseMeshNodeSheet(node);
        // The main thread has no later pass: the node is dropped there.
        return mainThread;
    }
    FinishMeshNode(node, *meshData);
    ++context.nodeIndex;
    return true;
}

// Handles consecutive mesh renderers and stops at the first empty entry or other renderer type,
// leaving position on it for whoever handles that type.
void MeshRenderer::PrepareRun(RenderNodeQueuePrepareContext& context, bool mainThread)
{
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        if (entry.renderer == nullptr || entry.renderer->GetRendererType() != kRendererTypeMesh)
            break;
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(entry.renderer);
        // Removed entries and renderers without a mesh are skipped without being deferred. The
        // deferral names the current entry, so it has to come before position moves on.
        if (!entry.IsRemoved() && renderer.m_CachedMesh != nullptr && !renderer.PrepareNode(context, mainThread))
            context.DeferCurrentNode();
        ++context.position;
    }
}

void MeshRenderer::PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context)
{
    PrepareRun(context, true);
}

void MeshRenderer::PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context)
{
    PrepareRun(context, false);
}

// Refreshes matrices and bounds for the transforms given; those without a mesh renderer to update
// are skipped.
void MeshRenderer::UpdateTransforms(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], GetStaticTypeRecord());
        if (component == nullptr)
            continue;
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(component);
        // A statically batched renderer draws with its batch root.
        Transform* drawTransform = renderer.GetDrawTransform();
        TransformAccess access = transforms[i];
        // The draw transform replaces the renderer's own only if it is a different one and already
        // has a hierarchy; otherwise the own transform is used.
        if (drawTransform != nullptr && drawTransform != hierarchy.m_Transforms[transforms[i].index] && drawTransform->GetHierarchyInternal() != nullptr)
            access = drawTransform->GetTransformAccess();
        Matrix4x4f matrix;
        TransformMath::CalculateLocalToWorldMatrix(*access.hierarchy, access.index, matrix);
        RendererTransformInfo& info = renderer.m_TransformInfo;
        // The previous matrix is taken once per frame. If a renderer moves from A to B and then to
        // C within one frame, the second update skips this block, so previous stays A while world
        // becomes C.
        if (data->frame != renderer.GetLastMovedFrame())
        {
            // A last moved frame of -1 means no earlier move, so previous equals current and no
            // motion appears. This must run before worldMatrix is overwritten below.
            info.previousWorldMatrix = renderer.GetLastMovedFrame() == -1 ? matrix : info.worldMatrix;
            renderer.SetLastMovedFrame(data->frame);
        }
        info.worldMatrix = matrix;
        info.transformType = int32_t(TransformHierarchy::ComputeGlobalTransformType(*access.hierarchy, access.index));
        TransformAABB(info.localBounds, matrix, info.worldBounds);
        // The scene keeps its own copy of the world bounds, so it is written along with the
        // renderer's.
        data->BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
    }
}

void MeshRenderer::RegisterNodeCallbacks()
{
    GetGfxDeviceHooks().transformBatchVertices = &TransformBatchItemVertices;
    RegisterRenderNodePrepareCallbacks(kRendererTypeMesh, &PrepareRenderNodesMainThread, &PrepareRenderNodesJob, nullptr, nullptr);
    // Without an update table only the transform callbacks go unregistered; node preparation and
    // the vertex hook are already in place.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeMesh, &UpdateTransforms, &CreateMeshRendererUpdateData, &CreateSingleMeshRendererUpdateData, &FinishMeshRendererUpdateData);
}
