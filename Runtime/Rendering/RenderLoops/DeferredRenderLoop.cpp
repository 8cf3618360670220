/*
 * Draws one camera's opaque objects with deferred shading, and holds the small helpers that this
 * pass uses. DoDeferredShadingRenderLoop drives it: a sort job orders object indices, a dependent
 * preparation job flags each object or hands it to the forward list, and the calling thread waits
 * for both before it builds the G-buffer. Depth, reflections, lights and the final pass then
 * follow in that order, each reading what the step before left in targets or global shader
 * properties. The loop object carries the shared state and keeps the render context referenced
 * until it is destroyed.
 */
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DeferredDrawOrder.h"
#include "Runtime/Rendering/RenderLoops/DeferredLights.h"
#include "Runtime/Rendering/RenderLoops/DeferredReflections.h"
#include "Runtime/Rendering/RenderLoops/DepthPass.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// The pass count is the least a deferred shader must have, because the final pass is drawn with
// pass index 1. Five targets are the least a device needs for a shadow mask in the G-buffer.
enum : int32_t
{
    kDeferredShaderPasses = 2,
    kFinalPass = 1,
    kDepthCopyType = 5,
    kDepthNormalsType = 4,
    kDepthFormatCode = 1,
    kMinGBufferTargets = 5
};
const char* const kCombineDepthNormalsShader = "Hidden/Internal-CombineDepthNormals";

struct DeferredLoopNames
{
    DeferredLoopNames()
    {
        depthTexture.Init("_CameraDepthTexture");
        lastDepthTexture.Init("_LastCameraDepthTexture");
        depthNormalsTexture.Init("_CameraDepthNormalsTexture");
        lastDepthNormalsTexture.Init("_LastCameraDepthNormalsTexture");
        stencilNonBackground.Init("_StencilNonBackground");
        lightBuffer.Init("_LightBuffer");
        // The order is the G-buffer target index: the loop binds target i under name i, so the two
        // must stay in step.
        static const char* const gbuffer[kDeferredGBufferTargetCount] = { "_CameraGBufferTexture0", "_CameraGBufferTexture1",
            "_CameraGBufferTexture2", "_CameraGBufferTexture3", "_CameraGBufferTexture4" };
        for (int32_t i = 0; i < kDeferredGBufferTargetCount; ++i)
            gbufferTextures[i].Init(gbuffer[i]);
    }
    Varnith::FastPropertyName depthTexture;
    Varnith::FastPropertyName lastDepthTexture;
    Varnith::FastPropertyName depthNormalsTexture;
    Varnith::FastPropertyName lastDepthNormalsTexture;
    Varnith::FastPropertyName stencilNonBackground;
    Varnith::FastPropertyName lightBuffer;
    Varnith::FastPropertyName gbufferTextures[kDeferredGBufferTargetCount];
};

const DeferredLoopNames& GetDeferredLoopNames()
{
    // Built on the first call and kept for the life of the program, so the names are looked up
    // once.
    static const DeferredLoopNames names;
    return names;
}

// The built-in materials, found again by instance id (a destroyed one is
// made anew).
int32_t s_DeferredMaterialID = 0;
int32_t s_CombineDepthNormalsMaterialID = 0;

float ToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    if (c == 1.0f)
        return 1.0f;
    return std::pow(c, 2.2f);
}

// Sorts only the indices in drawOrder; the objects stay where they are, so an index still finds
// the same entry in objects and objectFlags afterwards.
void SortDrawOrderJob(void* userData)
{
    DeferredRenderLoop& loop = *static_cast<DeferredRenderLoop*>(userData);
    const DeferredDrawOrder order = { loop.objects.data(), loop.context->nodeQueue->GetNodes(), true, false };
    SortDeferredDrawOrder(loop.drawOrder.data(), loop.drawOrder.size(), order);
}

// Bundles the two pointers because a job takes a single userData. It owns neither, and both must
// outlive the job.
struct PreparationJob
{
    DeferredRenderLoop* loop;
    const DeferredRenderLoopScratch* scratch;
};

void PrepareObjectsJob(void* userData)
{
    const PreparationJob& job = *static_cast<const PreparationJob*>(userData);
    PrepareDeferredObjects(*job.loop, *job.scratch);
}

