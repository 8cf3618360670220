/*
 * Builds and draws one forward loop, opaque or transparent. The calling thread walks the objects,
 * choosing a subshader, gathering lights and appending an entry for each usable pass. A job then
 * sorts the entries while the thread goes on with shadow maps and camera setup. The sorted passes
 * are cut into contiguous ranges, one scratch per range, which the device runs through
 * ForwardRenderJob. The arrays objects, objectNodes and lightBlocks share one index, stored in a
 * pass entry as objectIndex, so they must stay aligned, and the pass list must be complete before
 * the sort is scheduled.
 */
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"

#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/PassQuality.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/ForwardPassSort.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Rendering/ShaderRendering/GrabTextures.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

namespace
{
// Rendering-path slots of a runtime shader's subshader choice.
enum { kPathVertexLit = 0, kPathVertexLitLightmapped = 1, kPathForward = 2 };
// The camera's rendering path that makes every object vertex lit.
enum { kRenderingPathVertexLit = 0 };
// Object flags while preparing.
enum : uint8_t
{
    kObjectLightmapped = 1u << 0,
    kObjectVertexLit = 1u << 1,
    kObjectLightProbes = 1u << 2,
    // This flag and the next are set only for a subshader that is not drawn vertex lit; a
    // vertex-lit object leaves both clear.
    kObjectNoAddPass = 1u << 3,
    kObjectNoLights = 1u << 4
};
// Lowest of the indices that mean no lightmap: 0xFFFE and 0xFFFF both count as none, so tests use
// less-than, not equality.
const uint16_t kNoLightmapIndex = 0xFFFE;
// Both the end of the opaque range and the start of the transparent one, so the two ranges meet
// without a gap.
const int32_t kOpaqueQueueEnd = 2501;
const int32_t kTransparentQueueEnd = 5000;

// Disabled passes are stored as light-mode tags, not pass indices, so one tag switches off every
// pass of that light mode.
bool IsMaterialPassDisabled(const SharedMaterialData* material, int32_t lightMode)
{
    if (material == nullptr)
        return false;
    const ShaderTag tag = Varnith::GetLightModeTag(lightMode);
    for (size_t i = 0; i < material->m_DisabledPasses.size(); ++i)
        if (material->m_DisabledPasses[i] == tag)
            return true;
    return false;
}

// Only lightmapIndex counts as lightmapped here. A node with just a dynamicLightmapIndex gets no
// flag, although ownLightmap in MakeForwardObjectNode looks at both.
uint8_t ObjectFlagsOf(const RenderNode& node, const LightProbeContext& probes)
{
    const bool lightmapped = node.data.lightmapIndex < kNoLightmapIndex;
    const bool probeLit
        = UsesLightProbes(node, (probes.flags & LightProbeContext::kHasTetrahedra) != 0, (probes.flags & LightProbeContext::kHasLightProbes) != 0);
    return static_cast<uint8_t>((lightmapped ? kObjectLightmapped : 0) | (probeLit ? kObjectLightProbes : 0));
}

// The subshader the object draws with, or -1 when it draws nothing.
int32_t ChooseSubShader(const RenderObjectData& record, bool vertexLitPath, uint8_t& flags)
{
    const Varnith::RuntimeShader* runtime = record.shader != nullptr ? record.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    // An explicit index in the record wins over the shader's own forward choice, but not over a
    // vertex-lit camera, which replaces it below.
    int32_t index = record.subShaderIndex >= 0 ? record.subShaderIndex : runtime->pathSubShader[kPathForward];
    // Also reached on a forward camera: a record index of -1 with a forward slot of -1 makes this
    // one object vertex lit while its neighbours stay forward lit.
    if (vertexLitPath || index < 0)
    {
        index = runtime->pathSubShader[(flags & kObjectLightmapped) != 0 ? kPathVertexLitLightmapped : kPathVertexLit];
        flags |= kObjectVertexLit;
    }
    // Catches an empty slot (-1) as well as an index past the end. The flags may already be
    // changed by now, but the caller uses them no further when it gets -1.
    if (index < 0 || static_cast<size_t>(index) >= runtime->subShaders.size())
        return -1;
    if ((flags & kObjectVertexLit) == 0)
    {
        const Varnith::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(index)];
        flags |= (subShader.hasForwardAdd ? 0 : kObjectNoAddPass) | (subShader.hasLightingPasses ? 0 : kObjectNoLights);
    }
    return index;
}

