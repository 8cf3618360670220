/*
 * Turns cascade, fade and quality data into the values that shadow-receiving shaders read.
 * SetCascadeShadowParameters writes straight into the device's built-in values, through parameter
 * indices that are looked up once and then reused, and flips a keyword in the pass context. The
 * fade functions touch no device state: GetShadowFadeParameters yields a distance and radius of
 * the kind CalculateLightShadowData takes. The remaining functions answer yes or no from the
 * graphics caps and quality values.
 */
#include "Runtime/Lighting/Shadows/ShadowShaderState.h"
#include <cstdio>
#include <limits>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
struct CascadeBuiltins
{
    // An index below 0 marks a parameter without a slot; the setters test for it and skip the
    // write.
    int32_t worldToShadow[kMaxShadowCascades] = { -1, -1, -1, -1 };
    int32_t spheres[kMaxShadowCascades] = { -1, -1, -1, -1 };
    int32_t splitsNear = -1, splitsFar = -1, squaredRadii = -1, scales = -1;
    int32_t singleCascade = 0;

    CascadeBuiltins()
    {
        // The longest name built here, the split sphere one, takes 26 bytes with its terminator.
        char name[40];
        for (int32_t k = 0; k < kMaxShadowCascades; ++k)
        {
            std::snprintf(name, sizeof(name), "tarvo_WorldToShadow%d", k);
            FindBuiltinMatrixParam(name, &worldToShadow[k]);
            std::snprintf(name, sizeof(name), "tarvo_ShadowSplitSpheres%d", k);
            FindBuiltinVectorParam(name, &spheres[k]);
        }
        FindBuiltinVectorParam("_LightSplitsNear", &splitsNear);
        FindBuiltinVectorParam("_LightSplitsFar", &splitsFar);
        FindBuiltinVectorParam("tarvo_ShadowSplitSqRadii", &squaredRadii);
        FindBuiltinVectorParam("tarvo_ShadowCascadeScales", &scales);
        singleCascade = GetKeywordIndex("SHADOWS_SINGLE_CASCADE");
    }
};

const CascadeBuiltins& CascadeShaderBuiltins()
{
    // Built on the first call, so the name lookups run once and later calls only read the indices.
    static const CascadeBuiltins builtins;
    return builtins;
}

// How long the matrix's first column is: its texels' size in world terms.
float ColumnScale(const Matrix4x4f& m) { return Magnitude(Vector3f(m[0], m[1], m[2])) + 1e-6f; }
}

// Reads four matrices, four spheres and five distances whatever cascadeCount is, so callers must
// fill the unused entries too.
void SetCascadeShadowParameters(GfxDevice& device, ShaderPassContext& context, const Matrix4x4f* worldToShadow, int32_t cascadeCount,
    const float* splitDistances, const Vector4f* splitSpheres)
{
    const CascadeBuiltins& builtins = CascadeShaderBuiltins();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int32_t k = 1; k < kMaxShadowCascades; ++k)
        if (builtins.worldToShadow[k] >= 0)
            values.GetWritableMatrix(builtins.worldToShadow[k]) = worldToShadow[k];
    // Cascade k runs from splitDistances[k] to splitDistances[k + 1], hence the near and far
    // vectors overlap by three values.
    auto set = [&](int32_t index, const Vector4f& value) {
        if (index >= 0)
            values.GetWritableVector(index) = value;
    };
    set(builtins.splitsNear, Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    set(builtins.splitsFar, Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    for (int32_t k = 0; k < kMaxShadowCascades; ++k)
        set(builtins.spheres[k], splitSpheres[k]);
    set(builtins.squaredRadii, Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    // A first column half as long as cascade 0's gives a scale of 2. The small term in ColumnScale
    // keeps the divisor above zero for an all-zero matrix.
    const float first = ColumnScale(worldToShadow[0]);
    set(builtins.scales, Vector4f(1.0f, first / ColumnScale(worldToShadow[1]), first / ColumnScale(worldToShadow[2]), first / ColumnScale(worldToShadow[3])));
    // The keyword persists in the context, so both branches must set it or an earlier call's
    // choice would linger.
    if (cascadeCount < 2)
        context.keywords.Enable(builtins.singleCascade);
    else
        context.keywords.Disable(builtins.singleCascade);
}

void GetShadowFadeParameters(const ShadowCullData& cullData, Vector4f& fadeCentreAndType, float& shadowDistance, float& fadeRadius)
{
    const Vector3f& centre = cullData.fadeCentre;
    fadeCentreAndType = Vector4f(centre.x, centre.y, centre.z, cullData.useFadeSphere ? 1.0f : 0.0f);
    shadowDistance = cullData.shadowDistance;
    fadeRadius = cullData.useFadeSphere ? cullData.fadeRadius : cullData.shadowDistance;
}

void CalculateLightShadowData(const Camera& camera, Vector4f& out, float shadowStrength, float shadowDistance, float fadeRadius)
{
    out.x = 1.0f - shadowStrength;
    // A radius of zero or less takes the constant fade below: scale 0 and offset 1 give 1 at every
    // distance, the same as at a normal fade's end.
    if (fadeRadius > 0.0f)
    {
        out.y = shadowDistance != 0.0f ? camera.GetFar() / shadowDistance : std::numeric_limits<float>::infinity();
        // The shadows fade out over the last fifth of the distance.
        const float start = fadeRadius - 0.2f * shadowDistance;
        // With radius 50 and distance 50 the start is 40, z is 0.1 and w is -4, so distance * z +
        // w climbs from 0 at 40 to 1 at 50. A shadow distance of 0 puts start on the radius, and
        // the test avoids dividing by zero.
        out.z = fadeRadius != start ? 1.0f / (fadeRadius - start) : 0.0f;
        out.w = -start * out.z;
    }
    else
    {
        out.y = std::numeric_limits<float>::infinity();
        out.z = 0.0f;
        out.w = 1.0f;
    }
}

bool SupportsScreenSpaceShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasNativeShadowCompare && caps.hasRenderToCubemap && caps.npotRenderTextureSupport != 0;
}

bool IsScreenSpaceShadowsEnabled(bool requirePositiveDistance)
{
    if (!SupportsScreenSpaceShadows())
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Missing settings or a missing current level count as shadows off.
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    if (level == nullptr || level->shadows == 0)
        return false;
    return !requirePositiveDistance || level->shadowDistance > 0.0f;
}

bool AreSoftShadowsEnabled(int32_t qualityShadows, float shadowDistance)
{
    // A quality value of 1 means hard shadows only, so soft ones need at least 2.
    return !GetGraphicsCaps().disableSoftShadows && qualityShadows > 1 && shadowDistance > 0.0f;
}
