// Loading a camera into the device before its render loop draws: matrices,
// viewport, target and the built-in constants that describe the camera.
#include "Runtime/Rendering/Camera/Camera.h"

#include <algorithm>
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Camera/Setup/BillboardParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTimeValues.h"

namespace
{
// The built-in keyword index of TARVO_HDR_ON.
const int32_t kCameraHDRKeyword = 22;

// Returns a reference into the device's own parameter storage, so assigning to the result sets the
// constant. The name must be one that FindBuiltinVectorParam knows.
Vector4f& CameraBuiltinVector(GfxDevice& device, const char* name)
{
    int32_t index = 0;
    FindBuiltinVectorParam(name, &index);
    return device.GetBuiltinParamValues().GetWritableVector(index);
}

Matrix4x4f& CameraBuiltinMatrix(GfxDevice& device, const char* name)
{
    int32_t index = 0;
    FindBuiltinMatrixParam(name, &index);
    return device.GetBuiltinParamValues().GetWritableMatrix(index);
}

// Null counts as the back buffer, as do surfaces marked as such and the device's current back
// buffer colour surface.
bool CameraIsBackBuffer(const RenderSurfaceBase* surface, GfxDevice& device)
{
    return surface == nullptr || surface->backBuffer || surface == device.GetBackBufferColorSurface();
}
}

// Takes a snapshot, so that SetupRender can equally be given matrices that differ from the
// camera's own.
CameraViewParams Camera::GetViewParams() const
{
    CameraViewParams params;
    params.worldToCamera = GetWorldToCameraMatrix();
    params.projection = GetProjectionMatrix();
    params.position = GetCameraToWorldMatrix().GetPosition();
    return params;
}

void Camera::SetupRenderFresh(ShaderPassContext& context, uint32_t flags)
{
    SetupRender(context, GetViewParams(), flags);
}

// The order matters: the stereo mode is published before the viewport step reads it, and the
// target is activated before the constants are computed, because _ProjectionParams reads the
// device's projection flip, which activation can change.
void Camera::SetupRender(ShaderPassContext& context, const CameraViewParams& params, uint32_t flags)
{
    SetupTemporaryStereoMode();
    m_CurrentTargetIsHDR = m_CurrentTargetTexture != nullptr && IsHighPrecisionRenderTextureFormat(m_CurrentTargetTexture->GetColorFormat());
    // The keyword is switched off explicitly, since the context may still carry it from an earlier
    // use.
    if (m_CurrentTargetIsHDR)
        context.keywords.Enable(kCameraHDRKeyword);
    else
        context.keywords.Disable(kCameraHDRKeyword);
    if ((flags & kCameraSetupViewport) != 0)
        SetViewportForRender();
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(params.projection);
    device.SetViewMatrix(params.worldToCamera);
    SetCameraShaderConstants(context, params);
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings or a current level, billboards do not face the camera position.
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    SetBillboardCameraParams(context.keywords, device.GetBuiltinParamValues(), level != nullptr && level->billboardsFaceCameraPosition,
        params.worldToCamera, params.position);
    // The stereo usage set at the top holds only during this set-up.
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->SetCurrentStereoUsage(0);
}

// Publishes 0 for a camera without stereo, 2 when the device has a stereo render mode of its own,
// and 1 for other stereo cameras, including when there is no device.
void Camera::SetupTemporaryStereoMode() const
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return;
    int32_t mode = 0;
    if (GetStereoEnabled())
    {
        GfxDevice* device = GetGfxDeviceUnchecked();
        mode = device != nullptr && device->GetStereoRenderMode() != 0 ? 2 : 1;
    }
    pool->SetCurrentStereoUsage(mode);
}

void Camera::SetViewportForRender()
{
    if (m_CurrentTargetTexture != nullptr && m_CurrentTargetTexture->GetColorSurface() == nullptr && m_CurrentTargetTexture->GetDepthSurface() == nullptr)
        m_CurrentTargetTexture = nullptr;
    // The call binds the target as well as choosing the rectangle: the screen viewport for the
    // back buffer, the render rectangle for a texture or explicit buffers.
    Rectf viewport = SetActiveTargetForRender() ? GetScreenViewportRect() : GetRenderRectangle();
    const RenderBufferManager* pool = GetRenderBufferManager();
    // Under stereo usage the viewport keeps its size but starts at the origin.
    if (pool != nullptr && pool->GetCurrentStereoUsage() != 0)
        viewport.x = viewport.y = 0.0f;
    SetViewportFromRect(GetGfxDevice(), viewport);
}

