/*
 * Holds what the depth and replacement passes share: sort keys, slot visitors, the per-job frame
 * and the runner that splits sorted items into device jobs. A visitor calls the pass's own
 * function for each slot, which builds the items. The runner then sorts, shares out the ranges and
 * gives up the pass. The pass base keeps the scene retained for as long as it lives.
 */
#include "Runtime/Rendering/RenderLoops/DepthPassCommon.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/RenderQueue.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

uint64_t MakeDepthPassItemKey(int32_t subShaderIndex, const RenderNode& node, float distance, const SharedMaterialData& material)
{
    uint32_t distanceBits;
    // Copies the raw bits, so the float can be packed into an integer key without a conversion.
    std::memcpy(&distanceBits, &distance, sizeof(distanceBits));
    // Equal materials share a number; the record's address is as stable as
    // the material during a render.
    const uint32_t batchingID = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&material) >> 4) & 0xFFFu;
    const uint32_t meshBatch = static_cast<uint32_t>(node.meshBatchValue);
    // Items outside static batches get the largest value and so sort behind batched ones of the
    // same subshader. The field stands above distance, which keeps a batch together.
    const uint64_t staticBatch = node.data.staticBatchSubMeshCount != 0 ? (meshBatch & 0x3FFFu) : 0x3FFFu;
    // From the top: subshader 8 bits, static batch 14, distance 10, material 8, first sub-mesh 8,
    // mesh batch 16. The distance keeps sign, exponent and one mantissa bit, so 1.0 and 1.25 both
    // give 0xFE and 1.5 gives 0xFF. Negative values sort after positive ones and grow with
    // magnitude: -1.0 gives 0x2FE, -2.0 gives 0x300. Different materials can share their 8 bits,
    // so equal keys don't prove equal state.
    return (static_cast<uint64_t>(static_cast<uint32_t>(subShaderIndex) & 0xFFu) << 56) | (staticBatch << 42)
        | (static_cast<uint64_t>(distanceBits >> 22) << 32) | (static_cast<uint64_t>((batchingID >> 1) & 0xFFu) << 24)
        | (static_cast<uint64_t>(node.data.staticBatchFirstSubMesh & 0xFFu) << 16) | (meshBatch & 0xFFFFu);
}

int32_t FindPassReplacementSubShader(const ReplacementShaderRecord& replacement, const SharedMaterialData& material)
{
    // Without a replacement shader the material's own active subshader is used; -1 tells the
    // caller to skip the slot.
    if (replacement.shader == nullptr)
        return material.m_Shader != nullptr ? material.m_Shader->GetActiveSubShaderIndex() : -1;
    return FindReplacementSubShader(replacement, material);
}

int32_t GetSlotRenderQueue(const Shader* shader, int32_t customQueue)
{
    // Zero counts as a set queue; only negative values fall back to the shader's.
    if (customQueue >= 0)
        return customQueue;
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->renderQueue : kGeometryRenderQueue;
}

uint32_t GetDepthPassDrawFlags(int32_t subShaderIndex, const RenderNode& node)
{
    uint32_t flags = static_cast<uint32_t>(subShaderIndex) & kDrawFlagsSubShaderMask;
    if ((node.transform.transformType & 4) != 0)
        flags |= kDrawFlagsMirrored;
    // A fade of -0.25 sets both fade flags, 0.25 only the first, and 0 none.
    if (node.lodFade != 0.0f)
        flags |= kDrawFlagsLODFade;
    if (node.lodFade < 0.0f)
        flags |= kDrawFlagsLODFadeNegative;
    return flags;
}

DepthOrReplacementPassBase::DepthOrReplacementPassBase(SharedRendererScene& renderScene, bool refuseDynamicBatching)
    : scene(&renderScene)
{
    // Paired with the release in the destructor, so the nodes outlast the caller's own reference.
    scene->Retain();
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera != nullptr)
        viewMatrix = camera->GetWorldToCameraMatrix();
    else
        viewMatrix.SetIdentity();
    const BuildSettings* build = GetBuildSettingsPtr();
    // The player setting can't override a caller that refuses dynamic batching, nor the other way
    // round.
    dynamicBatching = build != nullptr && build->enableDynamicBatching && !refuseDynamicBatching;
}

DepthOrReplacementPassBase::~DepthOrReplacementPassBase()
{
    WaitForJobFence(sortFence);
    scene->Release(kMemTempJobAlloc);
}

namespace
{
bool CastsOnlyShadows(const RenderNode& node)
{
    return node.data.GetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask) == 3;
}
}

void ForEachSceneSlot(const SharedRendererScene& scene, const Matrix4x4f& view, bool includeShadowsOnly, DepthPassSlotFunction take, void* pass)
{
    const RenderNode* nodes = scene.nodeQueue.GetNodes();
    // Covers the prepared nodes only, while the record visitor checks against the full node count.
    const int32_t nodeCount = scene.nodeQueue.GetPreparedCount();
    for (int32_t n = 0; n < nodeCount; ++n)
    {
        const RenderNode& node = nodes[n];
        if (node.nodeKind != kRenderNodeRenderer || (!includeShadowsOnly && CastsOnlyShadows(node)))
            continue;
        const Vector3f& centre = node.transform.worldBounds.m_Center;
        // The third row of the view matrix gives the view-space z of the bounds' centre. All slots
        // of a node share this one value.
        const float depth = view.Get(2, 0) * centre.x + view.Get(2, 1) * centre.y + view.Get(2, 2) * centre.z + view.Get(2, 3);
        for (int32_t slot = 0; slot < node.materialCount; ++slot)
            take(pass, node, static_cast<uint32_t>(n), slot, depth);
    }
}

