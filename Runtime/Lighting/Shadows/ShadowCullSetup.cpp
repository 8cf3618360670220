/*
 * Fills a ShadowCullData from a camera in one pass: it copies the camera's state, picks the matrix
 * to cull with, then derives the planes and the fade sphere from both. The order matters, since
 * the later steps read fields of out that the earlier ones filled. The camera's own matrix serves
 * for culling unless the far corners of a perspective view stray from the rays through the near
 * ones; then a plain projection is rebuilt. The inverse matrix and the side planes come from
 * whichever matrix was chosen, so they agree.
 */
#include "Runtime/Lighting/Shadows/ShadowCullSetup.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"

namespace
{
enum { kNearPlaneIndex = 4, kFarPlaneIndex = 5 };

// Near then far corner of each of the four frustum edges, in world space.
void FrustumCorners(const Matrix4x4f& clipToWorld, Vector3f nearCorners[4], Vector3f farCorners[4])
{
    static const float kCorners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    auto unproject = [&](float x, float y, float z) {
        // p is still undivided, so w is worked out by hand from the matrix's bottom row. A zero w
        // has no finite point; p is then returned as it is.
        const Vector3f p = clipToWorld.MultiplyPoint3(Vector3f(x, y, z));
        const float w = clipToWorld.Get(3, 0) * x + clipToWorld.Get(3, 1) * y + clipToWorld.Get(3, 2) * z + clipToWorld.Get(3, 3);
        return w != 0.0f ? p / w : p;
    };
    for (int i = 0; i < 4; ++i)
    {
        nearCorners[i] = unproject(kCorners[i][0], kCorners[i][1], -1.0f);
        farCorners[i] = unproject(kCorners[i][0], kCorners[i][1], 1.0f);
    }
}

// Whether the far corners follow from the near ones along rays from the
// camera: a plain projection; an oblique or skewed one does not.
bool FarCornersFollowNearOnes(const Matrix4x4f& worldToClip, const Vector3f& position, float projectionNear, float projectionFar)
{
    Matrix4x4f clipToWorld;
    // A matrix without an inverse or a near distance of zero or less answers false, which also
    // keeps the division for scale below valid.
    if (!InvertMatrix4x4(worldToClip, clipToWorld) || projectionNear <= 0.0f)
        return false;
    Vector3f nearCorners[4], farCorners[4];
    FrustumCorners(clipToWorld, nearCorners, farCorners);
    const float scale = projectionFar / projectionNear;
    for (int i = 0; i < 4; ++i)
    {
        // With near 0.3 and far 100 the scale is about 333, so a near corner's offset from the
        // camera should land on the far corner when stretched 333 times.
        const Vector3f predicted = position + (nearCorners[i] - position) * scale;
        const Vector3f edge = farCorners[i] - nearCorners[i];
        const Vector3f miss = predicted - farCorners[i];
        // Both sides are squared lengths, so 0.01 allows a miss of a tenth of the edge: 10 units
        // for an edge 100 long.
        if (Dot(miss, miss) > 0.01f * Dot(edge, edge))
            return false;
    }
    return true;
}
}

void BuildShadowStandardProjection(bool orthographic, float orthographicSize, float fieldOfView, float aspect, float nearPlane, float farPlane,
    Matrix4x4f& out)
{
    if (orthographic)
    {
        // orthographicSize is half the view's height: size 5 with aspect 2 gives a view 20 wide
        // and 10 high.
        const float halfWidth = orthographicSize * aspect;
        out.SetOrtho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearPlane, farPlane);
    }
    else
        out.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
}