// Whether the camera's grab-pass registry takes the pass: it prepares the
// pass's texture, which then holds the frame as drawn up to the pass.
bool AcceptGrabPass(ForwardShaderRenderLoop& loop, const Varnith::Pass& pass)
{
    Camera* camera = loop.context->camera;
    if (camera == nullptr)
        return false;
    // Created at the first grab pass that has a camera, so a loop without one keeps a null map up
    // to its destructor.
    if (loop.grabPasses == nullptr)
        loop.grabPasses = CreateGrabMap(kMemTempJobAlloc);
    return PrepareGrabPass(*loop.grabPasses, pass, *camera);
}

// Walks the passes twice with the same query. The first walk counts usable passes and stops at
// two, since only one or several matters; the second appends the entries. The count has to come
// first because even the first entry's word says whether the object draws several passes.
void AppendObjectPasses(ForwardShaderRenderLoop& loop, uint32_t objectIndex, const Varnith::SubShader& subShader, const SharedMaterialData* material,
    uint8_t flags, bool softVegetation)
{
    const ForwardLightBlock& block = loop.lightBlocks[objectIndex];
    ForwardPassQuery query = {};
    query.softVegetation = softVegetation;
    query.lightmapped = (flags & kObjectLightmapped) != 0;
    // No device here reports RGBM-encoded lightmap passes.
    query.rgbmCaps = false;
    query.vertexLit = (flags & kObjectVertexLit) != 0;
    // Needs the light block already filled. With no pixel lights, both walks reject the ForwardAdd
    // passes, so they do not count towards multi-pass either.
    query.hasAdditionalLights = block.pixelLightCount > 0;
    query.material = material;
    const size_t passCount = subShader.passes.size();
    int32_t usable = 0;
    for (size_t i = 0; i < passCount && usable < 2; ++i)
    {
        query.passFlags = subShader.passes[i]->flags;
        query.lightMode = subShader.passes[i]->state.lightMode;
        usable += ShouldUseForwardPass(query) ? 1 : 0;
    }
    bool first = true;
    for (size_t i = 0; i < passCount; ++i)
    {
        Varnith::Pass* pass = subShader.passes[i];
        query.passFlags = pass->flags;
        query.lightMode = pass->state.lightMode;
        if (!ShouldUseForwardPass(query))
            continue;
        uint32_t word = static_cast<uint32_t>(i) | (static_cast<uint32_t>(pass->state.lightMode) << kPassWordLightModeShift);
        // First means first appended, not pass 0: if pass 0 is rejected and pass 1 kept, pass 1
        // carries the mark.
        word |= first ? uint32_t(kPassWordFirstPass) : 0u;
        word |= usable >= 2 ? uint32_t(kPassWordMultiPass) : 0u;
        word |= (flags & (kObjectLightmapped | kObjectLightProbes)) != 0 ? uint32_t(kPassWordLightmappedOrProbeLit) : 0u;
        // A grab pass the registry declines is still appended, only without the mark. An accepted
        // one also flags the whole loop, which makes RenderForwardJobs use a single job.
        if (pass->kind == Varnith::Pass::kGrab && AcceptGrabPass(loop, *pass))
        {
            word |= kPassWordGrabPass;
            loop.flags |= kForwardLoopGrabPass;
        }
        loop.passes.push_back(ForwardPassEntry{ pass, objectIndex, word });
        first = false;
    }
}

// Camera and target size of a run, read on the calling thread.
void GetTargetSize(const RenderLoopContext& context, int32_t& width, int32_t& height)
{
    width = context.viewport[2];
    height = context.viewport[3];
}
}

