// The camera's depth and depth-normals textures: which of them a render
// needs, and drawing the scene into them before the objects are drawn.
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraDepthNormals.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DepthPass.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Indices handed to FireCameraEvent. Each pass fires its Before value once its target is cleared
// and the camera is set up, and its After value once the shader globals name the new texture.
enum : int32_t
{
    kDepthTextureEventBefore = 0,
    kDepthTextureEventAfter = 1,
    kDepthNormalsEventBefore = 2,
    kDepthNormalsEventAfter = 3
};
// Temporary textures of the camera's size, with a 24-bit depth surface.
const int32_t kDepthTextureCameraSize = -1;
const int32_t kDepthTextureDepthFormat = 2;
const int32_t kDepthNormalsColorFormat = 0;
const int32_t kDepthTexturePointFilter = 0;

// One object holds the four names so that a single function-local static can initialise them
// together; every user takes them from GetDepthTextureNames.
struct DepthTextureNames
{
    DepthTextureNames()
    {
        depth.Init("_CameraDepthTexture");
        lastDepth.Init("_LastCameraDepthTexture");
        depthNormals.Init("_CameraDepthNormalsTexture");
        lastDepthNormals.Init("_LastCameraDepthNormalsTexture");
    }
    Varnith::FastPropertyName depth;
    Varnith::FastPropertyName lastDepth;
    Varnith::FastPropertyName depthNormals;
    Varnith::FastPropertyName lastDepthNormals;
};

// The names are built on the first call, not during static initialisation, so Init does not run
// before main. Later calls return the same object.
const DepthTextureNames& GetDepthTextureNames()
{
    static const DepthTextureNames names;
    return names;
}

// The answer decides whether UpdateDepthTextures binds the camera's target again after its passes.
bool IsOpenGLFamilyRenderer(int32_t renderer)
{
    return renderer == 8 || renderer == 11 || renderer == 17;
}

// A fresh temporary of the camera's size made active and cleared; null when
// the pool has none.
RenderTexture* BeginDepthTextureRender(RenderTexture*& slot, int32_t colorFormat, const char* name, const ColorRGBAf& clearColor)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    // The slot is the camera's own member, passed by reference, and may still hold the texture of
    // an earlier render. That one goes back to the pool first, because the next line overwrites
    // the pointer to it.
    pool->ReleaseTempBuffer(slot);
    // Linear read-write keeps the stored values out of any gamma conversion, since they are data
    // and not colours. The last argument is the anti-aliasing: one sample.
    slot = pool->GetTempBuffer(kDepthTextureCameraSize, kDepthTextureCameraSize, kDepthTextureDepthFormat, colorFormat, 0, kTempBufferReadWriteLinear, 0, 1);
    // The slot is null here as well, so the camera does not keep a pointer to the texture it has
    // just given back.
    if (slot == nullptr)
        return nullptr;
    slot->SetName(name);
    slot->SetFilterMode(kDepthTexturePointFilter);
    RenderTexture::SetActive(slot, 0, -1, 0, 0);
    // The target has to be active before this, as the clear works on the active target. Depth 1.0
    // is the far end, so pixels no object covers read as farthest.
    GetGfxDevice().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, clearColor, 1.0f, 0);
    return slot;
}

// The screen-space shadow mask rebuilds positions from the camera's depth.
bool NeedsDepthForScreenSpaceShadows(const CullResults& results)
{
    ILightModule* lights = GetLightModule();
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    // The pointers are tested first because the checks below dereference them. Shadows switched
    // off in the quality level, or a cull with a replacement shader, also end the search here.
    if (lights == nullptr || settings == nullptr || level == nullptr || level->shadows == 0 || results.replacementShader != nullptr)
        return false;
    if (!settings->GetTierSettings(GetGraphicsCaps().activeTier).useCascadedShadowMaps || settings->GetBuiltinShaderSetting(kScreenSpaceShadows).m_Mode == 0)
        return false;
    // The light module is asked last, after the settings have shown that a screen-space mask can
    // be in use at all.
    return lights->HasShadowedDirectionalLight(results);
}

// Both names get the same texture, so a shader reading either one sees this camera's result until
// a later call replaces it. Callers do this after drawing, when the texture is complete.
void SetCameraDepthGlobals(ShaderPassContext& context, RenderTexture& texture, const Varnith::FastPropertyName& name, const Varnith::FastPropertyName& last)
{
    context.globalProperties.SetTexture(name.index, &texture);
    context.globalProperties.SetTexture(last.index, &texture);
}
}