void SetupShadowCullData(Camera& camera, const Shader* replacementShader, int32_t replacementTag, const void* sceneCulling, bool stableFit,
    ShadowCullData& out, float shadowDistance)
{
    // The stereo matrices are written only for a stereo camera, so starting afresh keeps those of
    // an earlier fill from lingering.
    out = ShadowCullData();
    out.cameraToWorld = camera.GetCameraToWorldMatrix();
    out.worldToClip = camera.GetWorldToClipMatrix();
    out.cameraCullingMatrix = camera.GetCullingMatrix();
    out.position = camera.GetPosition();
    const Vector3f axis = out.cameraToWorld.GetAxisZ();
    const float axisLength = Magnitude(axis);
    // The camera looks down its negative z axis. An axis too short to normalise gives a zero
    // forward.
    out.forward = axisLength > 1e-5f ? -axis / axisLength : Vector3f(0, 0, 0);
    const Rectf viewport = camera.GetScreenViewportRect();
    out.viewportWidth = viewport.width;
    out.viewportHeight = viewport.height;
    out.screenHeight = int32_t(viewport.height);
    out.cullingMask = camera.GetCullingMask();
    out.stereo = camera.GetStereoEnabled();
    out.orthographic = camera.GetOrthographic();
    out.orthographicSize = camera.GetOrthographicSize();
    out.shadowDistance = shadowDistance;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.nearClip = camera.GetNear();
    out.farClip = camera.GetFar();
    out.fieldOfView = camera.GetFov();
    out.aspect = camera.GetAspect();
    out.shadowDistanceFraction = out.projectionFar != 0.0f ? shadowDistance / out.projectionFar : 0.0f;
    for (int32_t layer = 0; layer < 32; ++layer)
        out.layerCullDistances[layer] = camera.GetLayerCullDistance(layer);
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.sceneCulling = sceneCulling;

    out.cullingMatrix = out.worldToClip;
    // Orthographic edges run parallel instead of spreading from the camera, so the ray test would
    // not fit them.
    if (!out.orthographic && !FarCornersFollowNearOnes(out.worldToClip, out.position, out.projectionNear, out.projectionFar))
    {
        Matrix4x4f projection;
        BuildShadowStandardProjection(false, out.orthographicSize, out.fieldOfView, out.aspect, out.nearClip, out.farClip, projection);
        out.cullingMatrix = projection;
        out.cullingMatrix *= camera.GetWorldToCameraMatrix();
    }
    // Must follow the choice of cullingMatrix: inverting worldToClip instead would give corners
    // that disagree with the planes whenever the projection was rebuilt.
    InvertMatrix4x4(out.cullingMatrix, out.clipToWorld);
    if (out.stereo)
        for (int32_t eye = 0; eye < 2; ++eye)
            out.stereoWorldToClip[eye] = camera.GetStereoWorldToClipMatrix(eye);
    BuildShadowStandardProjection(out.orthographic, out.orthographicSize, out.fieldOfView, out.aspect, out.projectionNear, out.projectionFar,
        out.standardProjection);

    // The near and far planes stand square to the view, the far one at the
    // shadow distance.
    ExtractProjectionPlanes(out.cullingMatrix, out.shadowPlanes);
    // A point p lies on a plane when Dot(normal, p) + distance is 0. For a camera at z -10 looking
    // along +z with near 0.3, along is -10 and the near plane's distance 9.7, which is zero at z
    // -9.7 and positive beyond it.
    const float along = Dot(out.forward, out.position);
    out.shadowPlanes[kNearPlaneIndex] = Plane(out.forward, -(along + out.nearClip));
    out.farPlaneBase = along;
    out.shadowPlanes[kFarPlaneIndex] = Plane(-out.forward, out.farPlaneBase + shadowDistance);
    std::memcpy(out.cullingPlanes, out.shadowPlanes, sizeof(out.cullingPlanes));
    // The two sets differ only in this distance. With along -10, a shadow distance of 50 puts one
    // far plane at z 40, and a far clip of 100 puts the other at z 90.
    out.cullingPlanes[kFarPlaneIndex].distance = out.farPlaneBase + out.farClip;

    if (stableFit)
    {
        // The wider the view, the smaller h. The centre moves h of the distance ahead and the
        // radius is the rest, so the sphere always meets the view axis at the shadow distance: for
        // 60 degrees and 50 units, about 13.3 + 36.7.
        const float h = out.orthographic ? 0.4f : 0.4f * std::clamp(1.0f - out.fieldOfView / 180.0f, 0.0f, 1.0f);
        out.fadeCentre = out.position - axis * (h * shadowDistance);
        out.fadeRadius = (1.0f - h) * shadowDistance;
        out.useFadeSphere = true;
    }
    else
    {
        // The radius is vast, yet its square, 1e30, still fits a float.
        out.fadeCentre = Vector3f(0, 0, 0);
        out.fadeRadius = 1e15f;
        out.useFadeSphere = false;
    }
    out.fadeRadiusSquared = out.fadeRadius * out.fadeRadius;
}
