// The sprite renderer's render nodes: the single-renderer path, the batched
// preparations of renderer type 3 (main thread and jobs), the update
// table's transform job and the class life that registers them.
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Sprites/SpriteDrawSource.h"
#include "Runtime/Rendering/Sprites/SpriteNodeDraws.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/Rendering/Sprites/SpriteRendererSeams.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Bit 2 of the hierarchy's transform type is not kept for sprites.
constexpr uint32_t kSpriteTransformTypeDropped = 4;

// What PackBasicData took, for a node given up before its materials.
void ReleaseSpriteNodeSheet(RenderNode& node)
{
    // Null means the node took no sheet. The pointer is cleared after the release because the next
    // node may reuse this slot and must not find a released sheet in it.
    if (node.data.customProperties != nullptr)
        node.data.customProperties->Release(node.data.customProperties->GetMemoryLabel());
    node.data.customProperties = nullptr;
}

// Exactly one sub-mesh, else warned; the reference stays only when sound.
SharedMeshData* AcquireDrawableSpriteMesh(SpriteRenderData& renderData)
{
    SharedMeshData* mesh = renderData.AcquireSharedMeshData();
    if (mesh->m_SubMeshes.size() == 1)
        return mesh;
    // No sub-mesh ends here as well as two or more. The reference had to be taken to count them,
    // so it is given back before null is returned; a non-null result is the caller's to release or
    // hand on.
    mesh->Release();
    WarningString("Incomplete mesh data in Sprite. Please reimport or recreate the Sprite.");
    return nullptr;
}

RendererUpdateJobData* CreateSpriteRendererUpdateData(RendererScene& scene, MemoryLabel label)
{
    // Sprites need nothing per renderer here, so the single-renderer variant shares this and
    // ignores its renderer.
    return NewWithLabel<RendererUpdateJobData>(label, RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero });
}

RendererUpdateJobData* CreateSingleSpriteRendererUpdateData(RendererScene& scene, BaseRenderer&, MemoryLabel label)
{
    return CreateSpriteRendererUpdateData(scene, label);
}

void FinishSpriteRendererUpdateData(RendererUpdateJobData* data, MemoryLabel label)
{
    // Needs the label the data was created with.
    DeleteWithLabel(data, label);
}
}

bool SpriteRenderer::FillSpriteNode(RenderNode& node, PageAllocationCursor& cursor, SpriteRenderData& renderData, uint32_t batchKey)
{
    // The record is allocated before any reference is taken, so a refusal leaves the node
    // untouched and nothing to undo here.
    SpriteNodeData* record = static_cast<SpriteNodeData*>(RenderNodeQueue::AllocateNodeData(cursor, sizeof(SpriteNodeData)));
    if (record == nullptr)
        return false;
    // The record outlives this call and so holds its own reference to the rendering data; null is
    // stored as it is. The mesh reference is left to the callers, which set it afterwards.
    SharedMeshRenderingData* renderingData = renderData.GetRenderingData();
    if (renderingData != nullptr)
        renderingData->Retain();
    *record = SpriteNodeData{ renderingData, nullptr, renderData.uvTransform, m_Color, m_FlipX != 0, m_FlipY != 0 };
    node.customData = record;
    node.drawCallback = &DrawSpriteNode;
    node.batchedDrawCallback = &DrawSpriteNodeBatch;
    node.cleanupCallback = &ReleaseSpriteNode;
    node.batchKey[0] = batchKey;
    return true;
}

int32_t SpriteRenderer::AppendRenderNode(RenderNode* nodes, const RenderNodePrepareRecord& record)
{
    // Checked before render data or nodes are touched, so a refused renderer leaves both as they
    // were.
    if (GetMaterialCount() >= 2)
    {
        WarningString(FormatString("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the SpriteRenderer's material list.",
            GetName())
                          .c_str(),
            GetInstanceID());
        return -1;
    }
    // This path may wait: a pending generation job is completed here, which the batched jobs must
    // not do.
    SpriteRenderData* renderData = GetRenderData();
    if (renderData == nullptr)
        return -1;
    const int32_t index = BaseRenderer::AppendRenderNode(nodes, record);
    if (index == -1)
        return -1;
    RenderNode& node = nodes[index];
    ClearProbeUsage(node);
    if (!FillSpriteNode(node, *record.cursor, *renderData, kBatchKeyBatchable))
        return index;
    SpriteNodeData& data = *static_cast<SpriteNodeData*>(node.customData);
    // The acquired reference is settled either way: released for an empty mesh, otherwise kept by
    // the record. Unlike the batched path, this one does not ask for exactly one sub-mesh.
    SharedMeshData* mesh = renderData->AcquireSharedMeshData();
    // An empty mesh draws nothing and is never merged.
    if (mesh->m_VertexData.GetVertexCount() == 0 || mesh->m_IndexBuffer.size() < 2)
        mesh->Release();
    else
        data.meshData = mesh;
    // An empty mesh still yields a valid index; its node merely carries no mesh data.
    return index;
}

