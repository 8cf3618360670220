/*
 * Fills a camera-sized texture with screen motion and publishes it to shaders. RenderMotionVectors
 * first draws the camera's own motion over the whole target, then collects a record for each
 * opaque object that needs its own motion, sorts the records in a job and draws them in ranges
 * through the device's async jobs. The MotionVectorRenderLoop holds the objects and records those
 * jobs share; each range has a scratch with its own copy of the pass context. Records must not be
 * read before the sort fence is done, and the loop must outlive the sort.
 */
#include "Runtime/Rendering/RenderLoops/MotionVectors.h"

#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/ForwardPassSort.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/RenderLoops/ViewRayQuad.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum : int32_t
{
    // The least number of passes the built-in shader must have, which guarantees that the two pass
    // indices below exist.
    kMotionVectorBuiltinPasses = 3,
    kMotionVectorCameraDepthPass = 1,
    kMotionVectorOwnDepthPass = 2,
    kMotionVectorTemporary = 15,
    // Two 16-bit float channels.
    kMotionVectorColorFormat = 13,
    kMotionVectorDepthFormat = 2,
    kMotionVectorCameraSize = -1,
    // Lower bound on a job's share, so that short lists are not split into many tiny jobs.
    kMotionVectorMinRecordsPerJob = 128
};
const float kMotionVectorDepthBias = -0.001f;

struct MotionVectorNames
{
    MotionVectorNames()
    {
        hasLastPositionData.Init("_HasLastPositionData");
        forceNoMotion.Init("_ForceNoMotion");
        depthBias.Init("_MotionVectorDepthBias");
        nonJitteredVP.Init("_NonJitteredVP");
        previousVP.Init("_PreviousVP");
        previousM.Init("_PreviousM");
        texture.Init("_CameraMotionVectorsTexture");
    }
    Varnith::FastPropertyName hasLastPositionData;
    Varnith::FastPropertyName forceNoMotion;
    Varnith::FastPropertyName depthBias;
    Varnith::FastPropertyName nonJitteredVP;
    Varnith::FastPropertyName previousVP;
    Varnith::FastPropertyName previousM;
    Varnith::FastPropertyName texture;
};

// A function-local static, initialised on first use and, by the language rules, once even when
// several render jobs arrive together.
const MotionVectorNames& GetMotionVectorNames()
{
    static const MotionVectorNames names;
    return names;
}

// The built-in material, made once and found again by its instance id (so
// a destroyed material is made anew).
int32_t s_MotionVectorMaterialID = 0;

// Null without graphics settings or when the setting's shader does not resolve;
// IsMotionVectorRenderingSupported and ActiveSubShader both accept null.
Shader* GetMotionVectorShader()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    return PPtr<Shader>(settings->GetBuiltinShaderSetting(kMotionVectors).m_Shader.GetInstanceID());
}

// Null for a missing shader, one without runtime data, or an active index outside the list. The
// negative test comes before the cast to size_t, which would otherwise make -1 a huge index.
const Varnith::SubShader* ActiveSubShader(const Shader* shader)
{
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const int32_t index = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    if (runtime == nullptr || index < 0 || static_cast<size_t>(index) >= runtime->subShaders.size())
        return nullptr;
    return runtime->subShaders[static_cast<size_t>(index)];
}

uint32_t MotionVectorModeOf(const RenderNode& node)
{
    return node.data.GetFlagField(kRendererMotionVectorsShift, kRendererMotionVectorsMask);
}

// The texture, camera-sized; its own depth only when the camera's cannot
// serve. Null when the stack has no texture for it.
RenderTexture* GetMotionVectorTexture(bool ownDepth)
{
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
    if (stack == nullptr)
        return nullptr;
    // A depth format of 0 leaves the texture without depth of its own; the caller then binds the
    // camera's depth surface beside it.
    RenderTexture* texture = stack->GetTemporary(kMotionVectorTemporary, kMotionVectorCameraSize, kMotionVectorCameraSize,
        ownDepth ? kMotionVectorDepthFormat : 0, kMotionVectorColorFormat, 0, kTempBufferReadWriteLinear, 1);
    // Created here if need be, since the caller goes straight on to fetch its surfaces.
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    return texture;
}

