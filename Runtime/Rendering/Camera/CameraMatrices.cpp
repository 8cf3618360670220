// The camera's matrix cache: each derived matrix is recomputed by its getter
// when its dirty flag is set (and, where it derives from the settings, while
// it is implicit); writers set exactly the flags that depend on them.
#include "Runtime/Rendering/Camera/Camera.h"

#include <cmath>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// The clip plane row 3 + sign * row 2 of a projection, as a distance from
// the eye; fallback when the plane's normal has no length.
float CameraClipPlaneDistance(const Matrix4x4f& m, float sign, float fallback)
{
    // The four sums are the clip plane's normal (a, b, c) and offset d. For a perspective with
    // near 1 and far 3, row 2 is (0, 0, -2, -3) and row 3 is (0, 0, -1, 0). Sign 1 gives c = -3
    // and d = -3, so the distance is 3 / 3 = 1; sign -1 gives c = 1 and d = 3, so it is 3.
    const float a = m.Get(3, 0) + sign * m.Get(2, 0);
    const float b = m.Get(3, 1) + sign * m.Get(2, 1);
    const float c = m.Get(3, 2) + sign * m.Get(2, 2);
    const float d = m.Get(3, 3) + sign * m.Get(2, 3);
    const float length = std::sqrt(a * a + b * b + c * c);
    if (length == 0.0f)
        return fallback;
    return -sign * d / length;
}

// Only the upper left 3 x 3 part is examined. An off-centre perspective counts as skewed through
// its third column, an oblique near plane through its third row.
bool CameraProjectionIsSkewed(const Matrix4x4f& m)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            if (row != column && m.Get(row, column) != 0.0f)
                return true;
        }
    }
    return false;
}

// A bottom row of 0, 0, 0, 1 leaves w at 1, so there is no perspective divide. The test is exact,
// without a tolerance.
bool CameraProjectionIsOrthographic(const Matrix4x4f& m)
{
    return m.Get(3, 0) == 0.0f && m.Get(3, 1) == 0.0f && m.Get(3, 2) == 0.0f && m.Get(3, 3) == 1.0f;
}
}

// The view matrix keeps its flag, as the projection settings do not move the camera. World-to-clip
// is marked too because it is a product that contains the projection.
void Camera::MarkProjectionDirty()
{
    m_Dirty[kCameraProjection] = true;
    m_Dirty[kCameraWorldToClip] = true;
    m_Dirty[kCameraNonJitteredProjection] = true;
}

void Camera::MarkAllMatricesDirty()
{
    for (bool& dirty : m_Dirty)
        dirty = true;
}

Matrix4x4f Camera::CalculateImplicitProjection() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        // The orthographic size is half the height: size 5 with aspect 2 spans -10 to 10 across
        // and -5 to 5 up.
        const float halfWidth = m_OrthographicSize * m_Aspect;
        projection.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, m_NearClip, m_FarClip);
    }
    else
    {
        projection.SetPerspective(GetFov(), m_Aspect, m_NearClip, m_FarClip);
    }
    return projection;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // An explicit matrix is returned as stored, whatever its flag says. For an implicit one, the
    // first call after a change writes the cache, although the method is const.
    if (m_Dirty[kCameraWorldToCamera] && m_ImplicitWorldToCamera)
    {
        GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
        // A point is first taken into the transform's local space, then its z is negated, because
        // view space looks down -z: local (0, 0, 5) becomes (0, 0, -5). The transform's scale is
        // left out, and without a transform only the flip remains.
        m_WorldToCameraMatrix.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        if (transform != nullptr)
            m_WorldToCameraMatrix *= transform->GetWorldToLocalMatrixNoScale();
        m_Dirty[kCameraWorldToCamera] = false;
    }
    return m_WorldToCameraMatrix;
}

// The inverse is not cached, so each call pays for an inversion.
Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_Dirty[kCameraProjection] && m_ImplicitProjection)
    {
        m_ProjectionMatrix = CalculateImplicitProjection();
        m_Dirty[kCameraProjection] = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // This flag alone decides. A writer that marks only the view or the projection would leave an
    // old product here, which is why the setters mark it as well.
    if (m_Dirty[kCameraWorldToClip])
    {
        MultiplyMatrices4x4(GetProjectionMatrix(), GetWorldToCameraMatrix(), m_WorldToClipMatrix);
        m_Dirty[kCameraWorldToClip] = false;
    }
    return m_WorldToClipMatrix;
}