// Runs job after dependency, inline without a job system.
void RunDeferredJob(JobFence& fence, JobFunction job, void* userData, const JobFence& dependency)
{
    // Without a queue the job has finished when this returns and the fence stays as it was. The
    // dependency needs no wait, since it was run inline the same way.
    if (GetJobQueue() == nullptr)
    {
        job(userData);
        return;
    }
    ScheduleJobDepends(fence, job, userData, dependency);
}


}

// Must run before the G-buffer is built, so that its shaders see the ambient and fade values.
// Without a light module the ambient is zero.
void SetDeferredBuiltinValues(GfxDevice& device, const Vector4f& shadowFade, const Vector4f& shadowFadeCenter)
{
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    values.GetWritableVector(builtins.shadowFadeCenterAndType) = shadowFadeCenter;
    ILightModule* lights = GetLightModule();
    Vector4f ambient = lights != nullptr ? lights->GetAmbientColor() : Vector4f(0, 0, 0, 0);
    // Only the three colour channels are converted; w passes through unchanged.
    if (GetActiveColorSpace() == kLinearColorSpace)
        ambient = Vector4f(ToLinear(ambient.x), ToLinear(ambient.y), ToLinear(ambient.z), ambient.w);
    values.GetWritableVector(builtins.ambient) = ambient;
    // Only the fade's x and y are used here, with 1 in z and w. The shading loop overwrites this
    // with the whole fade vector before it draws the lights.
    values.GetWritableVector(builtins.lightmapFade) = Vector4f(shadowFade.x, shadowFade.y, 1, 1);
}

namespace
{
void SetTextureWithSize(ShaderPassContext& context, int32_t name, int32_t textureID, int32_t width, int32_t height)
{
    // Passes the texel size along with the size, so 1920 x 1080 gives 1/1920 and 1/1080. A zero
    // dimension gives 0 instead of a division by zero.
    context.globalProperties.SetTexture2DById(name, textureID, width, height, width > 0 ? 1.0f / float(width) : 0.0f,
        height > 0 ? 1.0f / float(height) : 0.0f);
}

}