// The camera's motion over the whole target: the view ray of each corner
// and the two view-projections let the pass rebuild every pixel's last
// screen position from its depth.
void DrawCameraMotion(GfxDevice& device, Camera& camera, Material& material, bool ownDepth, const Matrix4x4f& previousVP,
    const Matrix4x4f& nonJitteredVP, ShaderPassContext& passContext)
{
    const MotionVectorNames& names = GetMotionVectorNames();
    DeviceMatricesScope matrices;
    // The projection's depth range and the quad below use the same far distance, so the two must
    // be changed together.
    LoadFullScreenOrthoMatrix(device, 0.0f, camera.GetFar());
    // Both matrices are set before SetPass, so that the pass is applied with this frame's values.
    material.SetMatrix(names.previousVP.index, previousVP);
    material.SetMatrix(names.nonJitteredVP.index, nonJitteredVP);
    const int32_t channels = material.SetPass(ownDepth ? kMotionVectorOwnDepthPass : kMotionVectorCameraDepthPass, passContext);
    // A negative result means the pass could not be applied; otherwise it is the channel mask the
    // quad is drawn with.
    if (channels >= 0)
        DrawViewRayQuad(device, camera, static_cast<uint32_t>(channels), Rectf(0.0f, 0.0f, 1.0f, 1.0f), camera.GetFar());
}

// The opaque objects that draw their own motion, one record each.
void CollectMotionVectorRecords(MotionVectorRenderLoop& loop, const Shader* builtinShader, Varnith::Pass& builtinPass, int32_t builtinPassIndex,
    const Matrix4x4f& previousVP, const Matrix4x4f& nonJitteredVP)
{
    const RenderNodeQueue& queue = *loop.context->nodeQueue;
    const RenderNode* nodes = queue.GetNodes();
    const uint32_t nodeCount = static_cast<uint32_t>(queue.GetNodeCount());
    loop.records.reserve(loop.objects.size());
    for (size_t i = 0; i < loop.objects.size(); ++i)
    {
        const RenderObjectData& object = loop.objects[i];
        // An object whose node index lies outside the queue is skipped, as the lookup below would
        // read past the array.
        if (object.nodeIndex >= nodeCount)
            continue;
        const RenderNode& node = nodes[object.nodeIndex];
        int32_t ownIndex = -1;
        Varnith::Pass* own = FindMotionVectorPass(object.shader, ownIndex);
        const SharedMaterialData* ownMaterial =
            own != nullptr && object.materialIndex < node.materialCount ? node.materials[object.materialIndex].sharedMaterialData : nullptr;
        // Cleared before the test below, so a motion pass without a material to draw it does not
        // count as a reason to draw the object.
        if (ownMaterial == nullptr)
            own = nullptr;
        if (!ShouldDrawObjectMotion(node, own != nullptr))
            continue;
        MotionVectorRecord record;
        record.materialState = own != nullptr ? ownMaterial : loop.builtinMaterial;
        record.shader = own != nullptr ? object.shader : builtinShader;
        record.pass = own != nullptr ? own : &builtinPass;
        record.passIndex = own != nullptr ? ownIndex : builtinPassIndex;
        // Index into loop.objects, not into the queue. The sort moves the records alone, so this
        // stays valid as long as the objects keep their order.
        record.objectIndex = static_cast<int32_t>(i);
        record.previousViewProjection = previousVP;
        record.previousModel = node.transform.previousWorldMatrix;
        record.nonJitteredViewProjection = nonJitteredVP;
        loop.records.push_back(record);
    }
}

// Reorders loop.records in place while reading the objects and nodes, so nothing may touch the
// records until it has finished.
void SortMotionVectorRecordsJob(void* userData)
{
    MotionVectorRenderLoop& loop = *static_cast<MotionVectorRenderLoop*>(userData);
    std::sort(loop.records.begin(), loop.records.end(),
        [&loop](const MotionVectorRecord& a, const MotionVectorRecord& b) { return MotionVectorRecordLess(loop, a, b); });
}

void SetMotionLODFade(GfxDevice& device, ShaderPassContext& context, float fade)
{
    // Motion draws fade by the sign only: a fading object moves wholly.
    const float value = fade != 0.0f ? 1.0f : 0.0f;
    // Fades of 0.25 and -0.25 both store 1, and 0 stores 0; the keywords are chosen from the
    // unreduced value, sign included.
    device.GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().lodFade) = Vector4f(value, 0.0f, 0.0f, 0.0f);
    SetLODFadeKeywords(context, fade);
}

