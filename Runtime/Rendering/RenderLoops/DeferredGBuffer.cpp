// The G-buffer pass of the deferred shading loop: its targets, their clears
// and the render jobs that draw every deferred object's DEFERRED passes
// with the object's stencil reference.
#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

namespace
{
// The shadow mask's type stands apart from the run 10 to 13 that belongs to the four main targets.
enum : int32_t
{
    kGBufferFirstType = 10,
    kShadowMaskType = 16,
    kGBufferLinearFormat = 8,
    kClearFlagsNothing = 4
};
enum : uint32_t
{
    // Colour contents not loaded; with depth not loaded either.
    kBindColorNotLoaded = RenderTexture::kActiveKeepViewport | RenderTexture::kActiveDontLoadColor,
    kBindNothingLoaded = kBindColorNotLoaded | RenderTexture::kActiveDontLoadDepth
};
const char* const kGBufferName = "Deferred GBuffer";

// Returns a temporary target of the camera's size, or null when the stack gives none. It is
// created here if need be, so that its surface is ready to bind.
RenderTexture* MakeGBufferTarget(CameraStackState& stack, int32_t type, int32_t format, bool sRGB)
{
    RenderTexture* texture =
        stack.GetTemporary(type, kDeferredCameraSize, kDeferredCameraSize, 0, format, 0, sRGB ? kTempBufferReadWriteSRGB : kTempBufferReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(kGBufferName);
    texture->SetFilterMode(0);
    if (!texture->IsCreated())
        texture->Create();
    return texture;
}

// Fills the target slots. Without a render manager or stack they all stay null, which the caller
// takes as a failed setup.
void MakeGBufferTargets(const Camera& camera, int32_t shadowMaskMode, DeferredGBuffer& out)
{
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
    if (stack == nullptr)
        return;
    // Slots 2 and 3 want format 8 and fall back to format 0 on a device that can't render to it.
    const int32_t linear = GetGraphicsCaps().supportsRenderTextureFormat[kGBufferLinearFormat] != 0 ? kGBufferLinearFormat : 0;
    out.targets[0] = MakeGBufferTarget(*stack, kGBufferFirstType, 0, true);
    out.targets[1] = MakeGBufferTarget(*stack, kGBufferFirstType + 1, 0, true);
    out.targets[2] = MakeGBufferTarget(*stack, kGBufferFirstType + 2, linear, false);
    // With HDR the lighting goes straight to the camera's target; null then means the back buffer,
    // which GBufferSurfaces puts in.
    out.targets[3] = camera.GetHDR() ? camera.GetCurrentTargetTexture() : MakeGBufferTarget(*stack, kGBufferFirstType + 3, linear, false);
    if (shadowMaskMode == kDeferredShadowMaskTarget)
        out.targets[4] = MakeGBufferTarget(*stack, kShadowMaskType, 0, false);
}

// The targets' colour surfaces; the back buffer's for a lighting target
// that is the camera's back buffer.
int32_t GBufferSurfaces(const DeferredGBuffer& gbuffer, int32_t count, RenderSurfaceBase** surfaces)
{
    for (int32_t i = 0; i < count; ++i)
        surfaces[i] = gbuffer.targets[i] != nullptr ? gbuffer.targets[i]->GetColorSurface() : GetGfxDevice().GetBackBufferColorSurface();
    return count;
}

// Clears the shadow mask alone first and the four main targets next, since one Clear has a single
// colour for all bound targets and the mask needs white, the others zero. It ends with all targets
// bound together, ready for the jobs.
void ClearGBuffer(Camera& camera, DeferredGBuffer& gbuffer)
{
    GfxDevice& device = GetGfxDevice();
    // A camera that clears nothing keeps its depth and stencil, so depth must then be loaded and
    // only colour is cleared.
    const bool keepDepth = camera.GetClearFlags() == kClearFlagsNothing;
    const uint32_t bindFlags = keepDepth ? kBindColorNotLoaded : kBindNothingLoaded;
    const uint32_t clearFlags = keepDepth ? uint32_t(kGfxClearColor) : uint32_t(kGfxClearColor | kGfxClearDepth | kGfxClearStencil);
    RenderSurfaceBase* surfaces[kDeferredGBufferTargetCount] = {};
    if (gbuffer.targets[4] != nullptr)
    {
        surfaces[0] = gbuffer.targets[4]->GetColorSurface();
        GraphicsHelper::SetRenderTargets(device, 1, surfaces, gbuffer.depth, 0, -1, 0, bindFlags);
        device.Clear(clearFlags, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    }
    GBufferSurfaces(gbuffer, 4, surfaces);
    GraphicsHelper::SetRenderTargets(device, 4, surfaces, gbuffer.depth, 0, -1, 0, bindFlags);
    device.Clear(clearFlags, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // Slots 0 to 3 still hold the main surfaces, so only the mask is added. This bind passes no
    // don't-load flags, because the cleared contents must now survive.
    if (gbuffer.targets[4] != nullptr)
    {
        surfaces[4] = gbuffer.targets[4]->GetColorSurface();
        GraphicsHelper::SetRenderTargets(device, 5, surfaces, gbuffer.depth, 0, -1, 0, 0);
    }
}
}

// The first source that applies wins: the camera's explicit depth buffer, then its target
// texture's depth, then the back buffer's.
RenderSurfaceBase* GetDeferredDepthSurface(const Camera& camera)
{
    if (RenderSurfaceBase* explicitDepth = camera.GetTargetDepthBuffer())
        return explicitDepth;
    if (const RenderTexture* target = camera.GetCurrentTargetTexture())
        return target->GetDepthSurface();
    return GetGfxDevice().GetBackBufferDepthSurface();
}

// Gets the targets, clears them, then draws the deferred objects through render jobs between the
// two G-buffer events. If a needed target is missing it returns before either event fires, with
// some of the slots possibly filled.
void BuildDeferredGBuffer(DeferredRenderLoop& loop, const DeferredRenderLoopScratch& preparation, ShaderPassContext& passContext, DeferredGBuffer& out)
{
    out = DeferredGBuffer{};
    RenderLoopContext& context = *loop.context;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    device.SetMirroredWinding(false);
    // One stencil state serves all jobs; only the reference changes per object.
    const GfxStencilState stencil = MakeGBufferStencilState();
    const DeviceStencilState* stencilState = device.CreateStencilState(stencil);
    MakeGBufferTargets(camera, preparation.shadowMaskMode, out);
    out.targetCount = out.targets[4] != nullptr ? 5 : 4;
    out.depth = GetDeferredDepthSurface(camera);

    // Slot 3 isn't tested because null there stands for the back buffer, and slot 4 is optional.
    if (out.targets[0] == nullptr || out.targets[1] == nullptr || out.targets[2] == nullptr)
        return;
    if (camera.GetHDR())
    {
        camera.SetActiveTargetForRender();
        camera.Clear(false);
    }
    ClearGBuffer(camera, out);
    device.SetViewMatrix(context.viewMatrix);
    FireCameraEvent(&camera, kCameraEventBeforeGBuffer, passContext, context.commandBufferNodeQueue);

    const uint32_t count = static_cast<uint32_t>(loop.drawOrder.size());
    const uint32_t jobs = static_cast<uint32_t>(std::max(device.GetRenderJobCount(), 1));
    // Splits the draw order into ranges of perJob objects, the last one taking the rest. The + 1
    // keeps the number of ranges within jobs: 100 objects on 4 jobs with minimum 1 give 100 / 4 +
    // 1 = 26 per job and (100 + 25) / 26 = 4 ranges, the last from 78 to 100. With minimum 64
    // there are 2 ranges, 0 to 64 and 64 to 100.
    const uint32_t perJob = std::max(static_cast<uint32_t>(std::max(device.GetMinRenderJobItems(), 1)), count / jobs + 1);
    const uint32_t scratchCount = count == 0 ? 0 : (count + perJob - 1) / perJob;
    if (scratchCount > 0)
    {
        DeferredRenderLoopScratch* scratches =
            static_cast<DeferredRenderLoopScratch*>(MallocWithLabel(scratchCount * sizeof(DeferredRenderLoopScratch), 16, kMemTempJobAlloc));
        // When the allocation fails the objects go undrawn, yet the closing event still fires.
        if (scratches != nullptr)
        {
            dynamic_array<GfxDeviceAsyncCommandArgs*> args(kMemTempJobAlloc);
            for (uint32_t j = 0; j < scratchCount; ++j)
            {
                // Built in raw memory by placement new, which is why the destructors are called by
                // hand before the memory is freed.
                DeferredRenderLoopScratch& scratch = *new (&scratches[j]) DeferredRenderLoopScratch(context, passContext);
                scratch.stencilState = stencilState;
                scratch.first = j * perJob;
                scratch.end = std::min(count, (j + 1) * perJob);
                scratch.shadowMaskMode = preparation.shadowMaskMode;
                scratch.mainLightShadowMask = preparation.mainLightShadowMask;
                args.push_back(&scratch);
            }
            // The scratches are destroyed right after this call, so no job may touch its scratch
            // once it returns. The loop is shared by all jobs, which only read it.
            device.ExecuteAsync(static_cast<int32_t>(scratchCount), &DeferredGBufferJob, args.data(), &loop, JobFence());
            for (uint32_t j = 0; j < scratchCount; ++j)
                scratches[j].~DeferredRenderLoopScratch();
            FreeWithLabel(scratches, kMemTempJobAlloc);
        }
    }
    FireCameraEvent(&camera, kCameraEventAfterGBuffer, passContext, context.commandBufferNodeQueue);
}

// Draws one scratch's range of the draw order. Consecutive objects with equal state gather in the
// batcher, and a change flushes it before new state is set. Each job has its own batcher and last
// values, so a batch never spans two ranges.
void DeferredGBufferJob(GfxDeviceAsyncCommandArgs* args, void* userData)
{
    DeferredRenderLoopScratch& scratch = *static_cast<DeferredRenderLoopScratch*>(args);
    const DeferredRenderLoop& loop = *static_cast<const DeferredRenderLoop*>(userData);
    GfxDevice& device = *scratch.device;
    const RenderNodeQueue& queue = *loop.context->nodeQueue;
    const RenderNode* nodes = queue.GetNodes();
    ShaderPassContext& passContext = scratch.passContext;
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    values.GetWritableVector(builtins.lightmapST) = Vector4f(1, 1, 0, 0);
    values.GetWritableVector(builtins.dynamicLightmapST) = Vector4f(1, 1, 0, 0);
    values.GetWritableVector(builtins.lodFade) = Vector4f(0, 0, 0, 0);
    if ((loop.flags & kDeferredLoopReflections) != 0)
    {
        // The reflections pass reflects; the objects themselves none.
        for (int32_t texture : { builtins.specCube0Texture, builtins.specCube1Texture })
        {
            BuiltinTextureEntry& entry = values.GetWritableTexture(texture);
            entry.textureID = static_cast<int32_t>(GetBlackCubeTextureID());
            entry.dimension = 4;
        }
    }
    RenderNodeBatcher batcher(device, queue, nullptr, (loop.flags & kDeferredLoopDynamicBatching) != 0, true, passContext.jobifiedRendering);
    const SharedMaterialData* lastMaterial = nullptr;
    const Varnith::Pass* lastPass = nullptr;
    uint32_t lastReference = ~0u;
    uint32_t lastLightmapWord = ~0u;
    ILightModule* lights = GetLightModule();
    if (lights != nullptr)
        lights->SetLightmapDecodeValues(loop.lightmapDecode[0], loop.lightmapDecode[1], passContext.globalProperties);
    for (uint32_t i = scratch.first; i < scratch.end; ++i)
    {
        const uint32_t objectIndex = loop.drawOrder[i];
        // Forward objects keep their place in the shared draw order and are passed over here.
        if ((loop.objectFlags[objectIndex] & kDeferredObjectForward) != 0)
            continue;
        const RenderObjectData& object = loop.objects[objectIndex];
        const int32_t subShaderIndex = GetDeferredSubShader(object, kDeferredShadingPathSlot);
        if (subShaderIndex < 0)
            continue;
        const RenderNode& node = nodes[object.nodeIndex];
        // A material index past the node's count is treated as no material, and the object is
        // skipped.
        const SharedMaterialData* material = object.materialIndex < node.materialCount ? node.materials[object.materialIndex].sharedMaterialData : nullptr;
        if (material == nullptr)
            continue;
        const Varnith::SubShader& subShader = *object.shader->GetRuntimeShader()->subShaders[static_cast<size_t>(subShaderIndex)];
        const bool within = (loop.objectFlags[objectIndex] & kDeferredObjectWithinShadowDistance) != 0;
        // Packs lighting facts and layer bits for the stencil. The layer bits come from
        // loop.layerTable, which the light draws also read to exclude layers, so the table must
        // stay the same until they are done.
        const uint32_t reference = GetObjectStencilReference(HasStaticLightmap(node), IsProbeLitNode(node, loop.probes), within,
            GetLayerStencilValue(loop.layerTable, node.layer));
        const uint32_t lightmapWord = LightmapWordOf(node);
        for (size_t p = 0; p < subShader.passes.size(); ++p)
        {
            Varnith::Pass* pass = subShader.passes[p];
            if (pass->state.lightMode != Varnith::kLightModeDeferred || IsDeferredPassDisabled(*material, Varnith::kLightModeDeferred))
                continue;
            // The null lastPass makes the first draw count as a change. CanAddNode is asked last,
            // only when all the tracked state is equal. A subshader with two deferred passes
            // changes pass at every step, so two such objects in a row make four batches.
            const bool changed = pass != lastPass || material != lastMaterial || reference != lastReference || lightmapWord != lastLightmapWord
                || batcher.CanAddNode(node, node.batchKey[0]) != kBatchBreakNone;
            if (changed)
            {
                // Queued nodes belong to the old state and must be drawn before any of it is
                // replaced.
                batcher.Flush();
                lastPass = pass;
                lastMaterial = material;
                lastReference = reference;
                lastLightmapWord = lightmapWord;
                if (lights != nullptr)
                    lights->SetupLightmaps(device, *loop.context->scene, passContext, lightmapWord);
                // An odd number of negative scale axes reverses the triangle winding, so culling
                // needs the sign.
                SetWorldTransformSign(device, (node.transform.transformType & kScaleOddNegative) != 0);
                SetLODFadeKeywords(passContext, node.lodFade);
                batcher.ApplyPass(passContext, *material, object.shader, *pass, static_cast<int32_t>(p), kBatcherPassInstancing);
                // Set after ApplyPass so that this stencil state is the one in force at the draw,
                // whatever the pass itself sets.
                device.SetStencilState(scratch.stencilState, static_cast<int32_t>(reference) | device.GetUserStateValue());
            }
            batcher.AddNode(RenderNodeBatchItem{ object.nodeIndex, object.subsetIndex });
        }
    }
    batcher.Flush();
    // Batching may leave instancing on, so it is turned off for the context's next user.
    passContext.keywords.Disable(kKeywordInstancingOn);
}