// Gathers what is needed from the record, node and light block into one entry. The block must be
// final before the call, since lightless is worked out from it; the shadow-receiver flag is added
// afterwards by the caller.
ForwardObjectNode MakeForwardObjectNode(const RenderObjectData& record, const RenderNode& node, const ForwardLightBlock& block)
{
    ForwardObjectNode copy;
    // A material index at or past the node's count yields a null material instead of a read beyond
    // the array.
    copy.material = record.materialIndex < node.materialCount ? node.materials[record.materialIndex].sharedMaterialData : nullptr;
    copy.shader = record.shader;
    copy.nodeIndex = record.nodeIndex;
    copy.queue = record.queue;
    copy.subsetIndex = record.subsetIndex;
    copy.lightmapWord = LightmapWordOf(node);
    // Keeps the record's index, not the one ChooseSubShader settled on. An index of -1 turns into
    // 0xFFFF and is stored as all mask bits set.
    copy.drawFlags = static_cast<uint16_t>(record.subShaderIndex) & kDrawFlagsSubShaderMask;
    if ((node.transform.transformType & kScaleOddNegative) != 0)
        copy.drawFlags |= kDrawFlagsMirrored;
    // A fade of 0.5 sets only this flag, -0.5 sets this and the negative one, and 0 sets neither.
    if (node.lodFade != 0.0f)
        copy.drawFlags |= kDrawFlagsLODFade;
    if (node.lodFade < 0.0f)
        copy.drawFlags |= kDrawFlagsLODFadeNegative;
    copy.drawCallback = node.drawCallback;
    copy.batchedDrawCallback = node.batchedDrawCallback;
    copy.batchKey[0] = node.batchKey[0];
    copy.batchKey[1] = node.batchKey[1];
    copy.propertySheetHash = node.propertySheetHash;
    copy.proxyVolumeIndex = node.proxyVolumeIndex;
    // True for a node with a lightmap of either kind that is not part of a static batch:
    // lightmapIndex 3 with a sub-mesh count of 0 passes, with a count of 2 it does not.
    copy.ownLightmap = (node.data.lightmapIndex < kNoLightmapIndex || node.data.dynamicLightmapIndex < kNoLightmapIndex) && node.data.staticBatchSubMeshCount == 0;
    // Having no lights is not enough: a main light fade or last-light blend of 0.1 keeps this
    // false, so the comparisons with zero are exact.
    copy.lightless = block.mainLight == nullptr && block.pixelLightCount == 0 && block.vertexLightCount == 0 && block.mainLightFade == 0.0f
        && block.lastLightBlend[0] == 0.0f && block.lastLightBlend[1] == 0.0f;
    return copy;
}

// Rejects a pass by its vegetation flag, then by light mode under the rules of the object's path,
// and last by the material's disabled passes. A pass must get through all three.
bool ShouldUseForwardPass(const ForwardPassQuery& query)
{
    if ((query.passFlags & Varnith::Pass::kSoftVegetationFlag) != 0 && !query.softVegetation)
        return false;
    const int32_t mode = query.lightMode;
    if (query.vertexLit)
    {
        // Depends on the numeric order of the light modes: a mode inserted below this bound would
        // be accepted for vertex-lit objects unless a later test rejects it.
        if (mode > Varnith::kLightModeVertexLMRGBM)
            return false;
        // Of the three vertex modes exactly one gets past these tests. Without a lightmap it is
        // Vertex; with one it is VertexLM, or VertexLMRGBM when rgbmCaps is set.
        // AppendObjectPasses passes false, so its lightmapped objects use VertexLM.
        if (mode == Varnith::kLightModeVertex && query.lightmapped)
            return false;
        if ((mode == Varnith::kLightModeVertexLM || mode == Varnith::kLightModeVertexLMRGBM) && !query.lightmapped)
            return false;
        if (mode == Varnith::kLightModeVertexLM && query.rgbmCaps)
            return false;
        if (mode == Varnith::kLightModeVertexLMRGBM && !query.rgbmCaps)
            return false;
    }
    else
    {
        if (mode != Varnith::kLightModeAlways && mode != Varnith::kLightModeForwardBase && mode != Varnith::kLightModeForwardAdd)
            return false;
        if (mode == Varnith::kLightModeForwardAdd && !query.hasAdditionalLights)
            return false;
    }
    return !IsMaterialPassDisabled(query.material, mode);
}

