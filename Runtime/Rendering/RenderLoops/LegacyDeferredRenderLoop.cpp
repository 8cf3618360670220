/*
 * Renders a camera's opaque objects in the legacy deferred manner: a first geometry pass writes
 * normals and stencil, the lights are added up in a light buffer, and a second geometry pass draws
 * the objects with that buffer. The steps share one DeferredRenderLoop, whose draw order both
 * geometry passes follow and whose receiver bounds and forward list the normals pass fills, so
 * that pass has to come before the lights. Textures travel between steps as global properties of
 * the pass context. Objects without a legacy subshader or a material go to the forward list for
 * the caller to draw.
 */
#include "Runtime/Rendering/RenderLoops/LegacyDeferredRenderLoop.h"

#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DeferredDrawOrder.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

namespace
{
enum : int32_t
{
    kNormalsType = 7,
    kLightBufferType = 8,
    kBasePassDepthType = 6,
    kFakeLightBufferSize = 16,
    kFormatDepth = 1,
    kDepthFormat24 = 2,
    kFormatDefaultHDR = 9,
    kClearFlagsNothing = 4
};
enum : uint32_t { kBindColorNotLoaded = 4, kBindNothingLoaded = 12, kLightingFlagProbes = 1u << 1 };

struct LegacyNames
{
    LegacyNames()
    {
        depthTexture.Init("_CameraDepthTexture");
        lastDepthTexture.Init("_LastCameraDepthTexture");
        normalsTexture.Init("_CameraNormalsTexture");
        lastNormalsTexture.Init("_LastCameraNormalsTexture");
        lightBuffer.Init("_LightBuffer");
    }
    Varnith::FastPropertyName depthTexture;
    Varnith::FastPropertyName lastDepthTexture;
    Varnith::FastPropertyName normalsTexture;
    Varnith::FastPropertyName lastNormalsTexture;
    Varnith::FastPropertyName lightBuffer;
};

const LegacyNames& GetLegacyNames()
{
    // Built on the first call rather than during static initialisation, then reused for each
    // frame.
    static const LegacyNames names;
    return names;
}

int32_t s_LegacyMaterialID = 0;

// Null when there is no render manager, which MakeTarget turns into a missing target instead of a
// crash.
CameraStackState* CurrentStack()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentStackState() : nullptr;
}

// Takes a temporary texture from the current camera stack, or null without a stack or when the
// request fails. Callers must handle null, and none of them releases the texture, since it was
// obtained from the stack.
RenderTexture* MakeTarget(int32_t type, int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, const char* name)
{
    CameraStackState* stack = CurrentStack();
    RenderTexture* texture = stack != nullptr ? stack->GetTemporary(type, width, height, depthFormat, colorFormat, 0, kTempBufferReadWriteLinear, 1) : nullptr;
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    // A temporary may come back already created, in which case it is used as it is.
    if (!texture->IsCreated())
        texture->Create();
    return texture;
}

// Null when the object's material index lies past the node's materials or the slot is empty. The
// passes treat such an object as not drawable.
const SharedMaterialData* MaterialOf(const RenderObjectData& object, const RenderNode& node)
{
    return object.materialIndex < node.materialCount ? node.materials[object.materialIndex].sharedMaterialData : nullptr;
}