void Camera::GetNonJitteredProjectionMatrix(Matrix4x4f& out, float near2) const
{
    if (m_ImplicitNonJitteredProjection && m_Dirty[kCameraNonJitteredProjection])
    {
        m_NonJitteredProjectionMatrix = CalculateImplicitProjection();
        m_Dirty[kCameraNonJitteredProjection] = false;
    }
    // The near plane is replaced in the caller's copy only; the cached matrix keeps the camera's
    // own near clip.
    out = m_NonJitteredProjectionMatrix;
    if (CameraProjectionIsOrthographic(out))
    {
        // The two depth terms are rebuilt for near2. With near2 = 1 and far = 3 they are -1 and
        // -2, so z = -1 maps to -1 and z = -3 maps to 1. near2 must differ from the far clip,
        // which would otherwise divide by zero.
        out.Get(2, 2) = -2.0f / (m_FarClip - near2);
        out.Get(2, 3) = -(near2 + m_FarClip) / (m_FarClip - near2);
    }
    else
    {
        out.AdjustDepthRange(m_NearClip, near2, m_FarClip);
    }
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // Clearing the implicit flag is what stops the getter from overwriting the matrix; its dirty
    // flag then has no effect.
    m_ImplicitWorldToCamera = false;
    m_Dirty[kCameraWorldToClip] = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_Dirty[kCameraWorldToClip] = true;
    // An oblique near plane is a jitter-free trick of its own; the
    // non-jittered projection stays derived from the settings then.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_NonJitteredProjectionMatrix = matrix;
        m_ImplicitNonJitteredProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    // Both steps are needed: the getters recompute only a matrix that is implicit and dirty, and
    // the dirty flag may have been cleared before the explicit matrix was set.
    m_ImplicitProjection = true;
    m_ImplicitNonJitteredProjection = true;
    MarkProjectionDirty();
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    // The near setting is returned for an implicit projection, and for a skewed one, whose tilted
    // planes give no usable distance. Only a plain explicit matrix has its distance extracted.
    if (m_ImplicitProjection || CameraProjectionIsSkewed(projection))
        return m_NearClip;
    return CameraClipPlaneDistance(projection, 1.0f, m_NearClip);
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    if (m_ImplicitProjection || CameraProjectionIsSkewed(projection))
        return m_FarClip;
    // Sign -1 selects row 3 minus row 2, the far plane.
    return CameraClipPlaneDistance(projection, -1.0f, m_FarClip);
}

void Camera::SaveMatrixState(CameraMatrixState& state) const
{
    state.worldToCamera = GetWorldToCameraMatrix();
    state.projection = GetProjectionMatrix();
    Matrix4x4f unused;
    // The call is made for its side effect of refreshing the cached member, which is saved on the
    // next line; its output is not used.
    GetNonJitteredProjectionMatrix(unused, m_NearClip);
    state.nonJitteredProjection = m_NonJitteredProjectionMatrix;
    state.implicitWorldToCamera = m_ImplicitWorldToCamera;
    state.implicitProjection = m_ImplicitProjection;
    state.implicitNonJitteredProjection = m_ImplicitNonJitteredProjection;
}

void Camera::RestoreMatrixState(const CameraMatrixState& state)
{
    m_WorldToCameraMatrix = state.worldToCamera;
    m_ProjectionMatrix = state.projection;
    m_NonJitteredProjectionMatrix = state.nonJitteredProjection;
    m_ImplicitWorldToCamera = state.implicitWorldToCamera;
    m_ImplicitProjection = state.implicitProjection;
    m_ImplicitNonJitteredProjection = state.implicitNonJitteredProjection;
    // Implicit matrices are recomputed from the present settings and transform, while explicit
    // ones keep the restored values, as their getters ignore the flag. World-to-clip is not part
    // of the state and has to be rebuilt.
    MarkAllMatricesDirty();
}

void Camera::StorePreviousViewProjection()
{
    // A copy is taken because the conversion for the device changes the matrix in place, and the
    // cached projection must stay unconverted. Without a device the product uses it as it is.
    Matrix4x4f projection = GetProjectionMatrix();
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->ToApiProjectionMatrix(projection, GetGraphicsCaps().usesOpenGLClipSpace, false);
    MultiplyMatrices4x4(projection, GetWorldToCameraMatrix(), m_PreviousViewProjection);
}

// Like the setters below, this only stores the value and marks the matrices; the work is done at
// the next read. An explicit projection stays in force until ResetProjectionMatrix.
void Camera::SetNear(float value)
{
    m_NearClip = value;
    MarkProjectionDirty();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    MarkProjectionDirty();
}

void Camera::SetFov(float value)
{
    m_FieldOfView = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    MarkProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    // From here on RecomputeImplicitAspect leaves the aspect alone, until ResetAspect makes it
    // implicit again.
    m_ImplicitAspect = false;
    MarkProjectionDirty();
}

void Camera::ResetAspect()
{
    const RectInt viewport = GetScreenViewportRectInt();
    // A 1920 x 1080 viewport gives about 1.78; one with no height gives 1 instead of a division by
    // zero.
    m_Aspect = viewport.height != 0 ? float(viewport.width) / float(viewport.height) : 1.0f;
    m_ImplicitAspect = true;
    MarkProjectionDirty();
}

// An aspect given through SetAspect survives this call; only one derived from the viewport is
// derived again.
void Camera::RecomputeImplicitAspect()
{
    if (m_ImplicitAspect)
        ResetAspect();
}
