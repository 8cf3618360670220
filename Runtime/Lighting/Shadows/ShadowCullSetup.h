#pragma once
// A camera's shadow snapshot: what shadow culling and the shadow-map jobs
// read of it, taken on the main thread once per frame.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

class Camera;
class Shader;

// stableFit: the quality level's stable shadow projection, which culls with
// a fade sphere; shadowDistance: the camera's far clip distance or the
// level's shadow distance, whichever is nearer.
void SetupShadowCullData(Camera& camera, const Shader* replacementShader, int32_t replacementTag, const void* sceneCulling, bool stableFit,
    ShadowCullData& out, float shadowDistance);
// Orthographic (of size and aspect) or perspective from the distances, the
// field of view and aspect.
void BuildShadowStandardProjection(bool orthographic, float orthographicSize, float fieldOfView, float aspect, float nearPlane, float farPlane,
    Matrix4x4f& out);
