// A camera rendering the scene around its position into the six faces of a
// cube: read back into a readable Cubemap's pixels, or copied on the GPU into
// a cube render texture. The camera's settings are bent for the faces (90°
// field of view, aspect 1, a face view matrix, forward or deferred shading)
// and restored afterwards.
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Camera/DeviceStateSnapshot.h"
#include "Runtime/Rendering/Effects/CubeFaces.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// What the faces render with: an explicit render that sets its viewport.
const uint32_t kCubeFaceRenderFlags = kCameraRenderExplicit | kCameraRenderSetViewport;

// Formats whose pixels a render can be read back into.
bool CanReadBackIntoCubemap(int32_t format)
{
    switch (format)
    {
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatARGBFloat:
        case kTexFormatRGBAHalf:
        case kTexFormatRGBAFloat: return true;
        default: return false;
    }
}
}

bool Camera::RenderToCubemap(Texture* texture, uint32_t faceMask, CustomCullFunction filter, void* filterUserData)
{
    return RenderToCubemapWith(texture, faceMask, filter, filterUserData, DefaultPerformRenderFunction::Instance());
}

// Checks the target, renders each chosen face into one temporary 2D buffer and moves the result
// into that face before the next one overwrites it. Every refusal returns before the camera's
// settings are touched. The perform argument is handed on to Render for each face.
bool Camera::RenderToCubemapWith(Texture* texture, uint32_t faceMask, CustomCullFunction filter, void* filterUserData, PerformRenderFunction& perform)
{
    Cubemap* cubemap = texture != nullptr && texture->IsDerivedFrom(Cubemap::GetStaticTypeRecord()) ? static_cast<Cubemap*>(texture) : nullptr;
    RenderTexture* cubeTexture =
        texture != nullptr && texture->IsDerivedFrom(RenderTexture::GetStaticTypeRecord()) ? static_cast<RenderTexture*>(texture) : nullptr;
    GfxDevice* device = GetGfxDeviceUnchecked();
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    int32_t colorFormat = 0;
    int32_t antiAliasing = 1;
    if (cubemap != nullptr)
    {
        if (!cubemap->GetIsReadable())
        {
            ErrorString("Unable to render to cubemap, make sure it's marked as'Readable'");
            return false;
        }
        const int32_t format = cubemap->GetTextureFormat();
        // A negative format is judged as ARGB32, which passes the check.
        if (!CanReadBackIntoCubemap(format < 0 ? int32_t(kTexFormatARGB32) : format))
        {
            ErrorString("Unsupported texture format to render to cubemap - needs to be RGBA32, ARGB32, RGB24, RGBAFloat or RGBAHalf", GetInstanceID());
            return false;
        }
        colorFormat = device != nullptr ? device->GetDefaultRenderTextureFormat() : 0;
    }
    else if (cubeTexture != nullptr)
    {
        if (cubeTexture->GetDimension() != kTexDimCube)
        {
            ErrorString("Render texture must be a cubemap", GetInstanceID());
            return false;
        }
        // The temporary buffer takes over the cube's format and sample count; for a Cubemap it
        // uses the device's default format and one sample.
        colorFormat = cubeTexture->GetColorFormat();
        antiAliasing = cubeTexture->GetAntiAliasing();
    }
    else
    {
        ErrorString("A valid Cubemap texture or render texture must be provided", GetInstanceID());
        return false;
    }
    // These failures return false without logging, unlike the target checks above.
    if (!GetGraphicsCaps().hasRenderToCubemap || device == nullptr || context == nullptr)
        return false;

    // A frame is begun only when none is open, and each exit below ends only a frame begun here,
    // so a caller already inside a frame keeps it.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
    {
        device->BeginFrame();
        // Beginning the frame can leave the device unusable, so this is asked afterwards, and the
        // frame is still closed.
        if (!device->IsDeviceUsable())
        {
            device->EndFrame();
            return false;
        }
    }
    RenderBufferManager& pool = *GetRenderBufferManager();
    GetRenderManager().PrepareRendering();
    const int32_t size = texture->GetDataWidth();
    // One face-sized buffer serves all faces. It must go back to the pool, which happens once the
    // camera has its old target again.
    RenderTexture* temporary = pool.GetTempBuffer(size, size, 2, colorFormat, 0, kTempBufferReadWriteDefault, 0, antiAliasing);
    if (temporary == nullptr)
    {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture", GetInstanceID());
        if (beganFrame)
            device->EndFrame();
        return false;
    }

    // Taken before the target changes, so the restore at the end brings back the caller's device
    // state.
    DeviceStateSnapshot snapshot;
    SaveDeviceState(snapshot, *context);
    const PPtr<RenderTexture> savedTarget = m_TargetTexture;
    RenderTexture* const savedTargetTexture = savedTarget;
    SetTargetTexture(temporary);
    {
        CameraStackScope stack(*this);
        m_TargetTexture = PPtr<RenderTexture>(temporary);

        // The fields are saved as stored, not through getters, so a path setting that
        // GetRenderingPath resolves to another value comes back unchanged.
        const int32_t savedPath = m_RenderingPath;
        const float savedFov = m_FieldOfView;
        const float savedAspect = m_Aspect;
        const bool savedImplicitAspect = m_ImplicitAspect;
        m_FieldOfView = 90.0f;
        m_Aspect = 1.0f;
        m_ImplicitAspect = false;
        MarkProjectionDirty();
        // Asks for the path in effect, not the stored setting, and replaces anything but forward
        // and deferred with forward.
        const int32_t path = GetRenderingPath();
        if (path != kRenderPathForward && path != kRenderPathDeferred)
            m_RenderingPath = kRenderPathForward;

        Matrix4x4f toCamera;
        // Moves the world so that the camera sits at the origin. Only the position is used, so the
        // camera's own rotation doesn't turn the cube. For a camera at (1, 0, 0), a point at (3,
        // 0, 0) becomes (2, 0, 0) before the face rotation.
        toCamera.SetTranslate(-GetPosition());
        // The faces of a cube are seen mirrored.
        const bool savedWindingFlip = device->GetUserWindingFlip();
        device->SetUserWindingFlip(true);
        if (cubeTexture != nullptr)
            cubeTexture->Create();

        for (int32_t face = 0; face < kCubeFaceCount; ++face)
        {
            // Bit n stands for face n: 0x3 renders faces 0 and 1, and 63 renders all six.
            if ((faceMask & (1u << face)) == 0)
                continue;
            // Set again for each face, since copying the previous one made the cube texture
            // active.
            m_CurrentTargetTexture = temporary;
            const CubeFaceBasis& basis = GetCubeFaceBasis(face);
            Matrix4x4f rotation;
            rotation.SetBasisTransposed(basis.x, basis.y, basis.z);
            Matrix4x4f worldToCamera;
            MultiplyMatrices4x4(rotation, toCamera, worldToCamera);
            SetWorldToCameraMatrix(worldToCamera);

            // Each face looks a different way, so culling is repeated with fresh results, after
            // the face's view matrix is set. The flags let an inactive camera cull too, and
            // occlusion culling follows the camera's setting.
            CullResults results;
            CameraCullRequest request;
            request.camera = this;
            request.flags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsShadowCasters | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
            request.filter = filter;
            request.filterUserData = filterUserData;
            CullWithRequest(request, results);
            UpdateVelocity();
            Render(results, *context, nullptr, kCubeFaceRenderFlags, perform);
            ClearIntermediateRenderers();

            if (cubemap != nullptr)
            {
                // Reads the whole face in one block; the last argument passes on whether the
                // device's projection is flipped.
                cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device->GetProjectionFlip() ? 1 : 0);
            }
            else
            {
                RenderTexture::SetActive(cubeTexture, 0, face, 0, 0);
                device->ClearPendingResolveOnActiveTargets();
                // Without a copy material the face is selected but nothing is copied into it.
                if (Material* copy = GetBlitCopyMaterial(false))
                    BlitWithMaterial(*context, temporary, cubeTexture, 0, *copy, -1, 0, face, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
            }
        }

        // The face matrices were set explicitly; this hands the view back to the camera's
        // transform, and marking the matrices dirty makes them be worked out again.
        m_ImplicitWorldToCamera = true;
        MarkAllMatricesDirty();
        m_RenderingPath = savedPath;
        m_FieldOfView = savedFov;
        m_Aspect = savedAspect;
        m_ImplicitAspect = savedImplicitAspect;
        m_TargetTexture = savedTarget;
        SetTargetTexture(savedTargetTexture);
        RestoreDeviceState(snapshot, *context);
        device->SetUserWindingFlip(savedWindingFlip);
        pool.ReleaseTempBuffer(temporary);
        // Applied once after the loop, so all the faces read back go up together.
        if (cubemap != nullptr)
            cubemap->Apply(true, false);
    }
    if (beganFrame)
        device->EndFrame();
    return true;
}
