// The camera's viewport, its validity and the conversions between screen
// (pixels), viewport (0..1) and world space.
#include "Runtime/Rendering/Camera/Camera.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/VRDevice.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Smallest absolute clip w that is still divided by. At or below it, the conversions here give
// their failure result instead of a huge or infinite coordinate.
const float kCameraMinimumW = 1e-7f;
// ScreenToWorldPoint divides by the view depth of its unprojected point, so a depth smaller than
// this counts as a failure.
const float kCameraMinimumViewDepth = 1e-6f;
// Normalized device depth at which ScreenToWorldPoint first unprojects a pixel. The choice does
// not decide the result's depth, because the point is then moved to the view depth asked for.
const float kCameraUnprojectDepth = 0.95f;
// Distance past the near plane of the second point that gives a perspective ray its direction.
const float kCameraRayLength = 1000.0f;

Rectf CameraScreenRect()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight())) : Rectf();
}

// The matrix is column-major: m[0] to m[3] are the first column. The result keeps its w, and
// callers test it against kCameraMinimumW before they divide.
Vector4f CameraTransformVector4(const Matrix4x4f& m, const Vector4f& v)
{
    return Vector4f(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
        m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

Rectf CameraRectFromInt(const RectInt& rect)
{
    return Rectf(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
}

// The success pointer is optional in the conversions, so a null one is skipped.
void CameraSetFailure(bool* success)
{
    if (success != nullptr)
        *success = false;
}
}

// The implicit aspect is recomputed after each change of the rectangle, here and in
// SetScreenViewportRect.
void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    RecomputeImplicitAspect();
}

// Pixel size of what the camera draws to, with its origin at (0, 0). A target texture wins, then
// the first colour buffer, and the screen serves when that buffer is null or is the back buffer.
Rectf Camera::GetCameraTargetRect(bool stereo) const
{
    // Without a device for stereo eyes, stereo asks nothing extra here.
    (void)stereo;
    if (RenderTexture* target = GetTargetTexture())
        return Rectf(0.0f, 0.0f, float(target->GetWidth()), float(target->GetHeight()));
    // The back buffer is the screen (the host has display 0 only).
    const RenderSurfaceBase* color = m_TargetColorBuffer[0];
    if (color == nullptr || color->backBuffer)
        return CameraScreenRect();
    return Rectf(0.0f, 0.0f, float(color->width), float(color->height));
}

// Scales the normalized rectangle to the target and clips it to the target's edges. On an 800
// pixel wide target, x 0.5 with width 1 runs from 400 to min(1200, 800), so it is 400 wide. A
// rectangle fully outside gets size 0, never a negative one.
Rectf Camera::GetScreenViewportRect() const
{
    const Rectf target = GetCameraTargetRect(GetStereoEnabled());
    const Rectf& n = m_NormalizedViewPortRect;
    const float x0 = std::max(target.x + target.width * n.x, target.x);
    const float y0 = std::max(target.y + target.height * n.y, target.y);
    const float x1 = std::min(target.x + target.width * (n.x + n.width), target.x + target.width);
    const float y1 = std::min(target.y + target.height * (n.y + n.height), target.y + target.height);
    return Rectf(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

RectInt Camera::GetScreenViewportRectInt() const
{
    return RoundRectfToRectInt(GetScreenViewportRect());
}

// Stores pixels as fractions of the target: x 200 and width 400 on an 800 pixel wide target become
// 0.25 and 0.5. Nothing is clipped here; GetScreenViewportRect does that when it reads the value
// back.
void Camera::SetScreenViewportRect(const Rectf& pixels)
{
    const Rectf target = GetCameraTargetRect(GetStereoEnabled());
    // An empty target would mean a division by zero, so the rectangle is reset instead.
    if (target.width > 0.0f && target.height > 0.0f)
    {
        m_NormalizedViewPortRect = Rectf((pixels.x - target.x) / target.width, (pixels.y - target.y) / target.height, pixels.width / target.width,
            pixels.height / target.height);
    }
    else
    {
        m_NormalizedViewPortRect = Rectf();
    }
    RecomputeImplicitAspect();
}

Rectf Camera::GetRenderRectangle() const
{
    // While the current target is neither the camera's target texture nor its first buffer
    // texture, the normalized viewport does not apply and the whole texture is used.
    RenderTexture* current = m_CurrentTargetTexture;
    if (current != nullptr && current != GetTargetTexture() && current != m_TargetBufferTextures[0])
        return Rectf(0.0f, 0.0f, float(current->GetWidth()), float(current->GetHeight()));
    return GetScreenViewportRect();
}

Rectf GetCameraScreenRect(const Camera* camera)
{
    return camera != nullptr ? camera->GetScreenViewportRect() : CameraScreenRect();
}

bool Camera::IsValidToRender() const
{
    const Rectf& n = m_NormalizedViewPortRect;
    if (n.width <= 1e-5f || n.height <= 1e-5f)
        return false;
    // Rejects a rectangle that only touches the target or misses it: x -0.5 with width 0.5 ends at
    // 0 and leaves nothing to draw.
    if (n.x >= 1.0f || n.x + n.width <= 0.0f || n.y >= 1.0f || n.y + n.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // A perspective projection needs a near plane in front of the eye; an orthographic one may
    // start at or behind it.
    if (!m_Orthographic && m_NearClip <= 0.0f)
        return false;
    // The absolute value lets negative sizes and angles through; only values near zero, which
    // would give a degenerate projection, are refused.
    return std::fabs(m_Orthographic ? m_OrthographicSize : m_FieldOfView) >= 1e-6f;
}

// Projects to pixels within the rounded viewport. The returned z is the distance along the view
// direction in world units, not a depth buffer value.
Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* success) const
{
    const Vector4f clip = CameraTransformVector4(GetWorldToClipMatrix(), Vector4f(point, 1.0f));
    if (std::fabs(clip.w) <= kCameraMinimumW)
    {
        CameraSetFailure(success);
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    if (success != nullptr)
        *success = true;
    const Rectf viewport = CameraRectFromInt(GetScreenViewportRectInt());
    // Maps -1..1 to the viewport: at x 0 and width 800, a normalized 0.5 gives 1.5 * 800 * 0.5 =
    // 600.
    const float x = viewport.x + (clip.x / clip.w + 1.0f) * viewport.width * 0.5f;
    const float y = viewport.y + (clip.y / clip.w + 1.0f) * viewport.height * 0.5f;
    // The camera looks along its negative z axis, so the sign is flipped to make depths in front
    // of it positive.
    return Vector3f(x, y, -GetWorldToCameraMatrix().MultiplyPoint3(point).z);
}

// Unprojects the pixel at a fixed depth to find one world point on its line of sight, then moves
// along that line until the view depth equals point.z. Every failure returns the zero vector and
// clears success.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* success) const
{
    const Rectf viewport = CameraRectFromInt(GetScreenViewportRectInt());
    const Vector4f ndc((point.x - viewport.x) * 2.0f / viewport.width - 1.0f, (point.y - viewport.y) * 2.0f / viewport.height - 1.0f,
        kCameraUnprojectDepth, 1.0f);
    Matrix4x4f clipToWorld;
    if (!InvertMatrix4x4(GetWorldToClipMatrix(), clipToWorld))
    {
        CameraSetFailure(success);
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    const Vector4f unprojected = CameraTransformVector4(clipToWorld, ndc);
    if (std::fabs(unprojected.w) <= kCameraMinimumW)
    {
        CameraSetFailure(success);
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    const Vector3f world(unprojected.x / unprojected.w, unprojected.y / unprojected.w, unprojected.z / unprojected.w);
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    const float depth = -worldToCamera.MultiplyPoint3(world).z;
    if (std::fabs(depth) < kCameraMinimumViewDepth)
    {
        CameraSetFailure(success);
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    if (success != nullptr)
        *success = true;
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f& projection = GetProjectionMatrix();
    // A last row of (0, 0, 0, 1) leaves w at 1, which marks a parallel projection. Testing the
    // matrix and not m_Orthographic keeps this right for a projection that differs from the flag.
    const bool orthographic = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f && projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    if (orthographic)
    {
        const Vector3f forward = cameraToWorld.MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
        // Parallel lines of sight: with depth 4 and point.z 10 the point moves 6 units forward.
        return world + forward * (point.z - depth);
    }
    const Vector3f eye = cameraToWorld.GetPosition();
    // Lines of sight meet at the eye, so the offset scales with depth: with depth 20 and point.z 5
    // the result lies a quarter of the way out.
    return eye + (world - eye) * (point.z / depth);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    const Vector3f screen = WorldToScreenPoint(point);
    const Rectf viewport = GetScreenViewportRect();
    return Vector3f((screen.x - viewport.x) / viewport.width, (screen.y - viewport.y) / viewport.height, screen.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf viewport = GetScreenViewportRect();
    return Vector3f((point.x - viewport.x) / viewport.width, (point.y - viewport.y) / viewport.height, point.z);
}

// Only x and y are fractions of the viewport; z is a view depth in world units, as in
// ScreenToWorldPoint.
Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    const Rectf viewport = GetScreenViewportRect();
    return ScreenToWorldPoint(Vector3f(viewport.x + point.x * viewport.width, viewport.y + point.y * viewport.height, point.z));
}

// The ray starts on the near plane and point.z is ignored. If either unprojection fails, the ray
// starts at the camera's position and points along world +z.
CameraRay Camera::ScreenPointToRay(const Vector3f& point) const
{
    bool nearOk = false;
    const Vector3f nearPoint = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip), &nearOk);
    // Orthographic rays all share the camera's forward direction, so no second point is needed.
    if (nearOk && m_Orthographic)
        return CameraRay{ nearPoint, Normalize(GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f))) };
    bool farOk = false;
    const Vector3f farPoint = ScreenToWorldPoint(Vector3f(point.x, point.y, m_NearClip + kCameraRayLength), &farOk);
    if (!nearOk || !farOk)
        return CameraRay{ GetPosition(), Vector3f(0.0f, 0.0f, 1.0f) };
    return CameraRay{ nearPoint, Normalize(farPoint - nearPoint) };
}

CameraRay Camera::ViewportPointToRay(const Vector3f& point) const
{
    const Rectf viewport = GetScreenViewportRect();
    return ScreenPointToRay(Vector3f(viewport.x + point.x * viewport.width, viewport.y + point.y * viewport.height, point.z));
}

// Uses the inverse projection alone, so the result is relative to the camera. The z passed in is
// returned unchanged, also when w is too small to divide by.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f clipToCamera;
    InvertMatrix4x4(GetProjectionMatrix(), clipToCamera);
    const Vector4f ndc(2.0f * point.x - 1.0f, 2.0f * point.y - 1.0f, 2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f, 1.0f);
    const Vector4f camera = CameraTransformVector4(clipToCamera, ndc);
    if (std::fabs(camera.w) <= kCameraMinimumW)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f(camera.x / camera.w, camera.y / camera.w, point.z);
}

// World distance between the lower left and lower right viewport corners at the far plane's depth.
float Camera::GetFrustumWidthAtFar() const
{
    const Vector3f left = ViewportToWorldPoint(Vector3f(0.0f, 0.0f, m_FarClip));
    const Vector3f right = ViewportToWorldPoint(Vector3f(1.0f, 0.0f, m_FarClip));
    return Magnitude(right - left);
}

// Resolves the graphics settings choice first, so that the hardware and projection checks below
// also apply to a path that came from there.
int32_t Camera::GetRenderingPath() const
{
    int32_t path = m_RenderingPath;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (path == kRenderPathUseGraphicsSettings)
    {
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        path = settings != nullptr ? settings->GetTierSettings(caps.activeTier).renderingPath : kRenderPathForward;
    }
    if (path == kRenderPathLegacyDeferred && !caps.hasPrePass)
        return kRenderPathForward;
    if (path == kRenderPathDeferred && !caps.hasDeferredShading)
        return kRenderPathForward;
    if (path == kRenderPathLegacyDeferred || path == kRenderPathDeferred)
    {
        const Matrix4x4f& projection = GetProjectionMatrix();
        // Nonzero entries here make clip depth depend on view x and y, as an oblique near plane
        // does. Both deferred paths give way to forward for that and for orthographic cameras.
        if (m_Orthographic || projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f)
            return kRenderPathForward;
    }
    return path;
}

bool Camera::GetStereoEnabled() const
{
    // A camera with a target texture renders in stereo only as a VR camera
    // or while one of its eyes renders.
    if (GetTargetTexture() != nullptr && m_CameraType != kCameraTypeVR && !m_RenderingStereoEye)
        return false;
    // An active VR device counts only for a camera with a target eye. Otherwise the screen's
    // stereoscopic output decides.
    const IVRDevice* device = GetIVRDevice();
    if (device != nullptr && device->GetActive() && m_TargetEye != 0)
        return true;
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->GetStereoscopicOutput();
}

// Velocity is the move since the last call times the inverse frame time: 0.5 units at 60 per
// second gives 30. A second call in the same frame would see no move and store zero. Without a
// time manager the velocity is zero, but the position still advances.
void Camera::UpdateVelocity()
{
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManager();
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
}