// Works out the colour and depth surfaces, binds them, and returns true only when the camera ends
// up on the back buffer without a target texture. It can change m_CurrentTargetTexture.
bool Camera::SetActiveTargetForRender()
{
    GfxDevice& device = GetGfxDevice();
    // Finds the texture that owns a plain target surface, so that it can be bound through texture
    // activation. Explicit buffers skip this, or their separate depth would be lost.
    if (m_CurrentTargetTexture == nullptr && !m_ExplicitTargetBuffers && m_TargetColorBuffer[0] != nullptr)
        m_CurrentTargetTexture = RenderTexture::FindBySurface(m_TargetColorBuffer[0]);
    RenderSurfaceBase* colors[kMaxTargetBuffers] = {};
    int32_t count = 1;
    RenderSurfaceBase* depth = nullptr;
    if (m_CurrentTargetTexture != nullptr)
    {
        colors[0] = m_CurrentTargetTexture->GetColorSurface();
        depth = m_CurrentTargetTexture->GetDepthSurface();
    }
    else
    {
        // A count of 0 still yields one target, whose null surface is replaced by the back buffer
        // below.
        count = std::clamp<int32_t>(m_TargetColorBufferCount, 1, kMaxTargetBuffers);
        std::copy(m_TargetColorBuffer, m_TargetColorBuffer + count, colors);
        depth = m_TargetDepthBuffer;
    }
    if (colors[0] == nullptr)
        colors[0] = device.GetBackBufferColorSurface();
    // An explicit depth buffer wins over the depth of the current texture.
    if (m_ExplicitTargetBuffers && m_TargetDepthBuffer != nullptr)
        depth = m_TargetDepthBuffer;
    if (depth == nullptr)
        depth = device.GetBackBufferDepthSurface();

    // A texture's own surfaces, or the back buffer alone, go through the
    // texture activation (resolves, projection flip); other combinations
    // become explicit targets.
    const bool ownSurfaces = m_CurrentTargetTexture != nullptr && count == 1 && depth == m_CurrentTargetTexture->GetDepthSurface();
    const bool backBufferOnly = m_CurrentTargetTexture == nullptr && count == 1 && CameraIsBackBuffer(colors[0], device)
        && depth == device.GetBackBufferDepthSurface();
    // Both routes ask to keep the viewport; SetViewportForRender sets it after this returns.
    if (ownSurfaces || backBufferOnly)
        RenderTexture::SetActive(m_CurrentTargetTexture, 0, -1, 0, RenderTexture::kActiveKeepViewport);
    else
    {
        RenderTargetSetup setup = {};
        setup.colorCount = count;
        std::copy(colors, colors + count, setup.color);
        setup.depth = depth;
        setup.cubeFace = -1;
        setup.flags = RenderTexture::kActiveKeepViewport;
        SetRenderTargets(device, setup);
    }
    return m_CurrentTargetTexture == nullptr && CameraIsBackBuffer(colors[0], device);
}

void Camera::SetCameraShaderConstants(ShaderPassContext& context, const CameraViewParams& params) const
{
    GfxDevice& device = GetGfxDevice();
    SetShaderTimeValues(-1.0f);
    CameraBuiltinVector(device, "_WorldSpaceCameraPos") = Vector4f(params.position.x, params.position.y, params.position.z, 0.0f);

    // The view matrix looks along -z, while the shader constants look along +z, so the third row
    // is negated. For an unrotated camera at (1, 2, 3) that row goes from (0, 0, -1, 3) to (0, 0,
    // 1, -3).
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f worldToCamera;
    MultiplyMatrices4x4(flipZ, params.worldToCamera, worldToCamera);
    CameraBuiltinMatrix(device, "tarvo_WorldToCamera") = worldToCamera;
    // Inverts the flipped matrix, not the camera's own, so that the two constants stay inverses of
    // each other.
    InvertAffineMatrix4x4(worldToCamera, CameraBuiltinMatrix(device, "tarvo_CameraToWorld"));

    Matrix4x4f rotation = worldToCamera;
    // Clears the translation column, leaving a matrix that suits directions only.
    rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    Matrix4x4f reflection;
    MultiplyMatrices4x4(rotation, flipY, reflection);
    context.globalProperties.SetMatrix(Varnith::MakeFastPropertyName("_Reflection"), reflection);

    SetCameraWorldClipPlanes(device);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    const float inverseFar = farPlane != 0.0f ? 1.0f / farPlane : 1.0f;
    // A near plane of 0 would divide by zero, so the ratio falls back to the far distance.
    const float farOverNear = nearPlane != 0.0f ? farPlane / nearPlane : farPlane;
    CameraBuiltinVector(device, "_ProjectionParams") = Vector4f(device.GetProjectionFlip() ? -1.0f : 1.0f, nearPlane, farPlane, inverseFar);

    const Rectf screen = GetScreenViewportRect();
    CameraBuiltinVector(device, "_ScreenParams") = Vector4f(screen.width, screen.height, 1.0f + 1.0f / screen.width, 1.0f + 1.0f / screen.height);

    const float w = farOverNear;
    // Chosen so that 1 / (x * depth + y) is the distance as a fraction of far, and 1 / (z * depth
    // + w) the distance itself. With near 0.3 and far 1000, depth 0 gives 1 / w = 0.0003 and 0.3,
    // and depth 1 gives 1 and 1000. With reversed depth the two ends swap.
    Vector4f& zBuffer = CameraBuiltinVector(device, "_ZBufferParams");
    if (GetGraphicsCaps().usesReverseZ)
        zBuffer = Vector4f(-(1.0f - w), 1.0f, -(1.0f - w) / farPlane, 1.0f / farPlane);
    else
        zBuffer = Vector4f(1.0f - w, w, (1.0f - w) / farPlane, w / farPlane);

    const Matrix4x4f& projection = params.projection;
    // A last row of (0, 0, 0, 1) leaves w at 1, which means no perspective divide. Testing the
    // matrix instead of the camera's flag also covers projections set by hand.
    const bool affineProjection = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f && projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    CameraBuiltinVector(device, "tarvo_OrthoParams") = Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f, affineProjection ? 1.0f : 0.0f);

    CameraBuiltinMatrix(device, "tarvo_CameraProjection") = projection;
    // A perspective matrix is not affine, so this needs the general inverse.
    InvertMatrix4x4(projection, CameraBuiltinMatrix(device, "tarvo_CameraInvProjection"));
}
