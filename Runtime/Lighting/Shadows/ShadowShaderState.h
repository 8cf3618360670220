#pragma once
// What shadow receivers' shaders read: the cascades' matrices, splits and
// spheres, the fade of the shadows towards the shadow distance, and whether
// screen-space and soft shadows are in use here.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

class Camera;
class GfxDevice;
struct ShaderPassContext;
struct ShadowCullData;

// tarvo_WorldToShadow1-3 (the loop writes 0), _LightSplitsNear and
// _LightSplitsFar from the five split distances, the four split spheres and
// their squared radii, each cascade's texel scale against the first, and
// SHADOWS_SINGLE_CASCADE below two cascades.
void SetCascadeShadowParameters(GfxDevice& device, ShaderPassContext& context, const Matrix4x4f* worldToShadow, int32_t cascadeCount,
    const float* splitDistances, const Vector4f* splitSpheres);
// (fade centre, 1 with the fade sphere else 0), the shadow distance, and
// the fade radius (the shadow distance without the sphere).
void GetShadowFadeParameters(const ShadowCullData& cullData, Vector4f& fadeCentreAndType, float& shadowDistance, float& fadeRadius);
// (1 - strength, far clip / distance, and the fade over the last fifth of
// the distance as scale and offset); without a fade radius (1 - strength,
// infinity, 0, 1).
void CalculateLightShadowData(const Camera& camera, Vector4f& out, float shadowStrength, float shadowDistance, float fadeRadius);
// Depth-compare sampling, cube render targets and non-power-of-two render
// textures.
bool SupportsScreenSpaceShadows();
// Supported and the quality level has shadows (and, when asked, a shadow
// distance above 0).
bool IsScreenSpaceShadowsEnabled(bool requirePositiveDistance);
bool AreSoftShadowsEnabled(int32_t qualityShadows, float shadowDistance);