void Camera::UpdateDepthTextures(CullResults& results, SharedRendererScene& scene)
{
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (context == nullptr)
        return;
    const int32_t softParticlesKeyword = GetKeywordIndex("SOFTPARTICLES_ON");
    // The keyword is shared state in the global context and may be left on by an earlier camera.
    // Clearing it first means the early returns on a forward path leave it off.
    context->keywords.Disable(softParticlesKeyword);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    // An orthographic camera gets no soft particles, whatever the quality level says.
    const bool softParticles = !m_Orthographic && level != nullptr && level->softParticles;
    int32_t mode = m_DepthTextureMode;
    const int32_t path = GetRenderingPath();
    const bool deferred = path == kRenderPathLegacyDeferred || path == kRenderPathDeferred;
    // No device gives depth from the deferred buffers.
    if (!deferred && NeedsDepthForScreenSpaceShadows(results))
        mode |= kCameraDepthTextureDepth;
    if (deferred)
    {
        // This happens before the capability test below, so on a deferred path the keyword does
        // not depend on a depth texture being drawn here.
        if (softParticles)
            context->keywords.Enable(softParticlesKeyword);
        // Deferred paths ask for depth and drop depth-normals: a mode with only the depth-normals
        // bit set becomes one with only the depth bit set.
        mode = (mode | kCameraDepthTextureDepth) & ~kCameraDepthTextureDepthNormals;
    }
    // Other bits of the mode are masked off, so zero below means that neither texture is wanted.
    mode &= kCameraDepthTextureDepth | kCameraDepthTextureDepthNormals;
    if (mode == 0 || !GetGraphicsCaps().hasDepthTextures || !IsValidToRender())
        return;
    if ((mode & kCameraDepthTextureDepth) != 0 && softParticles)
        context->keywords.Enable(softParticlesKeyword);
    if ((mode & kCameraDepthTextureDepth) != 0)
        RenderDepthTexture(results, scene, *context);
    if ((mode & kCameraDepthTextureDepthNormals) != 0)
        RenderDepthNormalsTexture(results, scene, *context);
    // The passes made their own textures active. On these renderers the camera's current target is
    // bound again before the objects are drawn.
    if (IsOpenGLFamilyRenderer(GetGfxDevice().GetRenderer()))
        RenderTexture::SetActive(m_CurrentTargetTexture, 0, -1, 0, 0);
}

void Camera::RenderDepthTexture(CullResults& results, SharedRendererScene& scene, ShaderPassContext& context)
{
    RenderTexture* texture = BeginDepthTextureRender(m_DepthTexture, RenderTexture::kFormatDepth, "Camera DepthTexture", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    if (texture == nullptr)
        return;
    // The camera is set up after the new target is active and before the Before event, so handlers
    // of that event run with both in place.
    SetupRenderFresh(context, 0);
    FireCameraEvent(this, kDepthTextureEventBefore, context, nullptr);
    // The cull's replacement shader and tag go along, so the depth pass can select the same
    // replacement as the colour pass.
    RenderSceneDepth(scene, ReplacementShaderRecord{ results.replacementShader, results.replacementTag }, 0, context);
    // Mirrored winding is reset so that whatever the scene pass left set does not flip the facing
    // of later draws.
    GetGfxDevice().SetMirroredWinding(false);
    const DepthTextureNames& names = GetDepthTextureNames();
    // The globals are set before the After event, so its handlers can already sample the finished
    // texture.
    SetCameraDepthGlobals(context, *texture, names.depth, names.lastDepth);
    FireCameraEvent(this, kDepthTextureEventAfter, context, nullptr);
}

void Camera::RenderDepthNormalsTexture(CullResults& results, SharedRendererScene& scene, ShaderPassContext& context)
{
    (void)results;
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return;
    const BuiltinShaderSettings& setting = settings->GetBuiltinShaderSetting(kDepthNormals);
    // Mode and shader are checked before a temporary is requested, so a disabled or unresolved
    // shader costs no texture and no clear.
    if (setting.m_Mode == 0 || ResolveReference(setting.m_Shader) == nullptr)
        return;
    RenderTexture* texture = BeginDepthTextureRender(m_DepthNormalsTexture, kDepthNormalsColorFormat, "Camera DepthNormalsTexture", ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f));
    if (texture == nullptr)
        return;
    SetupRenderFresh(context, 0);
    FireCameraEvent(this, kDepthNormalsEventBefore, context, nullptr);
    RenderCameraDepthNormals(scene, PPtr<Shader>(setting.m_Shader.GetInstanceID()), context);
    GetGfxDevice().SetMirroredWinding(false);
    const DepthTextureNames& names = GetDepthTextureNames();
    SetCameraDepthGlobals(context, *texture, names.depthNormals, names.lastDepthNormals);
    FireCameraEvent(this, kDepthNormalsEventAfter, context, nullptr);
}

void Camera::ReleaseDepthTextures()
{
    RenderBufferManager* pool = GetRenderBufferManager();
    // The loop walks the addresses of the members, not their values, so that the members
    // themselves are nulled, even when there is no pool to take the textures back.
    for (RenderTexture** texture : { &m_DepthTexture, &m_DepthNormalsTexture })
    {
        if (*texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(*texture);
        *texture = nullptr;
    }
}