ForwardShaderRenderLoop::ForwardShaderRenderLoop(RenderLoopContext& loopContext)
    : context(&loopContext)
    , objects(kMemTempJobAlloc)
    , objectNodes(kMemTempJobAlloc)
    , lightBlocks(kMemTempJobAlloc)
    , lightRuns(kMemTempJobAlloc)
    , passes(kMemTempJobAlloc)
    , grabPasses(nullptr)
    , shadowProjection(0)
    , mainShadowLight(nullptr)
    , mainLightShadow(ShadowedLight{})
    , shadowedLights(kMemTempJobAlloc)
    , shadowFade(0, 0, 0, 0)
    , flags(0)
    , opaque(true)
{
    // Balanced by the Release in the destructor, so the context lives at least as long as the loop
    // that jobs reach it through.
    loopContext.Retain();
}

ForwardShaderRenderLoop::~ForwardShaderRenderLoop()
{
    DestroyGrabMap(grabPasses);
    context->Release();
}

// Each scratch takes its own reference on the loop context and fills its own pass context from the
// source, so a job has one to work with apart from the caller's.
ForwardShaderRenderLoopScratch::ForwardShaderRenderLoopScratch(RenderLoopContext& renderContext, const ShaderPassContext& source)
    : context(&renderContext)
{
    renderContext.Retain();
    passContext.CopyFrom(source);
}

ForwardShaderRenderLoopScratch::~ForwardShaderRenderLoopScratch()
{
    Complete();
}

// Clearing the pointer makes a second call do nothing, so an explicit call followed by the
// destructor releases the context only once.
void ForwardShaderRenderLoopScratch::Complete()
{
    if (context != nullptr)
        context->Release();
    context = nullptr;
}

// Returns null when the allocation fails. The loop sits in labelled memory through placement new,
// so it must not be ended with a plain delete; DoForwardShaderRenderLoop hands it to the device
// for release.
ForwardShaderRenderLoop* ForwardShaderRenderLoop::Create(RenderLoopContext& context)
{
    void* memory = MallocWithLabel(sizeof(ForwardShaderRenderLoop), 16, kMemTempJobAlloc);
    return memory != nullptr ? new (memory) ForwardShaderRenderLoop(context) : nullptr;
}

