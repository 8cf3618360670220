// A stereo camera rendered once per eye with the matrices a VR device module
// supplies, culled once for both eyes where it can. No such module exists in
// this system: without one nothing here renders.
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// Cull flag of a cull that serves both eyes.
const int32_t kCullFlagStereoSinglePass = 8;
// Target eye bits.
const int32_t kTargetEyeLeft = 1;
// Bits, not eye indices: bit value 1 selects eye 0 and bit value 2 selects eye 1.
const int32_t kTargetEyeRight = 2;
const int32_t kTargetEyeBoth = kTargetEyeLeft | kTargetEyeRight;
// The player settings' single-pass stereo path and the device's mode for it.
const int32_t kStereoPathSinglePass = 1;
// A different numbering from the settings' path above: single pass needs path 1 in the settings
// and mode 2 on the device.
const int32_t kStereoModeSideBySide = 2;
}

// The eye function for normal rendering. `arg` may be null, or must point to a uint32_t of render
// flags. The returned rectangle goes on to the device's EndEye; it is empty when nothing could be
// rendered.
Rectf Camera::DefaultPerformEyeRenderFunction(Camera* camera, CullResults* results, void* arg)
{
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    if (camera == nullptr || results == nullptr || context == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const uint32_t flags = arg != nullptr ? *static_cast<const uint32_t*>(arg) : 0u;
    camera->RenderFromManager(*results, *context, flags);
    return camera->GetScreenViewportRect();
}

// While the view is implicit and stereo is on, each call asks the device afresh and overwrites the
// stored matrix; otherwise the stored one comes back as it is. `eye` is the array index, 0 for
// left and 1 for right.
const Matrix4x4f& Camera::GetStereoViewMatrix(int32_t eye)
{
    IVRDevice* device = GetIVRDevice();
    if (m_ImplicitStereoViewMatrices && device != nullptr && GetStereoEnabled())
        m_StereoViewMatrices[eye] = device->GetEyeViewMatrix(*this, eye);
    return m_StereoViewMatrices[eye];
}

const Matrix4x4f& Camera::GetStereoProjectionMatrix(int32_t eye)
{
    IVRDevice* device = GetIVRDevice();
    if (m_ImplicitStereoProjectionMatrices && device != nullptr && GetStereoEnabled())
        m_StereoProjectionMatrices[eye] = device->GetEyeProjectionMatrix(*this, eye);
    return m_StereoProjectionMatrices[eye];
}

const Matrix4x4f& Camera::GetStereoWorldToClipMatrix(int32_t eye)
{
    // Copied, because the projection call below hands the device a non-const camera and could
    // refresh stored state.
    const Matrix4x4f view = GetStereoViewMatrix(eye);
    MultiplyMatrices4x4(GetStereoProjectionMatrix(eye), view, m_StereoWorldToClipMatrices[eye]);
    return m_StereoWorldToClipMatrices[eye];
}

// One cull can serve both eyes only if the device supplies view and projection alike; a matrix set
// by hand on either side means a cull per eye. Mirror mode draws a single eye, so one cull is
// enough there.
bool Camera::UsesSinglePassCulling() const
{
    return (GetStereoEnabled() && m_ImplicitStereoViewMatrices && m_ImplicitStereoProjectionMatrices && m_TargetEye == kTargetEyeBoth) ||
           m_StereoMirrorMode;
}

// About how the eyes are drawn; RenderStereo chooses its culls by UsesSinglePassCulling instead.
bool Camera::UsesSinglePassStereo() const
{
    const IVRDevice* device = GetIVRDevice();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return device != nullptr && GetStereoEnabled() && settings != nullptr && settings->m_StereoRenderingPath == kStereoPathSinglePass &&
           device->GetStereoRenderingMode() == kStereoModeSideBySide;
}

// Other camera types, such as previews, keep their own field of view even on an enabled device. A
// true result also guarantees a device, which GetFov relies on.
bool Camera::VROverridesFov() const
{
    const IVRDevice* device = GetIVRDevice();
    return device != nullptr && device->GetEnabled() && GetStereoEnabled() && (m_CameraType == kCameraTypeVR || m_CameraType == kCameraTypeGame);
}

float Camera::GetFov() const
{
    // The stored value is never replaced, so nothing needs saving.
    return VROverridesFov() ? GetIVRDevice()->GetEyeFieldOfView() : m_FieldOfView;
}

// Sets the aspect, culls, renders the chosen eyes and then puts the camera back. The null checks
// come before any state changes, so an early return leaves the camera as it was.
void Camera::RenderStereo(void* arg, int32_t cullFlags, PerformEyeRenderFunction eyeFunction)
{
    IVRDevice* device = GetIVRDevice();
    if (eyeFunction == nullptr || device == nullptr)
        return;
    m_RenderingStereoEye = true;
    CameraMatrixState matrices;
    SaveMatrixState(matrices);
    const Rectf viewport = m_NormalizedViewPortRect;

    // The eyes are the half-open range from first to end. Target eye 3 gives 0 to 2, right only
    // gives 1 to 2, left only 0 to 1; with neither bit the range is 1 to 1 and no eye renders.
    // Mirror mode keeps 0 to 1.
    int32_t first = 0;
    int32_t end = 1;
    if (!m_StereoMirrorMode)
    {
        end = (m_TargetEye & kTargetEyeRight) != 0 ? 2 : 1;
        first = (m_TargetEye & kTargetEyeLeft) == 0 ? 1 : 0;
    }
    m_Aspect = device->GetEyeAspect(first, viewport);
    m_ImplicitAspect = false;
    MarkProjectionDirty();

    const bool single = UsesSinglePassCulling();
    device->BeginCamera(*this, single);
    // Indexed by eye, so a right-only camera fills entry 1; a shared cull uses entry 0.
    CullResults results[2];
    if (single)
    {
        Matrix4x4f worldToCamera;
        Matrix4x4f projection;
        device->GetCullingMatrices(*this, worldToCamera, projection);
        SetWorldToCameraMatrix(worldToCamera);
        SetProjectionMatrix(projection);
        Cull(results[0], cullFlags | kCullFlagStereoSinglePass);
    }
    else
    {
        m_RenderingStereoEye = false;
        for (int32_t eye = first; eye < end; ++eye)
        {
            SetWorldToCameraMatrix(GetStereoViewMatrix(eye));
            SetProjectionMatrix(GetStereoProjectionMatrix(eye));
            Cull(results[eye], cullFlags);
        }
    }
    UpdateVelocity();

    for (int32_t eye = first; eye < end; ++eye)
    {
        device->SetEye(*this, eye);
        SetWorldToCameraMatrix(GetStereoViewMatrix(eye));
        SetProjectionMatrix(GetStereoProjectionMatrix(eye));
        const Rectf rendered = eyeFunction(this, single ? &results[0] : &results[eye], arg);
        device->EndEye(*this, eye, rendered);
        // The next eye starts from the camera's own viewport, whatever the device or the eye
        // function did to it.
        SetNormalizedViewportRect(viewport);
    }

    m_RenderingStereoEye = false;
    ClearIntermediateRenderers();
    // The target is cleared first, as the current target is then read back from it and made
    // active.
    SetTargetTexture(nullptr);
    m_CurrentTargetTexture = GetTargetTexture();
    SetActiveTargetForRender();
    ClearShadowMapCache();
    SetNormalizedViewportRect(viewport);
    RestoreMatrixState(matrices);
    // Drops the aspect taken from the device and makes it implicit again.
    ResetAspect();
}