// A null result is a normal outcome: the caller then samples the depth of the camera's own target.
// The texture is a temporary of the current camera stack state, so there is none without a render
// manager or stack.
RenderTexture* CopyDeferredDepth(RenderSurfaceBase* depth)
{
    const GfxRendererID renderer = GetGfxDevice().GetRenderer();
    if (renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return nullptr;
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
    RenderTexture* copy = stack != nullptr
        ? stack->GetTemporary(kDepthCopyType, kDeferredCameraSize, kDeferredCameraSize, 0, kDepthFormatCode, 0, kTempBufferReadWriteLinear, 1)
        : nullptr;
    if (copy == nullptr)
        return nullptr;
    copy->SetName("Deferred Depth");
    copy->SetFilterMode(0);
    // The texture must exist on the device before its id can receive the resolved depth.
    if (!copy->IsCreated())
        copy->Create();
    GetGfxDevice().ResolveDepthIntoTexture(depth, copy->GetTextureID());
    return copy;
}

namespace
{

// Draws pass 1 of the deferred material over the camera target, with the lighting target as input.
// The shading loop uses it only for cameras without HDR.
void RenderDeferredFinalPass(Camera& camera, Material& material, RenderTexture* lightingTarget, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // A full-screen draw in wireframe would leave only the edges of its triangles. The saved state
    // comes back at the end.
    device.SetWireframe(false);
    device.SetMirroredWinding(false);
    RenderTexture* target = camera.GetCurrentTargetTexture();
    RenderSurfaceBase* color = target != nullptr ? target->GetColorSurface() : device.GetBackBufferColorSurface();
    GraphicsHelper::SetRenderTargets(device, 1, &color, GetDeferredDepthSurface(camera), 0, -1, 0, 0);
    const DeferredLoopNames& names = GetDeferredLoopNames();
    // Gives the shader the stencil value that marks drawn objects, so it can tell them from
    // background.
    context.globalProperties.SetFloat(names.stencilNonBackground.index, float(kDeferredStencilObject));
    // Colour only: the depth and stencil the G-buffer left serve the
    // objects drawn after this pass.
    camera.Clear(true);
    // Without a lighting target a white texture takes its place, so the shader does not read
    // whatever was bound under the name before.
    if (lightingTarget != nullptr)
        context.globalProperties.SetTexture(names.lightBuffer.index, lightingTarget);
    else if (Texture2D* white = GetWhiteTexture())
        context.globalProperties.SetTextureWithScaleOffset(names.lightBuffer.index, white, Vector2f(1, 1), Vector2f(0, 0));
    FireCameraEvent(&camera, kCameraEventBeforeFinalPass, context, nullptr);
    BlitWithMaterial(context, nullptr, target, 0, material, kFinalPass, kBlitKeepViewport, -1, Vector2f(1, 1), Vector2f(0, 0));
    FireCameraEvent(&camera, kCameraEventAfterFinalPass, context, nullptr);
    device.SetWireframe(wireframe);
}
}

DeferredRenderLoop::DeferredRenderLoop(RenderLoopContext& loopContext)
    : context(&loopContext)
    , objects(kMemTempJobAlloc)
    , objectFlags(kMemTempJobAlloc)
    , receiverBounds()
    , forwardReceivers(0)
    , forwardList(nullptr)
    , drawOrder(kMemTempJobAlloc)
    , layerTable()
    , probes()
    , shadowDistance(0.0f)
    , flags(0)
{
    // Defaults that hold when there is no light module; otherwise the module overwrites both.
    lightmapDecode[0] = lightmapDecode[1] = Vector4f(1, 1, 0, 0);
    if (ILightModule* lights = GetLightModule())
        lights->GetLightmapDecodeValues(lightmapDecode[0], lightmapDecode[1]);
    // Paired with the Release in the destructor, so the context outlives any job that still
    // reaches it through the loop.
    loopContext.Retain();
}

DeferredRenderLoop::~DeferredRenderLoop()
{
    context->Release();
}

DeferredRenderLoop* DeferredRenderLoop::Create(RenderLoopContext& context)
{
    // The memory comes from the same label that Release frees to; changing one means changing the
    // other.
    void* memory = MallocWithLabel(sizeof(DeferredRenderLoop), 16, kMemTempJobAlloc);
    return memory != nullptr ? new (memory) DeferredRenderLoop(context) : nullptr;
}

DeferredRenderLoopScratch::DeferredRenderLoopScratch(RenderLoopContext& renderContext, const ShaderPassContext& source)
    : stencilState(nullptr)
    , context(&renderContext)
    , first(0)
    , end(0)
    , shadowMaskMode(kDeferredShadowMaskNone)
    , mainLightShadowMask(false)
{
    renderContext.Retain();
    // A copy of its own, so later changes to the source's keywords or properties do not reach this
    // scratch.
    passContext.CopyFrom(source);
}

DeferredRenderLoopScratch::~DeferredRenderLoopScratch()
{
    Complete();
}

// Clearing the pointer makes a second call harmless: the destructor calls this too, and the
// reference is dropped just once when the scratch was completed earlier.
void DeferredRenderLoopScratch::Complete()
{
    if (context != nullptr)
        context->Release();
    context = nullptr;
}

Shader* GetBuiltinSettingShader(int32_t type, bool modeMatters)
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    const BuiltinShaderSettings& setting = settings->GetBuiltinShaderSetting(type);
    // A mode of 0 hides the shader only from callers that ask for it. The deferred shading loop
    // passes false and so uses the shader whatever its mode.
    if (modeMatters && setting.m_Mode == 0)
        return nullptr;
    return PPtr<Shader>(setting.m_Shader.GetInstanceID());
}