// False asks for another try on the main thread. True means settled, which includes a renderer
// skipped because it has nothing to draw, since a second try would not help.
bool SpriteRenderer::PrepareNode(RenderNodeQueuePrepareContext& context, bool mainThread)
{
    // The main thread completes the generation here; a job goes on only
    // when it is complete.
    if (!PrepareForRendering(!mainThread))
        return false;
    SpriteRenderData* renderData = GetDrawnRenderData();
    if (renderData == nullptr)
        return true;
    SharedMeshData* mesh = AcquireDrawableSpriteMesh(*renderData);
    if (mesh == nullptr)
        return true;
    // The node is written in place but claimed only by the increment at the end; until then a node
    // given up is simply overwritten by the next one.
    RenderNode& node = context.nodes[context.nodeIndex];
    const RenderNodePrepareRecord record = { this, 0.0f, uint32_t(context.nodeIndex), &context.cursor };
    PackBasicData(*this, record, node, 0.0f);
    if ((context.prepareData->flags & kPrepareFillProbeData) != 0)
        PackProbeData(*this, m_TransformInfo, context.GetLightProbeContext(), node);
    // Jobs use the variant that does not load. Where it fails, the node is deferred and the main
    // thread packs it again from the start. The record is allocated only once the materials are
    // packed.
    const bool packed = mainThread ? PackSharedMaterialData(*this, context.cursor, node) : PackSharedMaterialDataNoLoad(*this, context.cursor, node);
    if (!packed || !FillSpriteNode(node, context.cursor, *renderData, kBatchKeyBatchable | kBatchKeyDynamicBatchable))
    {
        mesh->Release();
        ReleaseSpriteNodeSheet(node);
        // The main thread has no later pass: the node is dropped there.
        return mainThread;
    }
    // From here the mesh reference belongs to the record and must not be released in this method.
    static_cast<SpriteNodeData*>(node.customData)->meshData = mesh;
    ++context.nodeIndex;
    return true;
}

// Handles a run of neighbouring sprite entries and stops at the first entry that is empty or of
// another type, leaving position on it for the caller to go on from.
void SpriteRenderer::PrepareRun(RenderNodeQueuePrepareContext& context, bool mainThread)
{
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        if (entry.renderer == nullptr || entry.renderer->GetRendererType() != kRendererTypeSprite)
            break;
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(entry.renderer);
        // The order of the tests matters: removed entries and renderers without a sprite are
        // passed over, neither prepared nor deferred.
        if (!entry.IsRemoved() && renderer.m_CachedSprite != nullptr && !renderer.PrepareNode(context, mainThread))
            context.DeferCurrentNode();
        // Position moves for each entry handled, nodeIndex only for a node written: of five
        // entries, one without a sprite and one deferred, position gains 5 and nodeIndex 3.
        ++context.position;
    }
}

void SpriteRenderer::PrepareRenderNodesMainThread(RenderNodeQueuePrepareContext& context)
{
    PrepareRun(context, true);
}

void SpriteRenderer::PrepareRenderNodesJob(RenderNodeQueuePrepareContext& context)
{
    PrepareRun(context, false);
}

void SpriteRenderer::UpdateTransforms(RendererUpdateJobData* data, uint32_t, const TransformAccess* transforms, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], GetStaticTypeRecord());
        if (component == nullptr)
            continue;
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(component);
        Matrix4x4f matrix;
        TransformMath::CalculateLocalToWorldMatrix(hierarchy, transforms[i].index, matrix);
        RendererTransformInfo& info = renderer.m_TransformInfo;
        // The mask clears one bit and keeps the rest: a type of 6 becomes 2.
        info.transformType = int32_t(TransformHierarchy::ComputeGlobalTransformType(hierarchy, transforms[i].index) & ~kSpriteTransformTypeDropped);
        // Only the first update in a frame moves the old matrix to previousWorldMatrix. A renderer
        // at A that goes to B and then C within one frame ends with previous A and world C;
        // without the test, previous would be B.
        if (data->frame != renderer.GetLastMovedFrame())
        {
            // A last moved frame of -1 means no earlier matrix exists, so the current one stands
            // in and no motion shows.
            info.previousWorldMatrix = renderer.GetLastMovedFrame() == -1 ? matrix : info.worldMatrix;
            renderer.SetLastMovedFrame(data->frame);
        }
        info.worldMatrix = matrix;
        // Local bounds are taken as they stand, so they must be current before this job runs; only
        // their world form is derived, then copied to the slot of the renderer's scene handle.
        TransformAABB(info.localBounds, matrix, info.worldBounds);
        data->BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
    }
}

void SpriteRenderer::InitializeClass()
{
    RegisterRenderNodePrepareCallbacks(kRendererTypeSprite, &PrepareRenderNodesMainThread, &PrepareRenderNodesJob, nullptr, nullptr);
    // Without an update table this step is skipped and the rest of the set-up still runs.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->RegisterRendererType(kRendererTypeSprite, &UpdateTransforms, &CreateSpriteRendererUpdateData, &CreateSingleSpriteRendererUpdateData,
            &FinishSpriteRendererUpdateData);
    // A new device holds none of the old one's buffers.
    GetGlobalCallbacks().afterGfxDeviceCreated.Register(&ResetAllSpriteRendererRenderData);
    InstallSpriteDrawSource();
    InstallSpriteRendererSeams();
    RegisterSpriteRendererAnimationBinding();
}

void SpriteRenderer::CleanupClass()
{
    // Once this is gone, a newly created device no longer calls into the sprite renderers.
    GetGlobalCallbacks().afterGfxDeviceCreated.Unregister(&ResetAllSpriteRendererRenderData);
    RemoveSpriteDrawSource();
    RemoveSpriteRendererSeams();
    CleanupSpriteRendererAnimationBinding();
}