// Draws every pass of the light mode of each object with a legacy
// subshader, in draw order; setup runs before a pass is applied and may
// veto the object.
template<class Setup>
void DrawLegacyPasses(DeferredRenderLoop& loop, ShaderPassContext& context, int32_t lightMode, const Setup& setup)
{
    GfxDevice& device = GetGfxDevice();
    const RenderNodeQueue& queue = *loop.context->nodeQueue;
    const RenderNode* nodes = queue.GetNodes();
    RenderNodeBatcher batcher(device, queue, nullptr, false, true, context.jobifiedRendering);
    // Null matches no real pass, so the first object goes through the full state setup below.
    const Varnith::Pass* lastPass = nullptr;
    const SharedMaterialData* lastMaterial = nullptr;
    uint32_t lastReference = ~0u;
    for (uint32_t index : loop.drawOrder)
    {
        const RenderObjectData& object = loop.objects[index];
        const RenderNode& node = nodes[object.nodeIndex];
        const int32_t subShaderIndex = GetDeferredSubShader(object, kLegacyDeferredPathSlot);
        const SharedMaterialData* material = MaterialOf(object, node);
        uint32_t reference = 0;
        // Setup is called even for objects that can't be drawn, so that the normals pass can hand
        // them to the forward list. It must return false for them, because the code below indexes
        // with subShaderIndex and dereferences the material without checking again.
        if (!setup(index, object, node, subShaderIndex >= 0 && material != nullptr, reference))
            continue;
        const Varnith::SubShader& subShader = *object.shader->GetRuntimeShader()->subShaders[static_cast<size_t>(subShaderIndex)];
        for (size_t p = 0; p < subShader.passes.size(); ++p)
        {
            Varnith::Pass* pass = subShader.passes[p];
            if (pass->state.lightMode != lightMode || IsDeferredPassDisabled(*material, lightMode))
                continue;
            // A batch can continue only with the same pass, material and stencil reference, and
            // when the batcher accepts the node. Two lightmapped objects on layers with different
            // stencil values, for example, end up in separate batches even with one material.
            if (pass != lastPass || material != lastMaterial || reference != lastReference || batcher.CanAddNode(node, node.batchKey[0]) != kBatchBreakNone)
            {
                // Nodes already queued are drawn with the state they were added under, so the
                // flush has to come before any keyword, sign or pass is changed.
                batcher.Flush();
                lastPass = pass;
                lastMaterial = material;
                lastReference = reference;
                SetLODFadeKeywords(context, node.lodFade);
                SetWorldTransformSign(device, (node.transform.transformType & kScaleOddNegative) != 0);
                batcher.ApplyPass(context, *material, object.shader, *pass, static_cast<int32_t>(p), kBatcherPassInstancing);
                // Set after the pass is applied, so that this stencil state is the one in force
                // for the batch. The device's user bits are merged into the reference. A reference
                // of 0 leaves the stencil alone, which is how the final pass goes through here.
                if (reference != 0)
                    device.SetStencilState(device.CreateStencilState(MakeGBufferStencilState()), static_cast<int32_t>(reference) | device.GetUserStateValue());
            }
            batcher.AddNode(RenderNodeBatchItem{ object.nodeIndex, object.subsetIndex });
        }
    }
    // The last batch is still queued when the loop ends. The instancing keyword is then switched
    // off so that draws made outside the batcher don't inherit it.
    batcher.Flush();
    context.keywords.Disable(kKeywordInstancingOn);
}

