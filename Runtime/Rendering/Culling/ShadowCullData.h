#pragma once
// A camera's shadow snapshot for one frame: its matrices and distances, the
// frustum up to its far plane and up to the shadow distance, the fade
// sphere and the layers' shadow-caster distances. Shadow culling and the
// shadow-map jobs read only this, never the camera.
#include <cstdint>
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

class Shader;

struct ShadowCullData
{
    Matrix4x4f cameraToWorld;
    // The inverse of cullingMatrix.
    Matrix4x4f clipToWorld;
    // The world-to-clip matrix shadows cull with: the camera's, unless its
    // far corners do not follow from its near ones (an oblique or skewed
    // projection), then one rebuilt from the camera's clip distances.
    Matrix4x4f cullingMatrix;
    Matrix4x4f worldToClip;
    // Stereo cameras only.
    Matrix4x4f stereoWorldToClip[2];
    Matrix4x4f standardProjection;
    Matrix4x4f cameraCullingMatrix;
    uint32_t cullingMask = 0;
    Vector3f position;
    // Unit view direction; zero when degenerate.
    Vector3f forward;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    bool stereo = false;
    bool orthographic = false;
    float orthographicSize = 0.0f;
    int32_t screenHeight = 0;
    // The distance term of a plane through the camera facing back along the
    // view: the far planes are it plus their distance.
    float farPlaneBase = 0.0f;
    // Left, right, bottom, top, near, far; the far plane at the camera's far
    // clip distance in cullingPlanes, at the shadow distance in
    // shadowPlanes.
    Plane cullingPlanes[6];
    Plane shadowPlanes[6];
    Vector3f fadeCentre;
    float fadeRadius = 0.0f;
    float fadeRadiusSquared = 0.0f;
    bool useFadeSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float fieldOfView = 0.0f;
    float aspect = 0.0f;
    // shadowDistance / projectionFar.
    float shadowDistanceFraction = 0.0f;
    // Per layer, how far its shadow casters reach (0: no limit), measured
    // from position when spherical, else along the far plane's normal.
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    // The camera's replacement shader and tag, which pick the casters'
    // passes.
    const Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    // The camera's scene culling results.
    const void* sceneCulling = nullptr;

    const Plane& GetShadowFarPlane() const { return shadowPlanes[5]; }
};