namespace
{
void SortForwardLoopPassesJob(void* userData)
{
    ForwardShaderRenderLoop& loop = *static_cast<ForwardShaderRenderLoop*>(userData);
    // The order points into the objects and the queue's nodes, so neither may be moved or changed
    // until the sort has finished.
    const ForwardPassOrder order = { loop.objects.data(), loop.context->nodeQueue->GetNodes(), true };
    SortForwardPasses(loop.passes.data(), loop.passes.size(), order, loop.opaque);
}

// The jobs of one run, for the job that tells each where its callbacks
// start.
struct ForwardJobCallbackPlan
{
    // Borrowed pointers only. The plan itself lives on the stack of RenderForwardJobs, which
    // therefore waits for the planning job before it returns.
    const ForwardShaderRenderLoop* loop;
    ForwardShaderRenderLoopScratch* scratches;
    uint32_t count;
};

// Walks the sorted passes: a job starts with the first callback node past
// the queue the jobs before it reached, as those ran everything up to it.
void PlanForwardJobCallbacks(void* userData)
{
    const ForwardJobCallbackPlan& plan = *static_cast<const ForwardJobCallbackPlan*>(userData);
    const ForwardShaderRenderLoop& loop = *plan.loop;
    const RenderNodeQueue& queue = *loop.context->nodeQueue;
    const RenderNode* nodes = queue.GetNodes();
    // Callback nodes are taken from the prepared count up to the node count. The walk stops at the
    // first one past the reached queue and never looks back, so it relies on ascending layers.
    int32_t callback = queue.GetPreparedCount();
    int32_t reached = plan.scratches[0].startQueue;
    for (uint32_t j = 0; j < plan.count; ++j)
    {
        ForwardShaderRenderLoopScratch& scratch = plan.scratches[j];
        scratch.firstCallback = callback;
        scratch.startQueue = reached;
        if (scratch.endPass == scratch.firstPass)
            continue;
        // Say two jobs end at queues 2000 and 2450, with callbacks at 1000, 2000 and 2300. Job 0
        // starts at the first callback and reaches 2000, which moves past two of them; job 1 then
        // starts at the third, with startQueue 2000.
        reached = std::max(reached, static_cast<int32_t>(loop.objects[loop.passes[scratch.endPass - 1].objectIndex].queue));
        while (callback < queue.GetNodeCount() && nodes[callback].layer <= reached)
            ++callback;
    }
}

// Runs job after dependency; inline without a job system.
void ScheduleForwardLoopJob(JobFence& fence, JobFunction job, void* userData, const JobFence& dependency)
{
    // An inline run leaves the fence empty, which callers test for. The dependency can be ignored
    // here because the loop's earlier jobs, scheduled the same way, have already run inline too.
    if (GetJobQueue() == nullptr)
    {
        job(userData);
        return;
    }
    ScheduleJobDepends(fence, job, userData, dependency);
}

void WaitForForwardLoopJob(JobFence& fence)
{
    if (!fence.IsEmpty())
        WaitForJobFence(fence);
}
}

// The fence is empty if the sort already ran inline. Otherwise the calling thread must leave the
// passes, the objects and the opaque flag alone until it has waited.
JobFence ScheduleForwardLoopSort(ForwardShaderRenderLoop& loop)
{
    JobFence sorted;
    ScheduleForwardLoopJob(sorted, &SortForwardLoopPassesJob, &loop, JobFence());
    return sorted;
}