// Draws one range of the sorted records. args is the base part of a scratch made in
// RenderMotionVectorJobs, and userData is the loop shared by all the ranges, which is read here
// and never written. Keyword changes go to the scratch's own pass context, so ranges do not
// disturb one another.
void MotionVectorRenderJob(GfxDeviceAsyncCommandArgs* args, void* userData)
{
    MotionVectorRenderLoopScratch& scratch = *static_cast<MotionVectorRenderLoopScratch*>(args);
    const MotionVectorRenderLoop& loop = *static_cast<const MotionVectorRenderLoop*>(userData);
    GfxDevice& device = *scratch.device;
    const RenderNodeQueue& queue = *loop.context->nodeQueue;
    const RenderNode* nodes = queue.GetNodes();
    const MotionVectorNames& names = GetMotionVectorNames();
    ShaderPassContext& passContext = scratch.passContext;
    RenderNodeBatcher batcher(device, queue, nullptr, false, false, passContext.jobifiedRendering);
    for (uint32_t r = scratch.firstRecord; r < scratch.endRecord; ++r)
    {
        const MotionVectorRecord& record = loop.records[r];
        const RenderObjectData& object = loop.objects[static_cast<size_t>(record.objectIndex)];
        const RenderNode& node = nodes[object.nodeIndex];
        // Motion draws are never batched together.
        batcher.Flush();
        // The flush above comes before these state changes, so pending work cannot pick up the
        // fade or winding of this node.
        SetMotionLODFade(device, passContext, node.lodFade);
        // An odd number of negative scale axes mirrors the object and reverses its triangle
        // winding, which the device has to allow for when culling.
        SetWorldTransformSign(device, (node.transform.transformType & kScaleOddNegative) != 0);
        // The values up to the draw belong to this node and are set again for each record,
        // including the zeros; a flag left out when clear could keep the previous node's value.
        batcher.SetFloat(names.hasLastPositionData.index, (node.data.GetFlags() & kRendererHasLastPositionBit) != 0 ? 1.0f : 0.0f);
        batcher.SetFloat(names.forceNoMotion.index, MotionVectorModeOf(node) == kMotionVectorsForceNoMotion ? 1.0f : 0.0f);
        batcher.SetFloat(names.depthBias.index, kMotionVectorDepthBias);
        batcher.SetMatrix(names.nonJitteredVP.index, record.nonJitteredViewProjection);
        batcher.SetMatrix(names.previousVP.index, record.previousViewProjection);
        batcher.SetMatrix(names.previousM.index, record.previousModel);
        // The material, shader and pass all come from the same record, either all the object's own
        // or all built-in, so the pass index always belongs to the shader beside it.
        batcher.DrawNodeAlone(passContext, *record.materialState, record.shader, *record.pass, record.passIndex,
            RenderNodeBatchItem{ object.nodeIndex, object.subsetIndex }, kRenderNodeDrawMotionVectors);
    }
    batcher.Flush();
    // The last node may have left a fade keyword on, so both are turned off before the range ends.
    passContext.keywords.Disable(kKeywordLODFadePercentage);
    passContext.keywords.Disable(kKeywordLODFadeCrossfade);
}
}

// Takes a reference on the context and on the built-in material, which the destructor gives back;
// the caller can therefore drop its own material reference once the loop exists.
MotionVectorRenderLoop::MotionVectorRenderLoop(RenderLoopContext& loopContext, SharedMaterialData& material)
    : context(&loopContext)
    , objects(kMemTempJobAlloc)
    , records(kMemTempJobAlloc)
    , builtinMaterial(&material)
{
    loopContext.Retain();
    material.Retain();
}

MotionVectorRenderLoop::~MotionVectorRenderLoop()
{
    builtinMaterial->Release(kMemMaterial);
    context->Release();
}

// Builds the loop in temp job memory, or returns null when the allocation fails.
// RenderMotionVectors hands it back through ReleaseThreadSharedTempJob instead of deleting it.
MotionVectorRenderLoop* MotionVectorRenderLoop::Create(RenderLoopContext& context, SharedMaterialData& builtinMaterial)
{
    void* memory = MallocWithLabel(sizeof(MotionVectorRenderLoop), 16, kMemTempJobAlloc);
    return memory != nullptr ? new (memory) MotionVectorRenderLoop(context, builtinMaterial) : nullptr;
}

