/*
 * Draws a list of objects into the camera's depth texture and then into its depth-normals texture.
 * Each half checks its own conditions, binds its target, draws the list and has the camera set
 * itself up again, because the draw has changed the render targets. Without a depth texture
 * neither half runs.
 */
#include "Runtime/Rendering/RenderLoops/ForwardObjectsIntoDepth.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"
#include "Runtime/Rendering/RenderLoops/DepthPass.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/ReplacementPass.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// The bits of 36 include those of 4, so the second value asks for all that the first does and
// more.
enum : uint32_t { kSetupViewport = 4, kSetupViewportAndTargets = 36 };

// The depth surface the camera renders into: its current target's, else its
// explicit one, else the back buffer's.
RenderSurfaceBase* CameraDepthSurface(const Camera& camera, GfxDevice& device)
{
    if (const RenderTexture* target = camera.GetCurrentTargetTexture())
        return target->GetDepthSurface();
    if (RenderSurfaceBase* explicitDepth = camera.GetTargetDepthBuffer())
        return explicitDepth;
    return device.GetBackBufferDepthSurface();
}

// The texture's colour surface over the camera's depth surface.
void SetColorWithCameraDepth(RenderTexture& texture, const Camera& camera, GfxDevice& device)
{
    // The texture must exist before its colour surface is fetched.
    if (!texture.IsCreated())
        texture.Create();
    RenderSurfaceBase* color = texture.GetColorSurface();
    GraphicsHelper::SetRenderTargets(device, 1, &color, CameraDepthSurface(camera, device), 0, -1, 0, 0);
}

// Gives null without settings, when the id resolves to nothing, or when the object is not a
// Shader. The type is checked before the cast.
Shader* LoadDepthNormalsShader()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    Object* object = InstanceIDToObject(settings->GetBuiltinShaderSetting(kDepthNormals).m_Shader.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Shader) ? static_cast<Shader*>(object) : nullptr;
}
}

void RenderForwardObjectsIntoDepth(RenderLoopContext& context, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
    const dynamic_array<RenderObjectData>& objects, bool useCameraDepthSurface, bool skipDepth, bool afterDeferred,
    ShaderPassContext& passContext)
{
    if (depthTexture == nullptr || objects.empty() || context.camera == nullptr || context.scene == nullptr)
        return;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    // After the deferred path only the viewport is set up again.
    const uint32_t setupFlags = afterDeferred ? kSetupViewport : kSetupViewportAndTargets;
    const int32_t mode = camera.GetDepthTextureMode();
    // These conditions guard the depth half alone, so depth-normals may still be drawn when one of
    // them fails.
    if (!skipDepth && GetGraphicsCaps().hasStencilInDepthTexture && (mode & kCameraDepthTextureDepth) != 0)
    {
        if (useCameraDepthSurface)
            SetColorWithCameraDepth(*depthTexture, camera, device);
        else
            RenderTexture::SetActive(depthTexture, 0, -1, 0, 0);
        RenderObjectsDepth(objects, *context.scene, ReplacementShaderRecord{ nullptr, 0 }, 0, passContext);
        camera.SetupRenderFresh(passContext, setupFlags);
    }
    if (depthNormalsTexture == nullptr || (mode & kCameraDepthTextureDepthNormals) == 0)
        return;
    Shader* shader = LoadDepthNormalsShader();
    // Tested before any target is bound, so returning here leaves nothing to set up again.
    if (shader == nullptr)
        return;
    SetColorWithCameraDepth(*depthNormalsTexture, camera, device);
    // Each object draws with the subshader whose RenderType value matches its material's.
    RenderObjectsReplacement(objects, *context.scene, ReplacementShaderRecord{ shader, Varnith::GetShaderTagID("RenderType") }, passContext);
    camera.SetupRenderFresh(passContext, setupFlags);
}