void ForEachRecordSlot(const dynamic_array<RenderObjectData>& objects, const SharedRendererScene& scene, bool includeShadowsOnly,
    DepthPassSlotFunction take, void* pass)
{
    const RenderNode* nodes = scene.nodeQueue.GetNodes();
    const uint32_t nodeCount = static_cast<uint32_t>(scene.nodeQueue.GetNodeCount());
    for (const RenderObjectData& record : objects)
    {
        // Records with a node or slot out of range are dropped silently, before either index is
        // used.
        if (record.nodeIndex >= nodeCount)
            continue;
        const RenderNode& node = nodes[record.nodeIndex];
        if (record.materialIndex >= node.materialCount || (!includeShadowsOnly && CastsOnlyShadows(node)))
            continue;
        take(pass, node, record.nodeIndex, record.materialIndex, record.sortDistance);
    }
}

DepthPassJobFrame::DepthPassJobFrame(DepthOrReplacementPassScratch& scratch, const DepthOrReplacementPassBase& pass, bool instancing)
    : device(*scratch.device)
    , nodes(pass.scene->nodeQueue.GetNodes())
    , context(scratch.context)
    , batcher(*scratch.device, pass.scene->nodeQueue, nullptr, scratch.batcherInUse, instancing, scratch.context.jobifiedRendering)
{
    // The state points at this frame's own batcher, so a frame must not be copied or moved.
    state.device = &device;
    state.batcher = &batcher;
    device.SetViewMatrix(pass.viewMatrix);
}

DepthPassJobFrame::~DepthPassJobFrame()
{
    // The loop leaves its last batch in the batcher, so it is flushed before the instancing
    // keyword goes off.
    batcher.Flush();
    context.keywords.Disable(kKeywordInstancingOn);
}

int32_t GetDepthPassJobCount(uint32_t itemCount, int32_t deviceJobCount)
{
    // One job per 256 items begun, up to the device's count: 255 items give 1 job, 256 give 2, and
    // 1000 give 4 if the device allows it. The result is at least 1, so the runner can divide by
    // it.
    return static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(std::max(deviceJobCount, 1)), itemCount / 256 + 1));
}

void RunDepthOrReplacementJobs(DepthOrReplacementPassBase& pass, uint32_t itemCount, JobFunction sort, GfxDeviceAsyncFunction job,
    const ShaderPassContext& context)
{
    // Without a job queue the sort runs right here; otherwise the fence passed to ExecuteAsync
    // stands for it.
    if (GetJobQueue() != nullptr)
        ScheduleJob(pass.sortFence, sort, &pass);
    else
        sort(&pass);
    GfxDevice& device = GetGfxDevice();
    const int32_t jobCount = GetDepthPassJobCount(itemCount, device.GetRenderJobCount());
    const uint32_t perJob = itemCount / static_cast<uint32_t>(jobCount);
    DepthOrReplacementPassScratch* scratches = static_cast<DepthOrReplacementPassScratch*>(
        MallocWithLabel(static_cast<size_t>(jobCount) * sizeof(DepthOrReplacementPassScratch), 16, kMemTempJobAlloc));
    GfxDeviceAsyncCommandArgs** args =
        static_cast<GfxDeviceAsyncCommandArgs**>(MallocWithLabel(static_cast<size_t>(jobCount) * sizeof(GfxDeviceAsyncCommandArgs*), 16, kMemTempJobAlloc));
    if (scratches != nullptr && args != nullptr)
    {
        for (int32_t j = 0; j < jobCount; ++j)
        {
            // Built in raw memory, hence the explicit destructor calls further down.
            DepthOrReplacementPassScratch& scratch = *new (&scratches[j]) DepthOrReplacementPassScratch();
            // Each job changes keywords and state on its own context rather than on the caller's.
            scratch.context.CopyFrom(context);
            scratch.batcherInUse = pass.dynamicBatching;
            scratch.firstItem = static_cast<uint32_t>(j) * perJob;
            // The last job takes the remainder: 1000 items in 3 jobs give 333, 333 and 334.
            scratch.itemCount = j + 1 == jobCount ? itemCount - scratch.firstItem : perJob;
            args[j] = &scratch;
        }
        device.ExecuteAsync(jobCount, job, args, &pass, pass.sortFence);
        // The scratches go away at once, which relies on ExecuteAsync having finished with them
        // when it returns.
        for (int32_t j = 0; j < jobCount; ++j)
            scratches[j].~DepthOrReplacementPassScratch();
    }
    FreeWithLabel(scratches, kMemTempJobAlloc);
    FreeWithLabel(args, kMemTempJobAlloc);
    // Reached even when an allocation failed and nothing was drawn, so the pass is given up on
    // every path.
    device.ReleaseThreadSharedTempJob(&pass);
}