// Starts with an empty range, filled in by RenderMotionVectorJobs. The pass context is copied
// because each job switches keywords in it.
MotionVectorRenderLoopScratch::MotionVectorRenderLoopScratch(RenderLoopContext& renderContext, const ShaderPassContext& source)
    : context(&renderContext)
    , firstRecord(0)
    , endRecord(0)
{
    renderContext.Retain();
    passContext.CopyFrom(source);
}

MotionVectorRenderLoopScratch::~MotionVectorRenderLoopScratch()
{
    Complete();
}

// Can be called more than once: the pointer is cleared after the release, so the destructor's call
// does nothing if the reference is already gone.
void MotionVectorRenderLoopScratch::Complete()
{
    if (context != nullptr)
        context->Release();
    context = nullptr;
}

// Needs the built-in shader to be present and supported and the device to render to the motion
// texture's format. The shader is tested for null first.
bool IsMotionVectorRenderingSupported()
{
    const Shader* shader = GetMotionVectorShader();
    return shader != nullptr && shader->IsSupported() && GetGraphicsCaps().supportsRenderTextureFormat[kMotionVectorColorFormat] != 0;
}

Matrix4x4f CalculateNonJitteredViewProjection(const Camera& camera)
{
    Matrix4x4f projection = camera.GetProjectionMatrix();
    // The camera's projection stands as it is unless a separate non-jittered one was set, which
    // then replaces it.
    if (!camera.IsNonJitteredProjectionImplicit())
        camera.GetNonJitteredProjectionMatrix(projection, camera.GetNear());
    // The same device form as the camera's stored previous-frame matrix.
    GetGfxDevice().ToApiProjectionMatrix(projection, GetGraphicsCaps().usesOpenGLClipSpace, false);
    Matrix4x4f viewProjection;
    // The projection is the left operand, so a world position goes to camera space first and is
    // projected after that.
    MultiplyMatrices4x4(projection, camera.GetWorldToCameraMatrix(), viewProjection);
    return viewProjection;
}

// Camera-only nodes are refused first, whatever else holds. Otherwise one reason is enough:
// last-position data, a motion pass of the shader's own, a matrix that changed by more than the
// tolerance, or forced no motion. The last is drawn even when still, because camera motion already
// covers the target and the object has to write over it.
bool ShouldDrawObjectMotion(const RenderNode& node, bool shaderHasMotionPass)
{
    const uint32_t mode = MotionVectorModeOf(node);
    if (mode == kMotionVectorsCameraOnly)
        return false;
    return (node.data.GetFlags() & kRendererHasLastPositionBit) != 0 || shaderHasMotionPass
        || !CompareApproximately(node.transform.worldMatrix, node.transform.previousWorldMatrix, kMotionVectorMatrixTolerance)
        || mode == kMotionVectorsForceNoMotion;
}

// Looks through the active sub-shader for the first pass with the motion vector light mode; later
// ones are ignored. passIndex is -1 whenever null is returned, and otherwise indexes that
// sub-shader's passes.
Varnith::Pass* FindMotionVectorPass(const Shader* shader, int32_t& passIndex)
{
    passIndex = -1;
    const Varnith::SubShader* subShader = ActiveSubShader(shader);
    if (subShader == nullptr)
        return nullptr;
    for (size_t i = 0; i < subShader->passes.size(); ++i)
    {
        if (subShader->passes[i]->state.lightMode == Varnith::kLightModeMotionVectors)
        {
            passIndex = static_cast<int32_t>(i);
            return subShader->passes[i];
        }
    }
    return nullptr;
}