void RenderForwardJobs(ForwardShaderRenderLoop& loop, const JobFence& sorted, bool opaque, const ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    RenderLoopContext& context = *loop.context;
    const RenderNodeQueue& queue = *context.nodeQueue;
    const uint32_t passCount = static_cast<uint32_t>(loop.passes.size());
    // A grab texture must hold all that was drawn before its pass, so the passes cannot be split.
    // With a job count of 1, perJob exceeds passCount and one range covers everything.
    const int32_t jobCount = (loop.flags & kForwardLoopGrabPass) != 0 ? 1 : std::max(device.GetRenderJobCount(), 1);
    // Adding 1 keeps the number of ranges within jobCount. With 100 passes, 4 jobs and a minimum
    // of 10, perJob is 26 and the ranges are 0-26, 26-52, 52-78 and 78-100. With 10 passes and a
    // minimum of 16, there is one range.
    const uint32_t perJob = std::max(static_cast<uint32_t>(std::max(device.GetMinRenderJobItems(), 1)), passCount / static_cast<uint32_t>(jobCount) + 1);
    int32_t width = 0, height = 0;
    GetTargetSize(context, width, height);

    // An empty pass list still gets one scratch with an empty range, so there is a job in which
    // the queue's callbacks can run.
    const uint32_t scratchCount = passCount == 0 ? 1 : (passCount + perJob - 1) / perJob;
    ForwardShaderRenderLoopScratch* scratches =
        static_cast<ForwardShaderRenderLoopScratch*>(MallocWithLabel(scratchCount * sizeof(ForwardShaderRenderLoopScratch), 16, kMemTempJobAlloc));
    if (scratches == nullptr)
        return;
    dynamic_array<GfxDeviceAsyncCommandArgs*> args(kMemTempJobAlloc);
    for (uint32_t j = 0; j < scratchCount; ++j)
    {
        ForwardShaderRenderLoopScratch& scratch = *new (&scratches[j]) ForwardShaderRenderLoopScratch(context, passContext);
        scratch.firstPass = j * perJob;
        scratch.endPass = std::min(passCount, (j + 1) * perJob);
        scratch.queueStart = opaque ? 0 : kOpaqueQueueEnd;
        scratch.queueEnd = opaque ? kOpaqueQueueEnd : kTransparentQueueEnd;
        scratch.targetWidth = width;
        scratch.targetHeight = height;
        scratch.lastJob = j + 1 == scratchCount;
        scratch.shadowMaskMode = false;
        // Starting values that suit a single job; with several, PlanForwardJobCallbacks overwrites
        // both once the sort is done.
        scratch.firstCallback = queue.GetPreparedCount();
        scratch.startQueue = scratch.queueStart;
        args.push_back(&scratches[j]);
    }
    ForwardJobCallbackPlan plan = { &loop, scratches, scratchCount };
    JobFence planned;
    // Where each job's callbacks start depends on the sorted queues, so planning waits for the
    // sort. With one job, no passes or no callback nodes, the starting values stand.
    if (scratchCount > 1 && passCount > 0 && queue.GetNodeCount() > queue.GetPreparedCount())
        ScheduleForwardLoopJob(planned, &PlanForwardJobCallbacks, &plan, sorted);
    // Waiting on the plan covers the sort as well, since planning depends on it. An empty plan
    // fence means planning was not needed or has already run inline.
    const JobFence& ready = planned.IsEmpty() ? sorted : planned;
    device.ExecuteAsync(static_cast<int32_t>(scratchCount), &ForwardRenderJob, args.data(), &loop, ready);
    // The planning job writes to the scratches and reads the plan on this stack, so it has to
    // finish before either goes away.
    WaitForForwardLoopJob(planned);
    // The scratches were built with placement new in raw memory, so their destructors must be
    // called by hand before the block is freed.
    for (uint32_t j = 0; j < scratchCount; ++j)
        scratches[j].~ForwardShaderRenderLoopScratch();
    FreeWithLabel(scratches, kMemTempJobAlloc);
}

void DoForwardShaderRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, bool opaque, bool skipDynamicBatching,
    bool clearCamera, uint32_t cameraSetupFlags)
{
    ForwardShaderRenderLoop* loop = ForwardShaderRenderLoop::Create(context);
    if (loop == nullptr)
        return;
    // Missing quality settings mean a budget of zero pixel lights and shadow projection 0, not an
    // early exit.
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    const int32_t pixelLightCount = level != nullptr ? level->pixelLightCount : 0;
    const bool softVegetation = GetSoftVegetation();
    loop->shadowProjection = level != nullptr ? level->shadowProjection : 0;
    loop->objects = objects;
    // Both arrays start uninitialised, so the walk below must write slot i of each for every
    // object, even one that draws nothing.
    loop->objectNodes.resize_uninitialized(objects.size(), true);
    loop->lightBlocks.resize_uninitialized(objects.size(), true);
    loop->passes.reserve(objects.size());
    const bool vertexLitPath = context.camera != nullptr && context.camera->GetRenderingPath() == kRenderingPathVertexLit;
    const RenderNode* nodes = context.nodeQueue->GetNodes();
    const LightProbeContext& probes = context.scene->lightProbeContext;
    ILightModule* lights = GetLightModule();
    // Shadows are the opaque run's, when the camera renders them at all.
    const bool shadows = opaque && !vertexLitPath && lights != nullptr && context.camera != nullptr && lights->IsShadowRenderingEnabled(*context.camera);
    const float shadowDistance = shadows ? GetCurrentShadowDistance() : 0.0f;
    for (uint32_t i = 0; i < objects.size(); ++i)
    {
        const RenderObjectData& record = objects[i];
        const RenderNode& node = nodes[record.nodeIndex];
        ForwardLightBlock& block = loop->lightBlocks[i];
        block = ForwardLightBlock{};
        uint8_t flags = ObjectFlagsOf(node, probes);
        const int32_t subShader = ChooseSubShader(record, vertexLitPath, flags);
        if (subShader >= 0 && lights != nullptr && (flags & kObjectNoLights) == 0)
            {
            // A shader without additional-light passes lights every light
            // but the main one per vertex or through its harmonics.
            const bool noPixelLights = vertexLitPath || (flags & kObjectNoAddPass) != 0;
            lights->BuildForwardLightsBlock(*context.scene, record.nodeIndex, node, noPixelLights ? 0 : pixelLightCount, vertexLitPath, 1.0f, loop->lightRuns, block);
        }
        // Placed after the light block is built, which it reads, and before the skip below, so
        // that an object without a subshader still gets a valid entry.
        loop->objectNodes[i] = MakeForwardObjectNode(record, node, block);
        if (subShader < 0)
            continue;
        const Varnith::SubShader& chosen = *record.shader->GetRuntimeShader()->subShaders[static_cast<size_t>(subShader)];
        // The shadows flag already implies a light module, so lights needs no null test of its own
        // here.
        if (shadows && (node.data.GetFlags() & kRendererReceiveShadowsBit) != 0 && lights->IsInsideShadowCullingVolume(context, node.transform.worldBounds))
        {
            loop->objectNodes[i].drawFlags |= kDrawFlagsShadowReceiver;
            CollectShadowReceiver(*loop, node.transform.worldBounds, block, chosen.forwardAddShadows, shadowDistance);
        }
        const SharedMaterialData* material = node.materials[record.materialIndex].sharedMaterialData;
        AppendObjectPasses(*loop, i, chosen, material, flags, softVegetation);
    }
    // Comes after the walk because it needs the receivers collected from all objects.
    if (shadows)
        PrepareShadowMaps(*loop);
    // Must be set before the sort is scheduled, as the sort job reads it to pick the order.
    loop->opaque = opaque;
    JobFence sorted = ScheduleForwardLoopSort(*loop);

    GfxDevice& device = GetGfxDevice();
    ShaderPassContext* passContext = ShaderPassContext::GetGlobal();
    ShaderPassContext scratchContext;
    // Without a global pass context, a local one serves the shadow maps, the camera events and the
    // scratches, which copy from it.
    ShaderPassContext& eventContext = passContext != nullptr ? *passContext : scratchContext;
    if (shadows)
        RenderShadowMaps(*loop, cameraSetupFlags, eventContext);
    // Set after the shadow maps, so the clear, the event and the jobs start from the camera's view
    // whatever matrix shadow rendering left on the device.
    device.SetViewMatrix(context.viewMatrix);
    if (clearCamera && context.camera != nullptr)
        context.camera->Clear(false);
    if (lights != nullptr)
        lights->ApplyAmbientAndFogColors(device);
    // Fired before the scratches are made: they copy eventContext, so changes the event makes to
    // it carry over into the jobs.
    FireCameraEvent(context.camera, opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardTransparent, eventContext,
        context.commandBufferNodeQueue);
    // Changing the flags while the sort may still be running is fine, as that job does not read
    // them, but they must be complete before the render jobs are launched.
    loop->flags |= kForwardLoopInstancing;
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->enableDynamicBatching && !skipDynamicBatching)
        loop->flags |= kForwardLoopDynamicBatching;
    RenderForwardJobs(*loop, sorted, opaque, eventContext);
    // ExecuteAsync got this fence only as a dependency, so the calling thread still waits on it
    // here itself.
    WaitForForwardLoopJob(sorted);
    device.SetViewMatrix(context.viewMatrix);
    FireCameraEvent(context.camera, opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardTransparent, eventContext,
        context.commandBufferNodeQueue);
    ReleaseShadowMaps(*loop);
    // Gives the loop up to the device, so it must be the last use; the shadow maps are released
    // first because that call still needs the loop.
    device.ReleaseThreadSharedTempJob(loop);
}
