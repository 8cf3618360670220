/*
 * Runs one camera's render from start to finish on the context the loop already holds. Camera and
 * culling data are copied into the context first, because the draw records are built from it. The
 * opaque records then go through a deferred or the forward path, followed by the skybox, motion
 * vectors, image effects and the transparent records. Depth textures obtained on a deferred path
 * are carried along in local variables to the transparent depth pass at the end.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoopDispatch.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/LegacyDeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardObjectsIntoDepth.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/MotionVectors.h"
#include "Runtime/Rendering/RenderLoops/RenderImageEffects.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Only these values are tested for; a rendering path other than 2 or 3 is drawn by the forward
// loop.
enum { kClearFlagsSkybox = 1 };
enum { kRenderingPathLegacyDeferred = 2, kRenderingPathDeferredShading = 3 };
// The forward loop's camera set-up for objects a deferred path hands back.
const uint32_t kHandBackSetupFlags = 0x80;

// Puts the device's wireframe flag back however the dispatcher leaves.
class WireframeScope
{
public:
    // The flag is read here, so the scope must be opened before anything in the render changes it.
    explicit WireframeScope(GfxDevice& device) : m_Device(device), m_Wireframe(device.GetWireframe()) {}
    ~WireframeScope() { m_Device.SetWireframe(m_Wireframe); }
    // A copy would write the saved flag back a second time, at the end of its own life.
    WireframeScope(const WireframeScope&) = delete;
    WireframeScope& operator=(const WireframeScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Wireframe;
};

// Fills the fields that building the records and the loops read later, so it must run before
// BuildRenderObjectLists. The context keeps a pointer to the culling results, which must therefore
// outlive its use in this render.
void CopyCameraIntoContext(RenderLoopContext& context, Camera& camera, const CullResults& results, void* shadowMapCache, bool skip)
{
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.projection = camera.GetProjectionMatrix();
    // With no separate non-jittered matrix on the camera, both context fields hold the same
    // projection.
    if (camera.IsNonJitteredProjectionImplicit())
        context.nonJitteredProjection = context.projection;
    else
        camera.GetNonJitteredProjectionMatrix(context.nonJitteredProjection, camera.GetNear());
    context.cullingParameters = results.sceneCullParameters;
    context.shadowMapCache = shadowMapCache;
    context.cullResults = &results;
    const RectInt rect = camera.GetScreenViewportRectInt();
    const int32_t viewport[4] = { rect.x, rect.y, rect.width, rect.height };
    int32_t mode = kTransparencySortDefault;
    Vector3f axis(0, 0, 1);
    GetTransparencySortSettings(mode, axis);
    // Sort data comes last because it needs the view matrix stored above, the pixel viewport and
    // the transparency settings.
    SetupCameraSortData(context, context.worldToCamera, camera.GetPosition(), viewport, camera.GetOrthographic(), mode, axis);
    context.skipRenderQueueCallbacks = skip;
    context.hasReplacementShader = results.replacementShader != nullptr;
}

// The opaque objects through the deferred path: what it hands back is
// drawn forward (with fog off on the shading path) and into the depth
// textures it made.
void RenderDeferredOpaque(RenderLoopContext& context, int32_t renderingPath, CullResults& results, RenderTexture*& depthTexture,
    RenderTexture*& depthNormalsTexture, bool& useCameraDepthSurface)
{
    // Receives the objects the deferred loop does not draw itself; it lives only for this call.
    dynamic_array<RenderObjectData> forward(kMemTempJobAlloc);
    const bool shading = renderingPath == kRenderingPathDeferredShading;
    if (shading)
        DoDeferredShadingRenderLoop(context, context.opaqueObjects, forward, results, depthTexture, depthNormalsTexture, useCameraDepthSurface);
    else
        DoLegacyDeferredRenderLoop(context, context.opaqueObjects, forward, results, depthTexture, depthNormalsTexture, useCameraDepthSurface);
    ShaderPassContext* passContext = ShaderPassContext::GetGlobal();
    // Nothing was handed back, or there is no pass context for the depth pass: both forward steps
    // are skipped together.
    if (forward.empty() || passContext == nullptr)
        return;
    ILightModule* lights = GetLightModule();
    // True only when fog was on for the shading path, so the restore below cannot switch on fog
    // that was off. The legacy path leaves fog alone.
    const bool fog = shading && lights != nullptr && lights->GetFog();
    if (fog)
        lights->SetFog(false);
    // No return may be added between here and the restore, or fog would stay off for the draws
    // that follow.
    DoForwardShaderRenderLoop(context, forward, true, false, false, kHandBackSetupFlags);
    RenderForwardObjectsIntoDepth(context, depthTexture, depthNormalsTexture, forward, useCameraDepthSurface, true, true, *passContext);
    if (fog)
        lights->SetFog(true);
}
}

void SetCameraMatricesForPass(Camera& camera, bool useJitteredProjection)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    // The stored matrix is used only when the caller declines jitter and the camera has one of its
    // own; otherwise the camera's regular projection is set.
    if (!useJitteredProjection && !camera.IsNonJitteredProjectionImplicit())
    {
        Matrix4x4f projection;
        camera.GetNonJitteredProjectionMatrix(projection, camera.GetNear());
        device.SetProjectionMatrix(projection);
        return;
    }
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
}

void DoRenderLoop(RenderLoop& loop, int32_t renderingPath, CullResults& results, void* shadowMapCache, bool skipRenderQueueCallbacks)
{
    RenderLoopContext* context = loop.context;
    // Without a context or a camera nothing is drawn, and no device state has been touched yet.
    if (context == nullptr || context->camera == nullptr)
        return;
    Camera& camera = *context->camera;
    GfxDevice& device = GetGfxDevice();
    CopyCameraIntoContext(*context, camera, results, shadowMapCache, skipRenderQueueCallbacks);
    WireframeScope wireframe(device);
    BuildRenderObjectLists(*context, ReplacementShaderRecord{ results.replacementShader, results.replacementTag });
    const PlayerSettings* player = GetPlayerSettingsPtr();
    // Set on each render, since the device keeps the last value; missing player settings count as
    // not linear, which turns sRGB writing off.
    device.SetSRGBWrite(player != nullptr && player->GetActiveColorSpace() == kLinearColorSpace);

    // The deferred paths hand their depth textures over; the forward path
    // has none, so its transparent objects are drawn into none.
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool useCameraDepthSurface = false;
    if (renderingPath == kRenderingPathDeferredShading || renderingPath == kRenderingPathLegacyDeferred)
        RenderDeferredOpaque(*context, renderingPath, results, depthTexture, depthNormalsTexture, useCameraDepthSurface);
    else
        DoForwardShaderRenderLoop(*context, context->opaqueObjects, true, false, true, 0);

    // May be null: the skybox with its two events and the transparent depth pass are then left
    // out, while the other draws still run.
    ShaderPassContext* passContext = ShaderPassContext::GetGlobal();
    if (camera.GetClearFlags() == kClearFlagsSkybox && passContext != nullptr)
    {
        // Both events belong to the skybox draw, so a camera with other clear flags fires neither
        // of them.
        FireCameraEvent(&camera, kCameraEventBeforeSkybox, *passContext, context->commandBufferNodeQueue);
        camera.RenderSkybox(*passContext);
        FireCameraEvent(&camera, kCameraEventAfterSkybox, *passContext, context->commandBufferNodeQueue);
    }
    RenderMotionVectors(*context);
    camera.SetupTemporaryStereoMode();
    RenderImageEffects(loop, true);
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->SetCurrentStereoUsage(0);
    // Passing true selects the camera's regular projection even if a non-jittered one is stored,
    // so the transparent objects get the current view and projection whatever the steps above left
    // on the device.
    SetCameraMatricesForPass(camera, true);
    DoForwardShaderRenderLoop(*context, context->transparentObjects, false, false, false, 0);
    if (passContext != nullptr)
        RenderForwardObjectsIntoDepth(*context, depthTexture, depthNormalsTexture, context->transparentObjects, useCameraDepthSurface, false, false,
            *passContext);
    // Set again after the depth pass, so the device is left with this camera's matrices on return.
    SetCameraMatricesForPass(camera, true);
}