Material* GetRenderPathMaterial(Shader* shader, int32_t minimumPasses, int32_t& materialID)
{
    if (shader == nullptr)
        return nullptr;
    Material* slot = static_cast<Material*>(InstanceIDToObject(materialID));
    Material* material = CheckCustomRenderPathShader(shader, slot, minimumPasses);
    // The id is written back each time because the check may return another material than the one
    // in the slot. On failure it becomes 0, so no stale id is kept.
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

bool IsDeferredPassDisabled(const SharedMaterialData& material, int32_t lightMode)
{
    const ShaderTag tag = Varnith::GetLightModeTag(lightMode);
    return std::find(material.m_DisabledPasses.begin(), material.m_DisabledPasses.end(), tag) != material.m_DisabledPasses.end();
}

// Needs a context with a scene. It does not size objectFlags, which the caller must do before the
// preparation writes to it. The forward list is kept by pointer and must outlive the loop's use of
// it.
void InitDeferredLoopObjects(DeferredRenderLoop& loop, const dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& forwardList)
{
    loop.objects = objects;
    const uint32_t count = static_cast<uint32_t>(objects.size());
    loop.drawOrder.resize_uninitialized(count);
    for (uint32_t i = 0; i < count; ++i)
        loop.drawOrder[i] = i;
    loop.forwardList = &forwardList;
    loop.probes = loop.context->scene->lightProbeContext;
    loop.shadowDistance = GetCurrentShadowDistance();
}

void GrowDeferredReceiverBounds(MinMaxAABB& bounds, const AABB& box)
{
    // The two opposite corners are enough, since an axis-aligned box holds all points between
    // them.
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

void WidenDeferredReceiverBounds(MinMaxAABB& bounds)
{
    // Bounds that are still infinite, with no receiver to bound, are left alone. Otherwise each
    // side moves out by the margin, so 0 to 2 becomes -0.01 to 2.01.
    if (!std::isfinite(bounds.m_Min.x) || !std::isfinite(bounds.m_Max.x))
        return;
    const Vector3f margin(kDeferredReceiverBoundsMargin, kDeferredReceiverBoundsMargin, kDeferredReceiverBoundsMargin);
    bounds.m_Min = bounds.m_Min - margin;
    bounds.m_Max = bounds.m_Max + margin;
}

int32_t GetDeferredSubShader(const RenderObjectData& object, int32_t pathSlot)
{
    const Varnith::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return -1;
    // The object's own index wins even when it is out of range: with 3 subshaders, an own index of
    // 3 gives -1 and does not fall back to the path slot. A negative own index takes the slot's
    // value, which is range checked the same way.
    const int32_t index = object.subShaderIndex >= 0 ? object.subShaderIndex : runtime->pathSubShader[pathSlot];
    return index >= 0 && static_cast<size_t>(index) < runtime->subShaders.size() ? index : -1;
}

bool IsWithinShadowDistance(const RenderObjectData& object, const AABB& bounds, const Vector3f& viewAxis, float shadowDistance)
{
    const Vector3f& extent = bounds.m_Extent;
    // The box's half-size projected on the view axis; absolute values make the axis's sign
    // irrelevant. With extent (1, 2, 3), axis (0, 0, 1) and view depth 42 the reach is 3, so the
    // nearest point is at 39 and a shadow distance of 40 includes the object.
    const float reach = std::fabs(extent.x * viewAxis.x) + std::fabs(extent.y * viewAxis.y) + std::fabs(extent.z * viewAxis.z);
    return object.viewDepth - reach <= shadowDistance;
}

// Run it only after the sort, as it reads drawOrder. It appends to the forward list and grows the
// receiver bounds without a lock, so two ranges of one loop must not run at the same time.
void PrepareDeferredObjects(DeferredRenderLoop& loop, const DeferredRenderLoopScratch& scratch)
{
    const RenderNode* nodes = loop.context->nodeQueue->GetNodes();
    const Matrix4x4f& view = loop.context->viewMatrix;
    // The third row of the view matrix is the view's depth axis in world space.
    const Vector3f viewAxis(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    for (uint32_t i = scratch.first; i < scratch.end; ++i)
    {
        const uint32_t objectIndex = loop.drawOrder[i];
        const RenderObjectData& object = loop.objects[objectIndex];
        const RenderNode& node = nodes[object.nodeIndex];
        const bool receiver = (node.data.GetFlags() & kRendererReceiveShadowsBit) != 0;
        uint8_t flags = 0;
        if (IsWithinShadowDistance(object, node.transform.worldBounds, viewAxis, loop.shadowDistance))
        {
            flags |= kDeferredObjectWithinShadowDistance;
            // Only receivers within the shadow distance count, which keeps far objects from
            // stretching the bounds.
            if (receiver)
                GrowDeferredReceiverBounds(loop.receiverBounds, node.transform.worldBounds);
        }
        const bool shadowReceiverWithin = receiver && (flags & kDeferredObjectWithinShadowDistance) != 0;
        // An object whose shader has no usable deferred subshader cannot fill the G-buffer and
        // goes forward. This case leaves kDeferredObjectForward unset; the flag marks objects that
        // have such a subshader but are turned away below.
        bool forward = GetDeferredSubShader(object, kDeferredShadingPathSlot) < 0;
        if (!forward)
        {
            const bool lightmapped = HasStaticLightmap(node);
            const bool lit = lightmapped || IsProbeLitNode(node, loop.probes);
            // Baked shadows are what sends these objects away. With a shadowmask main light,
            // lightmapped and probe-lit objects both go forward; when the device has too few
            // targets for the mask, only the lightmapped ones do.
            if ((lit && scratch.mainLightShadowMask) || (lightmapped && scratch.shadowMaskMode == kDeferredShadowMaskForward))
            {
                flags |= kDeferredObjectForward;
                forward = true;
            }
        }
        if (forward)
        {
            // Appended in draw order, so the forward list comes out sorted like the loop's own
            // order.
            loop.forwardList->push_back(object);
            if (shadowReceiverWithin)
                loop.forwardReceivers.store(1);
        }
        // Stored under the object's index, not its place in the draw order.
        loop.objectFlags[objectIndex] = flags;
    }
}

void DrawForwardListIntoDepth(RenderLoopContext& context, RenderSurfaceBase* color, const dynamic_array<RenderObjectData>& forwardList,
    RenderSurfaceBase* depth, bool onlyShadowReceivers, ShaderPassContext& passContext)
{
    GfxDevice& device = GetGfxDevice();
    // The targets are bound before the early return, so they are set even when there is nothing to
    // draw.
    GraphicsHelper::SetRenderTargets(device, 1, &color, depth, 0, -1, 0, 0);
    if (forwardList.empty() || context.scene == nullptr)
        return;
    if (!onlyShadowReceivers)
    {
        RenderObjectsDepth(forwardList, *context.scene, ReplacementShaderRecord{ nullptr, 0 }, 0, passContext);
        return;
    }
    const RenderNode* nodes = context.nodeQueue->GetNodes();
    dynamic_array<RenderObjectData> receivers(kMemTempJobAlloc);
    // Receivers without a deferred subshader are left out here, so what remains is the receivers
    // that the shadow mask rules sent forward.
    for (const RenderObjectData& object : forwardList)
        if ((nodes[object.nodeIndex].data.GetFlags() & kRendererReceiveShadowsBit) != 0 && GetDeferredSubShader(object, kDeferredShadingPathSlot) >= 0)
            receivers.push_back(object);
    RenderObjectsDepth(receivers, *context.scene, ReplacementShaderRecord{ nullptr, 0 }, 0, passContext);
}

namespace
{

}

// The material is kept between calls by instance id, while the texture is a temporary of the
// current camera stack. It samples the global depth and G-buffer textures, so call it after those
// are bound.
RenderTexture* RenderDeferredDepthNormals(ShaderPassContext& context)
{
    Material* material = static_cast<Material*>(InstanceIDToObject(s_CombineDepthNormalsMaterialID));
    if (material == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader(kCombineDepthNormalsShader) : nullptr;
        if (shader == nullptr)
            return nullptr;
        material = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
        // A failed creation stores 0, so the next call tries again.
        s_CombineDepthNormalsMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    }
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentStackState() : nullptr;
    RenderTexture* texture =
        stack != nullptr ? stack->GetTemporary(kDepthNormalsType, kDeferredCameraSize, kDeferredCameraSize, 0, 0, 0, kTempBufferReadWriteLinear, 1) : nullptr;
    if (material == nullptr || texture == nullptr)
        return nullptr;
    texture->SetName("Camera DepthNormals");
    texture->SetFilterMode(0);
    RenderTexture::SetActive(texture, 0, -1, 0, 0);
    GetGfxDevice().Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    BlitWithMaterial(context, nullptr, texture, 0, *material, 0, 0, -1, Vector2f(1, 1), Vector2f(0, 0));
    const DeferredLoopNames& names = GetDeferredLoopNames();
    // Bound under both the current and the last camera's name, as the depth texture is.
    context.globalProperties.SetTexture(names.depthNormalsTexture.index, texture);
    context.globalProperties.SetTexture(names.lastDepthNormalsTexture.index, texture);
    return texture;
}

// Masks go in with the view's light order, so an index in the table matches the same index in
// view.lights. No lights gives an empty list.
void BuildDeferredLightLayers(const DeferredLightsView& view, LightLayerStencilTable& table)
{
    dynamic_array<int32_t> masks(kMemTempAlloc);
    for (int32_t i = 0; i < view.count; ++i)
        masks.push_back(view.lights[i].cullingMask);
    BuildLightLayerStencilTable(masks.data(), view.count, table);
}

void DoDeferredShadingRenderLoop(RenderLoopContext& context, const dynamic_array<RenderObjectData>& objects, dynamic_array<RenderObjectData>& forwardList,
    CullResults& results, RenderTexture*& depthTexture, RenderTexture*& depthNormalsTexture, bool& depthIsCopy)
{
    // Set first, so each early return leaves the caller with null textures and no copy.
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    depthIsCopy = false;
    ShaderPassContext* global = ShaderPassContext::GetGlobal();
    if (context.camera == nullptr || global == nullptr || context.scene == nullptr)
        return;
    Material* material = GetRenderPathMaterial(GetBuiltinSettingShader(kDeferredShading, false), kDeferredShaderPasses, s_DeferredMaterialID);
    if (material == nullptr)
    {
        // Without the shader nothing can take the objects but the forward
        // loop.
        forwardList = objects;
        return;
    }
    Camera& camera = *context.camera;
    ShaderPassContext& passContext = *global;
    GfxDevice& device = GetGfxDevice();
    // Later steps change keywords on the global context, so they are put back at the end.
    const ShaderKeywordSet savedKeywords = passContext.keywords;
    DeferredRenderLoop* loop = DeferredRenderLoop::Create(context);
    if (loop == nullptr)
        return;
    const BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->enableDynamicBatching && !passContext.jobifiedRendering)
        loop->flags |= kDeferredLoopDynamicBatching;
    InitDeferredLoopObjects(*loop, objects, forwardList);
    const uint32_t count = static_cast<uint32_t>(objects.size());
    // Zeroed before any job starts, since the preparation writes its flags by index.
    loop->objectFlags.resize_initialized(count, 0);
    JobFence sorted;
    RunDeferredJob(sorted, &SortDrawOrderJob, loop, JobFence());
    ILightModule* lights = GetLightModule();
    DeferredLightsView view = { nullptr, 0, -1, false };
    if (lights != nullptr)
        lights->GetDeferredLights(results, view);
    // Lives on this stack frame, as does the job struct that points to it, so the preparation must
    // finish before this function leaves.
    DeferredRenderLoopScratch preparation(context, passContext);
    preparation.first = 0;
    preparation.end = count;
    // Holds only when the main light is the first in the view and is baked as a shadowmask.
    if (view.count > 0 && view.mainLight == 0 && view.lights[0].bakeMode == kDeferredBakeShadowmask)
        preparation.mainLightShadowMask = true;
    // A device with 5 render targets writes the mask as the fifth; one with 4 sends lightmapped
    // objects to the forward loop instead.
    if (view.needsShadowMask)
        preparation.shadowMaskMode = GetGraphicsCaps().maxRenderTargets >= kMinGBufferTargets ? kDeferredShadowMaskTarget : kDeferredShadowMaskForward;
    PreparationJob job = { loop, &preparation };
    JobFence prepared;
    RunDeferredJob(prepared, &PrepareObjectsJob, &job, sorted);
    // Waiting for the preparation also covers the sort it depends on. Both fences are empty when
    // the jobs ran inline. Nothing below may read the flags, bounds or forward list before this
    // point.
    if (!prepared.IsEmpty())
        WaitForJobFence(prepared);
    else if (!sorted.IsEmpty())
        WaitForJobFence(sorted);

    const Vector4f shadowFade = lights != nullptr ? lights->CalculateShadowFadeParameters(camera) : Vector4f(0, 0, 0, 0);
    SetDeferredBuiltinValues(device, shadowFade, Vector4f(0, 0, 0, 0));
    // The target has to exist before its colour and depth surfaces are taken below.
    if (RenderTexture* target = camera.GetCurrentTargetTexture())
        if (!target->IsCreated())
            target->Create();
    BuildDeferredLightLayers(view, loop->layerTable);
    if (IsDeferredReflectionsEnabled())
        loop->flags |= kDeferredLoopReflections;
    // Stays off through the G-buffer, reflections and lights, and goes back on before the final
    // pass.
    passContext.bindStencilStateObject = false;

    DeferredGBuffer gbuffer;
    BuildDeferredGBuffer(*loop, preparation, passContext, gbuffer);
    WidenDeferredReceiverBounds(loop->receiverBounds);
    DeferredLightList lightList;
    CollectDeferredLights(view, lightList);

    RenderTexture* target = camera.GetCurrentTargetTexture();
    RenderSurfaceBase* depth = GetDeferredDepthSurface(camera);
    const bool canSampleDepth = GetGraphicsCaps().hasDepthTextures;
    const bool wantsDepth = (camera.GetDepthTextureMode() & kCameraDepthTextureDepth) != 0;
    const DeferredLight* main = lightList.mainLight;
    const bool mainDirectionalShadows = main != nullptr && main->info.type == kLightDirectional && main->info.shadowType != kLightShadowsNone;
    // Forward objects are missing from the G-buffer's depth, so they are added before it is copied
    // or sampled. This is needed when the camera wants a depth texture or the main directional
    // light casts shadows; in the shadow case alone, only receivers are drawn.
    if (canSampleDepth && (wantsDepth || mainDirectionalShadows) && gbuffer.targets[0] != nullptr)
    {
        DrawForwardListIntoDepth(context, gbuffer.targets[0]->GetColorSurface(), forwardList, depth, !wantsDepth, passContext);
        // The depth draw left the first G-buffer target bound, so an HDR camera gets its own
        // colour surface back.
        if (camera.GetHDR() && target != nullptr)
        {
            RenderSurfaceBase* color = target->GetColorSurface();
            GraphicsHelper::SetRenderTargets(device, 1, &color, depth, 0, -1, 0, 0);
        }
    }
    depthTexture = target;
    if (RenderTexture* copy = CopyDeferredDepth(depth))
    {
        depthTexture = copy;
        depthIsCopy = true;
    }
    const DeferredLoopNames& names = GetDeferredLoopNames();
    if (canSampleDepth && depthTexture != nullptr)
    {
        // A copy holds depth as its ordinary texture, while a camera target exposes its depth
        // through the secondary id.
        const int32_t textureID = static_cast<int32_t>(depthIsCopy ? depthTexture->GetTextureID() : depthTexture->GetSecondaryTextureID());
        SetTextureWithSize(passContext, names.depthTexture.index, textureID, depthTexture->GetWidth(), depthTexture->GetHeight());
        SetTextureWithSize(passContext, names.lastDepthTexture.index, textureID, depthTexture->GetWidth(), depthTexture->GetHeight());
    }
    for (int32_t i = 0; i < gbuffer.targetCount; ++i)
        if (gbuffer.targets[i] != nullptr)
            passContext.globalProperties.SetTexture(names.gbufferTextures[i].index, gbuffer.targets[i]);

    // The fourth G-buffer target collects light: reflections are added to it first, then the
    // lights.
    RenderTexture* lighting = gbuffer.targets[3];
    if ((loop->flags & kDeferredLoopReflections) != 0)
    {
        RenderTexture* reflections = RenderDeferredReflections(*loop, passContext);
        ComposeDeferredReflections(*loop, reflections, lighting, passContext);
    }
    // Replaces the value that had 1 in z and w with the full fade, which the light draws need.
    device.GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().lightmapFade) = shadowFade;
    RenderDeferredLights(*loop, lightList, lighting, shadowFade, depth, *material, passContext);

    passContext.bindStencilStateObject = true;
    // An HDR camera skips the final draw, but both events still fire so that work attached to them
    // runs.
    if (camera.GetHDR())
    {
        FireCameraEvent(&camera, kCameraEventBeforeFinalPass, passContext, nullptr);
        FireCameraEvent(&camera, kCameraEventAfterFinalPass, passContext, nullptr);
    }
    else
        RenderDeferredFinalPass(camera, *material, lighting, passContext);
    if ((camera.GetDepthTextureMode() & kCameraDepthTextureDepthNormals) != 0)
        depthNormalsTexture = RenderDeferredDepthNormals(passContext);

    // From here on the state is restored for whatever draws next: the camera's target, view
    // matrix, winding and world transform parameters.
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    device.SetViewMatrix(context.viewMatrix);
    device.SetMirroredWinding(false);
    device.GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().worldTransformParams).w = 1.0f;
    // The call above binds the target's own depth, so an explicit depth buffer has to be bound
    // again beside the colour.
    if (RenderSurfaceBase* explicitDepth = camera.GetTargetDepthBuffer())
    {
        RenderSurfaceBase* color = target != nullptr ? target->GetColorSurface() : device.GetBackBufferColorSurface();
        GraphicsHelper::SetRenderTargets(device, 1, &color, explicitDepth, 0, -1, 0, 0);
    }
    // The loop must not be used after this line; destroying it also drops its reference on the
    // context.
    device.ReleaseThreadSharedTempJob(loop);
    passContext.keywords = savedKeywords;
}