// Draws normals into a temporary target with the camera's depth, and on the way marks each drawn
// object in the stencil, grows the shadow receiver bounds and sorts out the objects left to
// forward rendering. Returns null when the target can't be had.
RenderTexture* RenderLegacyNormalsPass(DeferredRenderLoop& loop, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *loop.context->camera;
    device.SetMirroredWinding(false);
    RenderTexture* buffer = MakeTarget(kNormalsType, kDeferredCameraSize, kDeferredCameraSize, 0, 0, "Deferred NormalsSpec");
    if (buffer == nullptr)
        return nullptr;
    // A camera that clears nothing expects the depth from earlier rendering to count, so depth is
    // loaded and just the colour is cleared. Otherwise colour, depth and stencil all start fresh
    // and nothing needs loading.
    const bool keepDepth = camera.GetClearFlags() == kClearFlagsNothing;
    RenderSurfaceBase* color = buffer->GetColorSurface();
    GraphicsHelper::SetRenderTargets(device, 1, &color, GetDeferredDepthSurface(camera), 0, -1, 0, keepDepth ? kBindColorNotLoaded : kBindNothingLoaded);
    device.Clear(keepDepth ? uint32_t(kGfxClearColor) : uint32_t(kGfxClearColor | kGfxClearDepth | kGfxClearStencil), ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(loop.context->viewMatrix);
    FireCameraEvent(&camera, kCameraEventBeforeGBuffer, context, loop.context->commandBufferNodeQueue);
    const Matrix4x4f& view = loop.context->viewMatrix;
    const Vector3f viewAxis(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    DrawLegacyPasses(loop, context, Varnith::kLightModePrepassBase,
        [&loop, &viewAxis](uint32_t, const RenderObjectData& object, const RenderNode& node, bool drawable, uint32_t& reference) {
            const bool within = IsWithinShadowDistance(object, node.transform.worldBounds, viewAxis, loop.shadowDistance);
            const bool receiverWithin = within && (node.data.GetFlags() & kRendererReceiveShadowsBit) != 0;
            // Done before the drawable test on purpose: objects that will be drawn forward receive
            // shadows as well, so the maps have to cover them too.
            if (receiverWithin)
                GrowDeferredReceiverBounds(loop.receiverBounds, node.transform.worldBounds);
            if (!drawable)
            {
                loop.forwardList->push_back(object);
                // Records that at least one object in the forward list receives shadows within the
                // shadow distance.
                if (receiverWithin)
                    loop.forwardReceivers.store(1);
                return false;
            }
            // The reference combines lightmap, light probe, shadow distance and layer information,
            // so the lighting can tell from the stencil what kind of surface a pixel belongs to.
            reference = GetObjectStencilReference(HasStaticLightmap(node), IsProbeLitNode(node, loop.probes), within,
                GetLayerStencilValue(loop.layerTable, node.layer));
            return true;
        });
    FireCameraEvent(&camera, kCameraEventAfterGBuffer, context, loop.context->commandBufferNodeQueue);
    return buffer;
}

// Binds the light buffer (made by the first light) with the depth and
// clears it to no light.
RenderTexture* BeginLightBuffer(Camera& camera, int32_t width, int32_t height, RenderSurfaceBase* depth, int32_t format, const char* name)
{
    RenderTexture* buffer = MakeTarget(kLightBufferType, width, height, 0, format, name);
    if (buffer == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = buffer->GetColorSurface();
    // The colour is about to be cleared and needn't be loaded, but the depth must keep its
    // contents for the lights.
    GraphicsHelper::SetRenderTargets(device, 1, &color, depth, 0, -1, 0, kBindColorNotLoaded);
    // No light is 0 with HDR and 1 without it. The final pass relies on the same convention when
    // it falls back to a black or a white texture.
    const float clear = camera.GetHDR() ? 0.0f : 1.0f;
    device.Clear(kGfxClearColor, ColorRGBAf(clear, clear, clear, clear), 1.0f, 0);
    return buffer;
}

// Adds the collected lights into one buffer and returns it. It is null when the lighting material
// is missing or no target could be made; the final pass then uses a plain texture in its place.
RenderTexture* RenderLegacyLightBuffer(DeferredRenderLoop& loop, const DeferredLightList& list, RenderTexture* depthTexture, RenderTexture* normals,
    RenderSurfaceBase* depth, const Vector4f& shadowFade, ShaderPassContext& context)
{
    Material* material = GetRenderPathMaterial(GetBuiltinSettingShader(kLegacyDeferredLighting, false), 1, s_LegacyMaterialID);
    if (material == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *loop.context->camera;
    const LegacyNames& names = GetLegacyNames();
    // The depth and normals are bound under the last-camera names as well, so shaders that read
    // either name see this camera's textures.
    if (GetGraphicsCaps().hasDepthTextures && depthTexture != nullptr)
    {
        context.globalProperties.SetTexture(names.depthTexture.index, depthTexture);
        context.globalProperties.SetTexture(names.lastDepthTexture.index, depthTexture);
    }
    if (normals != nullptr)
    {
        context.globalProperties.SetTexture(names.normalsTexture.index, normals);
        context.globalProperties.SetTexture(names.lastNormalsTexture.index, normals);
    }
    // Light shapes must fill their pixels even in a wireframe view, so wireframe is off for the
    // lighting and restored at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetMirroredWinding(false);
    const DeviceStencilState* stencilOff = device.CreateStencilState(MakeStencilOffState());
    device.SetStencilState(stencilOff, 0);
    RenderTexture* buffer = nullptr;
    {
        // The scope limits matrix changes made for the lights to this block, so the steps after it
        // are not affected by the identity world matrix.
        DeviceMatricesScope matrices;
        device.SetWorldMatrix(Matrix4x4f::identity);
        FireCameraEvent(&camera, kCameraEventBeforeLighting, context, nullptr);
        const QualitySetting* quality = GetCurrentQualityLevel();
        const int32_t format = camera.GetHDR() ? kFormatDefaultHDR : 0;
        const auto draw = [&](const DeferredLight& light) {
            // The buffer is made by the first light that is drawn, so a view without lights never
            // pays for a camera-sized one. If that fails, the light is skipped and the next one
            // tries again.
            if (buffer == nullptr)
                buffer = BeginLightBuffer(camera, kDeferredCameraSize, kDeferredCameraSize, depth, format, "Light Buffer");
            if (buffer == nullptr)
                return;
            const DeferredLightTarget into = { buffer->GetColorSurface(), depth, camera.GetHDR() ? 1 : 0, false };
            RenderDeferredLight(loop, light, quality, into, shadowFade, *material, context);
        };
        for (const DeferredLight* light : list.entries)
            draw(*light);
        // The main light is held apart from the other entries and drawn after them.
        if (list.mainLight != nullptr)
            draw(*list.mainLight);
    }
    // Each light sets its own shadow keywords and fade values, so both are put back here;
    // otherwise the final pass would draw with those of the last light.
    ClearShadowKeywords(context);
    device.GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().lightmapFade) = Vector4f(shadowFade.x, shadowFade.y, 1, 1);
    device.SetStencilState(stencilOff, 0);
    if (buffer == nullptr)
    {
        // No light was drawn, yet the shaders of the final pass still sample the buffer. A 16 by
        // 16 one cleared to no light gives the same result, and it goes without depth because its
        // size doesn't match the camera's.
        buffer = BeginLightBuffer(camera, kFakeLightBufferSize, kFakeLightBufferSize, nullptr, 0, "Fake Light Buffer");
        device.ClearPendingResolveOnSurface(depth);
    }
    FireCameraEvent(&camera, kCameraEventAfterLighting, context, nullptr);
    device.SetWireframe(wireframe);
    return buffer;
}

// Draws the objects a second time into the camera's target, now reading the light buffer. The
// order and the choice of objects are those of the normals pass.
void RenderLegacyFinalPass(DeferredRenderLoop& loop, RenderTexture* lightBuffer, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *loop.context->camera;
    device.SetMirroredWinding(false);
    camera.SetActiveTargetForRender();
    camera.Clear(false);
    const LegacyNames& names = GetLegacyNames();
    const Vector2f one(1, 1), zero(0, 0);
    if (lightBuffer != nullptr)
        context.globalProperties.SetTextureWithScaleOffset(names.lightBuffer.index, lightBuffer, one, zero);
    else if (Texture2D* fallback = camera.GetHDR() ? GetBlackTexture() : GetWhiteTexture())
        context.globalProperties.SetTextureWithScaleOffset(names.lightBuffer.index, fallback, one, zero);
    FireCameraEvent(&camera, kCameraEventBeforeFinalPass, context, loop.context->commandBufferNodeQueue);
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Neutral values, scale 1 and offset 0 with no fade, so that nodes start from a known state
    // instead of what earlier rendering left.
    values.GetWritableVector(builtins.lightmapST) = Vector4f(1, 1, 0, 0);
    values.GetWritableVector(builtins.dynamicLightmapST) = Vector4f(1, 1, 0, 0);
    values.GetWritableVector(builtins.lodFade) = Vector4f(0, 0, 0, 0);
    ILightModule* lights = GetLightModule();
    if (lights != nullptr)
        lights->SetLightmapDecodeValues(loop.lightmapDecode[0], loop.lightmapDecode[1], context.globalProperties);
    // The callback leaves the reference at 0, so DrawLegacyPasses sets no stencil state here.
    // Objects that can't be drawn are just skipped, as the normals pass has already listed them
    // for forward rendering.
    DrawLegacyPasses(loop, context, Varnith::kLightModePrepassFinal,
        [lights, &context, &device, &loop](uint32_t, const RenderObjectData&, const RenderNode& node, bool drawable, uint32_t&) {
            if (drawable && lights != nullptr)
                lights->SetupLightmaps(device, *loop.context->scene, context, LightmapWordOf(node));
            return drawable;
        });
    FireCameraEvent(&camera, kCameraEventAfterFinalPass, context, loop.context->commandBufferNodeQueue);
}

RenderTexture* RenderLegacyBasePassDepth(DeferredRenderLoop& loop, ShaderPassContext& context)
{
    RenderTexture* target = MakeTarget(kBasePassDepthType, kDeferredCameraSize, kDeferredCameraSize, kDepthFormat24, kFormatDepth, "Deferred BasePassDepth");
    if (target == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(loop.context->viewMatrix);
    const RenderNode* nodes = loop.context->nodeQueue->GetNodes();
    for (uint32_t index : loop.drawOrder)
    {
        const RenderObjectData& object = loop.objects[index];
        const RenderNode& node = nodes[object.nodeIndex];
        const int32_t subShaderIndex = GetDeferredSubShader(object, kLegacyDeferredPathSlot);
        const SharedMaterialData* material = MaterialOf(object, node);
        if (subShaderIndex < 0 || material == nullptr || node.drawCallback == nullptr)
            continue;
        SetLODFadeKeywords(context, node.lodFade);
        SetWorldTransformSign(device, (node.transform.transformType & kScaleOddNegative) != 0);
        const Varnith::SubShader& subShader = *object.shader->GetRuntimeShader()->subShaders[static_cast<size_t>(subShaderIndex)];
        for (Varnith::Pass* pass : subShader.passes)
        {
            if (pass->state.lightMode != Varnith::kLightModePrepassBase)
                continue;
            // A negative result means the pass could not be applied, so there is nothing to draw
            // with.
            const int32_t channels = ApplyNodeMaterialPass(context, *material, object.shader, *pass);
            if (channels < 0)
                continue;
            SetupObjectMatrix(device, node.transform.worldMatrix, node.transform.transformType);
            node.drawCallback(*loop.context->nodeQueue, object.nodeIndex, static_cast<uint32_t>(channels), object.subsetIndex);
        }
    }
    return target;
}
}

void DoLegacyDeferredRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& forwardList,
    CullResults& results, RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, bool& depthIsCopy)
{
    // The outputs are reset first, so the early returns below leave the caller with nulls and not
    // stale textures.
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    depthIsCopy = false;
    ShaderPassContext* global = ShaderPassContext::GetGlobal();
    if (context.camera == nullptr || global == nullptr || context.scene == nullptr)
    {
        // Without a camera, context or scene nothing can be drawn deferred, so the whole list is
        // handed to forward rendering.
        forwardList = objects;
        return;
    }
    Camera& camera = *context.camera;
    ShaderPassContext& passContext = *global;
    GfxDevice& device = GetGfxDevice();
    DeferredRenderLoop* loop = DeferredRenderLoop::Create(context);
    if (loop == nullptr)
        return;
    InitDeferredLoopObjects(*loop, objects, forwardList);
    // The sort rearranges indices in drawOrder and leaves the objects where they are, so both
    // geometry passes can look them up by the same index.
    const uint32_t count = static_cast<uint32_t>(objects.size());
    const DeferredDrawOrder order = { loop->objects.data(), context.nodeQueue->GetNodes(), true, true };
    SortDeferredDrawOrder(loop->drawOrder.data(), count, order);

    ILightModule* lights = GetLightModule();
    const Vector4f shadowFade = lights != nullptr ? lights->CalculateShadowFadeParameters(camera) : Vector4f(0, 0, 0, 0);
    SetDeferredBuiltinValues(device, shadowFade, Vector4f(0, 0, 0, 0));
    // The camera's target must exist before its depth surface is asked for further down.
    if (RenderTexture* target = camera.GetCurrentTargetTexture())
        if (!target->IsCreated())
            target->Create();
    DeferredLightsView view = { nullptr, 0, -1, false };
    if (lights != nullptr)
        lights->GetDeferredLights(results, view);
    // The layer table must be ready before the normals pass, which reads each layer's stencil
    // value from it.
    BuildDeferredLightLayers(view, loop->layerTable);
    // Off from the normals pass through the lighting, where stencil states are set explicitly, and
    // on again before the final pass.
    passContext.bindStencilStateObject = false;

    RenderTexture* normals = RenderLegacyNormalsPass(*loop, passContext);
    // The normals target serves as the depth texture until a readable depth replaces it below;
    // depthIsCopy tells the caller which of the two it got.
    depthTexture = normals;
    // The bounds are complete only after the normals pass, and they must be widened before the
    // lights are rendered with them.
    WidenDeferredReceiverBounds(loop->receiverBounds);
    DeferredLightList list;
    CollectDeferredLights(view, list);
    RenderSurfaceBase* depth = GetDeferredDepthSurface(camera);
    if (device.GetRenderer() == kGfxRendererOpenGLES20)
    {
        if (RenderTexture* basePass = RenderLegacyBasePassDepth(*loop, passContext))
        {
            depthTexture = basePass;
            depth = basePass->GetDepthSurface();
            depthIsCopy = true;
        }
    }
    const bool wantsDepth = (camera.GetDepthTextureMode() & kCameraDepthTextureDepth) != 0;
    const DeferredLight* main = list.mainLight;
    const bool mainDirectionalShadows = main != nullptr && main->info.type == kLightDirectional && main->info.shadowType != kLightShadowsNone;
    // Forward objects are missing from the depth so far. They are added when the camera wants a
    // depth texture or a directional main light casts shadows, and this must happen before the
    // depth is copied, or the copy would lack them.
    if (GetGraphicsCaps().hasDepthTextures && (wantsDepth || mainDirectionalShadows) && normals != nullptr)
        DrawForwardListIntoDepth(context, normals->GetColorSurface(), forwardList, depth, !wantsDepth, passContext);
    // OpenGL ES 2.0 already has its depth from the extra base pass. Elsewhere a copy is taken,
    // because the lighting binds the original as its depth target while reading depth as a
    // texture.
    if (device.GetRenderer() != kGfxRendererOpenGLES20)
    {
        if (RenderTexture* copy = CopyDeferredDepth(depth))
        {
            depthTexture = copy;
            depthIsCopy = true;
        }
    }
    RenderTexture* lightBuffer = RenderLegacyLightBuffer(*loop, list, depthTexture, normals, depth, shadowFade, passContext);
    passContext.bindStencilStateObject = true;
    RenderLegacyFinalPass(*loop, lightBuffer, passContext);
    if ((camera.GetDepthTextureMode() & kCameraDepthTextureDepthNormals) != 0)
    {
        depthNormalsTexture = RenderDeferredDepthNormals(passContext);
        // Producing the depth-normals texture changes the render target, so the camera's own is
        // bound again for whatever follows.
        camera.SetActiveTargetForRender();
    }
    device.SetViewMatrix(context.viewMatrix);
    device.SetMirroredWinding(false);
    // The loop lives in temporary job memory and is given back here, so nothing may keep a pointer
    // to it or its arrays after this call.
    device.ReleaseThreadSharedTempJob(loop);
}
