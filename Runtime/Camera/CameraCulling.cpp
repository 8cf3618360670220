// The camera's culling parameters: its frustum planes, layer distances and
// LOD parameters.
#include <algorithm>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"

// The reference to an array of 32 makes the compiler reject any other size. A distance of 0 stands
// for the far clip distance in planar mode.
void Camera::SetLayerCullDistances(const float (&distances)[32])
{
    std::copy(distances, distances + 32, m_LayerCullDistances);
}

// Takes the planes from the matrix, then rebuilds near and far from the camera's position and
// axis, unless the view matrix was set explicitly and force is off. outFarDistance is the far
// plane's distance without far, so a caller can add another range to it.
void Camera::CalculateNearFarCullingPlanes(Plane* planes, const Matrix4x4f& worldToClip, float& outFarDistance, bool force, float far) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    Plane& nearPlane = planes[4];
    Plane& farPlane = planes[5];
    if (!m_ImplicitWorldToCamera && !force)
    {
        outFarDistance = farPlane.distance - far;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f axisZ = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axisZ);
    // A collapsed axis becomes zero instead of being divided by almost nothing.
    const Vector3f axis = length > 1e-5f ? axisZ / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float along = Dot(position, axis);
    // The camera looks along its negative Z axis. At z = 10 with near 0.3 and far 100, the near
    // distance is 9.7 and the far one -10 + 100 = 90, which keeps z from -90 to 9.7.
    nearPlane = Plane(-axis, along - m_NearClip);
    farPlane = Plane(axis, -along);
    outFarDistance = -along;
    farPlane.distance += far;
}

void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    parameters.cullingMatrix = GetCullingMatrix();
    const Vector3f position = GetPosition();
    parameters.position = position;
    float farDistance = 0.0f;
    CalculateNearFarCullingPlanes(parameters.cullingPlanes, parameters.cullingMatrix, farDistance, false, m_FarClip);

    LODParameters& lod = parameters.lodParameters;
    lod.isOrthographic = m_Orthographic;
    lod.cameraPosition = position;
    lod.fieldOfView = GetFov();
    lod.orthoSize = m_OrthographicSize;
    lod.cameraPixelHeight = static_cast<int32_t>(GetScreenViewportRect().height);

    parameters.cullingPlaneCount = kFrustumPlaneCount;
    parameters.cullingMask = m_CullingMask;
    // Spherical distances are radii around the camera, so they are copied without the plane
    // offset.
    if (m_LayerCullSpherical)
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kCullingLayerCount, parameters.layerFarCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    for (int32_t layer = 0; layer < kCullingLayerCount; ++layer)
    {
        const float distance = m_LayerCullDistances[layer];
        // With farDistance -10, a layer distance of 20 gives 10; a distance of 0 falls back to the
        // far clip.
        parameters.layerFarCullDistances[layer] = farDistance + (distance == 0.0f ? m_FarClip : distance);
    }
    parameters.layerCullMode = kLayerCullPlanar;
}
