/*
 * Builds the context of one camera render and turns the scene's render nodes into the opaque and
 * transparent record lists. CreateRenderLoopContext ties a context to its loop and scene, and
 * CleanupRenderLoop gives up the loop's reference. SetupCameraSortData has to run before
 * BuildRenderObjectLists, which measures nodes through EvaluateObjectDepth with the view, position
 * and sort mode stored there.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"

#include <cmath>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/RenderQueue.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Rendering/ShaderRendering/GrabTextures.h"
#include "Runtime/Shaders/Serialized/Shader.h"

RenderLoopContext::RenderLoopContext()
    : camera(nullptr)
    , shadowMapCache(nullptr)
    , cullResults(nullptr)
    , viewport{ 0, 0, 0, 0 }
    , cameraPosition(0.0f, 0.0f, 0.0f)
    , sortAxis(0.0f, 0.0f, 0.0f)
    , sortMode(kTransparencySortDefault)
    , skipRenderQueueCallbacks(false)
    , hasReplacementShader(false)
    , cameraStackTargetType(kCameraTargetBackBuffer)
    , scene(nullptr)
    , nodeQueue(nullptr)
    , commandBufferNodeQueue(nullptr)
    , opaqueObjects(kMemTempJobAlloc)
    , transparentObjects(kMemTempJobAlloc)
    , renderLoop(nullptr)
{
    worldToCamera.SetIdentity();
    projection.SetIdentity();
    nonJitteredProjection.SetIdentity();
    viewMatrix.SetIdentity();
}

RenderLoopContext::~RenderLoopContext()
{
    // Balances the Retain in CreateRenderLoopContext; a context made by Create alone has no scene
    // to release.
    if (scene != nullptr)
        scene->Release(kMemTempJobAlloc);
}

RenderLoopContext* RenderLoopContext::Create()
{
    // Release passes the same label to the base class, so the two have to change together.
    void* memory = MallocWithLabel(sizeof(RenderLoopContext), 16, kMemTempJobAlloc);
    return memory != nullptr ? new (memory) RenderLoopContext() : nullptr;
}

RenderLoopContext* CreateRenderLoopContext(Camera* camera, SharedRendererScene& scene, RenderLoop& loop)
{
    RenderLoopContext* context = RenderLoopContext::Create();
    if (context == nullptr)
        return nullptr;
    // The loop takes over the new context's first reference. A context still stored here would be
    // overwritten without a release, so CleanupRenderLoop must have run for the previous render.
    loop.context = context;
    scene.Retain();
    context->camera = camera;
    context->renderLoop = &loop;
    context->scene = &scene;
    // Both queues are members of the scene, so these pointers are good only as long as the
    // reference taken above is held.
    context->nodeQueue = &scene.nodeQueue;
    context->commandBufferNodeQueue = &scene.commandBufferNodeQueue;
    // Without a manager or a current stack state, the back-buffer type set by the constructor
    // stays.
    if (RenderManager* manager = GetRenderManagerPtr())
        if (const CameraStackState* state = manager->GetCurrentStackState())
            context->cameraStackTargetType = state->targetType;
    return context;
}

void CleanupRenderLoop(RenderLoop& loop)
{
    ReleaseGrabTextures();
    // Jobs may still hold references, so the context can outlive this call; the loop only gives up
    // its own.
    if (loop.context != nullptr)
        loop.context->Release();
    loop.context = nullptr;
}

void SetupCameraSortData(RenderLoopContext& context, const Matrix4x4f& viewMatrix, const Vector3f& cameraPosition, const int32_t viewport[4],
    bool orthographic, int32_t sortMode, const Vector3f& sortAxis)
{
    context.viewMatrix = viewMatrix;
    context.cameraPosition = cameraPosition;
    for (int32_t i = 0; i < 4; ++i)
        context.viewport[i] = viewport[i];
    // Left unresolved, the default would fall into the distance branch of EvaluateObjectDepth even
    // for an orthographic camera.
    if (sortMode == kTransparencySortDefault)
        sortMode = orthographic ? kTransparencySortOrthographic : kTransparencySortPerspective;
    context.sortMode = sortMode;
    context.sortAxis = sortAxis;
}

ObjectDepth EvaluateObjectDepth(const RenderLoopContext& context, const Vector3f& centre, float bias)
{
    const Matrix4x4f& view = context.viewMatrix;
    // Third row of the view matrix applied to the centre. Points in front have negative z: a
    // centre 10 units ahead gives z = -10 and a view depth of 10. The bias never changes the view
    // depth.
    const float z = view.Get(2, 0) * centre.x + view.Get(2, 1) * centre.y + view.Get(2, 2) * centre.z + view.Get(2, 3);
    ObjectDepth depth = { 0.0f, -z };
    switch (context.sortMode)
    {
        case kTransparencySortOrthographic:
            // A positive bias pushes the object back: z = -10 with bias 2 sorts at -12.
            depth.sortDistance = z - bias;
            break;
        case kTransparencySortCustomAxis:
            depth.sortDistance = -(centre.x * context.sortAxis.x + centre.y * context.sortAxis.y + centre.z * context.sortAxis.z + bias);
            break;
        default:
        {
            const float dx = centre.x - context.cameraPosition.x;
            const float dy = centre.y - context.cameraPosition.y;
            const float dz = centre.z - context.cameraPosition.z;
            const float squared = dx * dx + dy * dy + dz * dz;
            // Squared distances sort in the same order as real ones, so the square root is needed
            // only when a bias has to be added in distance units.
            if (bias == 0.0f)
            {
                depth.sortDistance = -squared;
                break;
            }
            // The sign survives the squaring so that a strong negative bias still brings an object
            // forward: distance 3 with bias -5 gives s = -2 and sorts at 4, nearer than any
            // unbiased object. Plain squaring would give -4.
            const float s = std::sqrt(squared) + bias;
            depth.sortDistance = -(s * s * (s < 0.0f ? -1.0f : 1.0f));
            break;
        }
    }
    return depth;
}

namespace
{
// A stable per-material number for keys: records of one material sort
// next to each other.
uint32_t MaterialBatchingID(const SharedMaterialData& material)
{
    // Keeps 12 bits of the address above the lowest 4, so different materials can share a number:
    // 0x12340 and 0x22340 both give 0x234. Use it to group records, not to prove that materials
    // are equal.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&material) >> 4) & 0xFFFu;
}

}

int32_t FindReplacementSubShader(const ReplacementShaderRecord& replacement, const SharedMaterialData& material)
{
    if (replacement.tag == 0)
        return replacement.shader->GetActiveSubShaderIndex();
    // Stays 0 when the material has no override and no runtime shader to ask; 0 is then searched
    // for like any other value.
    ShaderTag value = 0;
    if (const MaterialTagPair* pair = material.FindTag(replacement.tag))
        value = pair->value;
    else if (material.m_Shader != nullptr && material.m_Shader->GetRuntimeShader() != nullptr)
        value = material.m_Shader->GetRuntimeShader()->GetTag(replacement.tag, true);
    return replacement.shader->FindSubShaderWithTag(replacement.tag, value);
}

void BuildRenderObjectLists(RenderLoopContext& context, const ReplacementShaderRecord& replacement)
{
    // Cleared before the queue test, so a context without a node queue ends up with empty lists
    // instead of old records.
    context.opaqueObjects.clear();
    context.transparentObjects.clear();
    if (context.nodeQueue == nullptr)
        return;
    const RenderNode* nodes = context.nodeQueue->GetNodes();
    const int32_t nodeCount = context.nodeQueue->GetPreparedCount();
    const SharedRendererScene* scene = context.scene;
    const size_t groupCount = scene != nullptr ? scene->sortingGroups.size() : 0;
    for (int32_t n = 0; n < nodeCount; ++n)
    {
        const RenderNode& node = nodes[n];
        if (node.nodeKind != kRenderNodeRenderer)
            continue;
        if (node.data.GetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask) == 3)
            continue;
        Vector3f centre = node.transform.worldBounds.m_Center;
        uint32_t sortingKey = node.data.sortingKey;
        // The group index is the part of the word above its low 12 bits: 0x5003 means group 5. An
        // index beyond the scene's groups is treated like no group, and the node keeps its own
        // centre and key.
        const uint32_t groupIndex = node.data.sortingGroupSlot >> 12;
        if (groupIndex != kSortingGroupIndexNone && groupIndex < groupCount)
        {
            centre = scene->sortingGroups[groupIndex].worldBounds.m_Center;
            sortingKey = scene->sortingGroups[groupIndex].sortingKey;
        }
        // Measured once per node, so its material slots share one depth. Members of a sorting
        // group share the centre, but each still applies its own bias.
        const ObjectDepth depth = EvaluateObjectDepth(context, centre, node.sortBias);
        for (int32_t j = 0; j < node.materialCount; ++j)
        {
            const RenderNodeMaterial& slot = node.materials[j];
            const SharedMaterialData* material = slot.sharedMaterialData;
            if (material == nullptr || material->m_Shader == nullptr)
                continue;
            Shader* shader = material->m_Shader;
            int32_t subShader = -1;
            if (replacement.shader != nullptr)
            {
                subShader = FindReplacementSubShader(replacement, *material);
                // Only this slot is dropped; the node's other materials may still match.
                if (subShader < 0)
                    continue;
                shader = replacement.shader;
            }
            // A custom queue of 0 or more wins even under a replacement shader. Otherwise the
            // queue comes from the chosen replacement subshader, or from the material's own shader
            // without a replacement.
            int32_t queue = slot.customRenderQueue;
            if (queue < 0)
            {
                const Varnith::RuntimeShader* runtime = shader->GetRuntimeShader();
                if (runtime == nullptr)
                    queue = kGeometryRenderQueue;
                else
                    queue = subShader >= 0 ? runtime->GetSubShaderQueue(subShader) : runtime->renderQueue;
            }
            RenderObjectData record;
            record.shader = shader;
            record.batchKey = MakeRenderObjectBatchKey(MaterialBatchingID(*material), node.meshBatchValue);
            record.nodeIndex = static_cast<uint32_t>(n);
            record.queue = static_cast<uint16_t>(queue);
            record.subsetIndex = GetRenderObjectSubsetIndex(node.data.staticBatchFirstSubMesh, node.data.staticBatchSubMeshCount, static_cast<uint32_t>(j));
            record.subShaderIndex = static_cast<int16_t>(subShader);
            record.materialIndex = static_cast<uint16_t>(j);
            record.sortDistance = depth.sortDistance;
            record.viewDepth = depth.viewDepth;
            // Mesh batch value above, subset index below: mesh value 2 with subset 3 gives
            // 0x20003.
            record.sortingData = (static_cast<uint32_t>(node.meshBatchValue) << 16) | record.subsetIndex;
            record.sortingKey = sortingKey;
            record.sortingGroupWord = node.data.sortingGroupSlot;
            (queue <= static_cast<int32_t>(kLastOpaqueRenderQueue) ? context.opaqueObjects : context.transparentObjects).push_back(record);
        }
    }
}