// Compares key by key, moving on only at a tie. Swapped operands reverse the direction, as for
// sortingData, canvasBatchIndex and the exact sortDistance, while the coarse distance runs
// forward.
bool MotionVectorRecordLess(const MotionVectorRenderLoop& loop, const MotionVectorRecord& a, const MotionVectorRecord& b)
{
    const RenderObjectData& ra = loop.objects[static_cast<size_t>(a.objectIndex)];
    const RenderObjectData& rb = loop.objects[static_cast<size_t>(b.objectIndex)];
    const RenderNode* nodes = loop.context->nodeQueue->GetNodes();
    const RenderNode& na = nodes[ra.nodeIndex];
    const RenderNode& nb = nodes[rb.nodeIndex];
    int32_t c = CompareSortAscending(ra.sortingKey, rb.sortingKey);
    if (c == 0)
        c = CompareSortAscending(ra.queue, rb.queue);
    if (c == 0)
        c = CompareSortAscending(CoarseSortDistance(ra.sortDistance), CoarseSortDistance(rb.sortDistance));
    if (c == 0)
        c = CompareSortAscending(rb.sortingData, ra.sortingData);
    if (c == 0)
        c = CompareSortAscending(rb.sortDistance, ra.sortDistance);
    if (c == 0)
        c = CompareSortAscending(nb.canvasBatchIndex, na.canvasBatchIndex);
    // Each object yields at most one record, so this last key never ties between two records. It
    // makes the order total, which matters because std::sort does not keep equal elements in
    // place.
    if (c == 0)
        c = CompareSortAscending(a.objectIndex, b.objectIndex);
    return c < 0;
}

JobFence ScheduleMotionVectorSort(MotionVectorRenderLoop& loop)
{
    JobFence sorted;
    // Without a job queue the sort runs here and now, and the fence returned stays empty; the
    // caller skips its wait for an empty fence.
    if (GetJobQueue() == nullptr)
        SortMotionVectorRecordsJob(&loop);
    else
        ScheduleJob(sorted, &SortMotionVectorRecordsJob, &loop);
    return sorted;
}

// Splits the records into consecutive ranges, one scratch for each, and passes the sort fence
// along so that drawing follows the sort. With no records or no memory for the scratches it
// returns without using the fence, so the caller must still wait on it.
void RenderMotionVectorJobs(MotionVectorRenderLoop& loop, const JobFence& sorted, const ShaderPassContext& passContext)
{
    const uint32_t count = static_cast<uint32_t>(loop.records.size());
    if (count == 0)
        return;
    // At least 1, as the count divides below.
    const uint32_t jobs = static_cast<uint32_t>(std::max(GetWorkerThreadCount(), 1));
    // 1000 records on 4 workers give 1000 / 4 + 1 = 251 per job and 4 jobs, the last with 247. 300
    // records on 8 workers would give 38, so the minimum of 128 applies and 3 jobs take 128, 128
    // and 44.
    const uint32_t perJob = std::max<uint32_t>(kMotionVectorMinRecordsPerJob, count / jobs + 1);
    const uint32_t scratchCount = (count + perJob - 1) / perJob;
    MotionVectorRenderLoopScratch* scratches =
        static_cast<MotionVectorRenderLoopScratch*>(MallocWithLabel(scratchCount * sizeof(MotionVectorRenderLoopScratch), 16, kMemTempJobAlloc));
    if (scratches == nullptr)
        return;
    dynamic_array<GfxDeviceAsyncCommandArgs*> args(kMemTempJobAlloc);
    for (uint32_t j = 0; j < scratchCount; ++j)
    {
        // The memory is raw, so each scratch is constructed in place, and the loop further down
        // runs each destructor before the block is freed.
        MotionVectorRenderLoopScratch& scratch = *new (&scratches[j]) MotionVectorRenderLoopScratch(*loop.context, passContext);
        scratch.firstRecord = j * perJob;
        // Cut at count, since the last range is usually shorter than perJob.
        scratch.endRecord = std::min(count, (j + 1) * perJob);
        args.push_back(&scratch);
    }
    GetGfxDevice().ExecuteAsync(static_cast<int32_t>(scratchCount), &MotionVectorRenderJob, args.data(), &loop, sorted);
    for (uint32_t j = 0; j < scratchCount; ++j)
        scratches[j].~MotionVectorRenderLoopScratch();
    FreeWithLabel(scratches, kMemTempJobAlloc);
}

// Runs the whole motion vector step for the context's camera. The checks come first and return
// before any target changes, so a camera that does not qualify keeps its state and the global
// texture is not set.
void RenderMotionVectors(RenderLoopContext& context)
{
    Camera* camera = context.camera;
    ShaderPassContext* passContext = ShaderPassContext::GetGlobal();
    if (camera == nullptr || passContext == nullptr)
        return;
    const int32_t wanted = kCameraDepthTextureDepth | kCameraDepthTextureMotionVectors;
    // Both bits are required: a camera asking for motion vectors but not for depth is skipped.
    if ((camera->GetDepthTextureMode() & wanted) != wanted || !IsMotionVectorRenderingSupported())
        return;
    Shader* shader = GetMotionVectorShader();
    const Varnith::SubShader* subShader = ActiveSubShader(shader);
    if (subShader == nullptr || subShader->passes.size() < static_cast<size_t>(kMotionVectorBuiltinPasses))
        return;
    // The lookup may yield null, at the first use or after the material was destroyed.
    // CheckCustomRenderPathShader gets that null and the shader, and the id is stored again below
    // because the material may be a different one.
    Material* material = static_cast<Material*>(InstanceIDToObject(s_MotionVectorMaterialID));
    material = CheckCustomRenderPathShader(shader, material, kMotionVectorBuiltinPasses);
    if (material == nullptr)
        return;
    s_MotionVectorMaterialID = material->GetInstanceID();
    // This reference has to be given back on every way out: in the early return below, or once the
    // loop has been created with its own.
    SharedMaterialData* builtin = material->AcquireSharedData();
    if (builtin == nullptr)
        return;
    const Matrix4x4f previousVP = camera->GetPreviousViewProjection();
    const Matrix4x4f nonJitteredVP = CalculateNonJitteredViewProjection(*camera);
    const Shader* builtinShader = material->GetShader();
    int32_t builtinPassIndex = -1;
    // The object pass is found by its light mode, whereas the camera passes are fixed indices.
    Varnith::Pass* builtinPass = FindMotionVectorPass(builtinShader, builtinPassIndex);
    RenderTexture* target = camera->GetCurrentTargetTexture();
    // The camera's depth can be shared when it renders to a texture without multisampling. In that
    // case target is known not to be null, which the depth and size choices below rely on.
    const bool ownDepth = target == nullptr || target->GetAntiAliasing() >= 2;
    RenderTexture* motion = builtinPass != nullptr ? GetMotionVectorTexture(ownDepth) : nullptr;
    if (motion == nullptr)
    {
        builtin->Release(kMemMaterial);
        return;
    }

    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = motion->GetColorSurface();
    RenderSurfaceBase* depth = motion->GetDepthSurface();
    // The depth buffer set on the camera goes before the one belonging to its target texture.
    if (!ownDepth)
        depth = camera->GetTargetDepthBuffer() != nullptr ? camera->GetTargetDepthBuffer() : target->GetDepthSurface();
    GraphicsHelper::SetRenderTargets(device, 1, &color, depth, 0, 0, 0, 0);
    const RectInt pixels = camera->GetScreenViewportRectInt();
    // With its own depth the viewport takes the camera's pixel size and starts at 0, 0, dropping
    // the rectangle's offset; with shared depth it takes the full size of the target that the
    // depth belongs to.
    const int32_t width = ownDepth ? pixels.width : target->GetWidth();
    const int32_t height = ownDepth ? pixels.height : target->GetHeight();
    device.SetViewport(RectInt{ 0, 0, width, height });
    // Has to precede the object draws, which replace the camera's motion where objects move on
    // their own.
    DrawCameraMotion(device, *camera, *material, ownDepth, previousVP, nonJitteredVP, *passContext);

    MotionVectorRenderLoop* loop = MotionVectorRenderLoop::Create(context, *builtin);
    builtin->Release(kMemMaterial);
    if (loop != nullptr)
    {
        // The records are collected as indices into this list, so it is filled first and must not
        // be reordered afterwards.
        loop->objects = context.opaqueObjects;
        CollectMotionVectorRecords(*loop, builtinShader, *builtinPass, builtinPassIndex, previousVP, nonJitteredVP);
        JobFence sorted = ScheduleMotionVectorSort(*loop);
        RenderMotionVectorJobs(*loop, sorted, *passContext);
        // The sort may still be using the loop if RenderMotionVectorJobs returned early, so the
        // loop is released only after this wait.
        if (!sorted.IsEmpty())
            WaitForJobFence(sorted);
        device.ReleaseThreadSharedTempJob(loop);
    }
    // Puts the camera's target back after the switch to the motion texture. This and the global
    // texture are also set when the loop could not be allocated, leaving the camera's motion alone
    // in the texture.
    camera->SetActiveTargetForRender();
    passContext->globalProperties.SetTexture(GetMotionVectorNames().texture.index, motion);
}
