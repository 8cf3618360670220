/*
 * Turns a cascaded shadow map into a screen-sized mask with a single quad.
 * CollectScreenSpaceShadows drives the work: it sets the collector's keywords, makes a pooled mask
 * the active target, binds the map, gets a pass index from FindCollectorPass and has
 * DrawCollectorQuad draw with it. The map goes back to the pool only after that draw, because the
 * quad samples it. The keywords in the pass context are shared state, set once for the collector
 * and then again for the receivers drawn afterwards.
 */
#include "Runtime/Lighting/Shadows/ScreenSpaceShadows.h"
#include <cstring>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Lighting/Shadows/ShadowMapRendering.h"
#include "Runtime/Rendering/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/ShaderTagMap.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum : int32_t
{
    kLightEventBeforeScreenSpaceMask = 2,
    kLightEventAfterScreenSpaceMask = 3,
    kScreenSpaceMaskFormat = 0,
    kScreenSize = -1
};
const uint32_t kAllPassBits = 0xFFFFFFFFu;
int32_t s_CollectorMaterialID = 0;


// Projection 1 is stable fit, whose cascades have real bounding spheres to select by. The keyword
// is set either way, so nothing is left over from an earlier light.
void SetSplitSpheres(ShaderPassContext& context, int32_t shadowType, int32_t projection)
{
    if (projection == 1 && shadowType != 0)
        context.keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        context.keywords.Disable(kKeywordShadowsSplitSpheres);
}

// Type 2 alone is not enough: the current quality level must have a positive shadow distance and a
// shadows setting above 1, and the device must allow soft shadows at shader level 30 or more.
// Without a quality level the answer is hard filtering.
bool SoftShadowFilter(int32_t shadowType)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    const GraphicsCaps& caps = GetGraphicsCaps();
    return shadowType == 2 && level != nullptr && level->shadowDistance > 0.0f && level->shadows > 1 && !caps.disableSoftShadows && caps.shaderLevel >= 30;
}

bool NeedsInverseProjection(const Camera& camera)
{
    if (camera.IsProjectionImplicit())
        return false;
    // An explicit perspective matrix with last row (0, 0, -1, 0) gives true; an explicit
    // orthographic one ending in (0, 0, 0, 1) gives false.
    const Matrix4x4f& p = camera.GetProjectionMatrix();
    return p.Get(3, 0) != 0.0f || p.Get(3, 1) != 0.0f || p.Get(3, 2) != 0.0f || p.Get(3, 3) != 1.0f;
}

int32_t FindCollectorPass(const Shader& shader, bool soft, bool inverseProjection)
{
    const Varnith::SubShader* subShader = shader.GetActiveSubShader();
    if (subShader == nullptr)
        return 0;
    const ShaderTag filterTag = Varnith::GetShaderTagID("ShadowmapFilter");
    std::vector<core::string> names;
    for (const Varnith::Pass* pass : subShader->passes)
    {
        // A null pass or one without the tag still adds an empty name, which keeps each position
        // in the list equal to the pass index handed to SetPass.
        const ShaderTag value = pass != nullptr ? Varnith::FindTag(pass->tags, filterTag) : 0;
        names.push_back(value != 0 ? Varnith::GetShaderTagName(value) : core::string());
    }
    // The pointers are taken only once names has stopped growing, since a reallocation would leave
    // earlier c_str results dangling.
    std::vector<const char*> tags;
    for (const core::string& name : names)
        tags.push_back(name.c_str());
    return ChooseScreenSpaceShadowPass(soft, inverseProjection, tags.data(), int32_t(tags.size()));
}

// Each corner carries its viewport position in texture coordinate 0 and its far-plane point in
// coordinate 1. Interpolation then gives every pixel its own view-space ray.
void DrawCollectorQuad(GfxDevice& device, const Camera& camera, uint32_t channels)
{
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    const float farDistance = camera.GetFar();
    static const float kCorners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    device.ImmediateBegin(kPrimitiveQuads, channels);
    for (const float* corner : kCorners)
    {
        // The far plane's point under the corner, in view space looking
        // down +z.
        const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], farDistance));
        Vector3f ray = worldToCamera.MultiplyPoint3(world);
        // View space looks down -z, so with a far distance of 1000 the z of -1000 becomes 1000.
        ray.z = -ray.z;
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        device.ImmediateTexCoord(1, ray.x, ray.y, ray.z);
        // The depth of 0.1 lies inside the -1 to 100 range of the orthographic projection set by
        // the caller; x and y from 0 to 1 fill its whole width and height.
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}
}

int32_t ChooseScreenSpaceShadowPass(bool soft, bool inverseProjection, const char* const* passTags, int32_t passCount)
{
    // Returns the first match, so among passes with the same tag the lowest index wins.
    auto find = [&](const char* wanted) {
        for (int32_t i = 0; i < passCount; ++i)
            if (passTags[i] != nullptr && std::strcmp(passTags[i], wanted) == 0)
                return i;
        return -1;
    };
    int32_t pass = -1;
    if (soft && inverseProjection)
    {
        pass = find("PCF_5x5_FORCE_INV_PROJECTION_IN_PS");
        // Soft filtering matters more than the inverse projection here. With tags "",
        // "HardShadow_FORCE_INV_PROJECTION_IN_PS" and "PCF_5x5", asking for both gives pass 2, not
        // pass 1.
        if (pass < 0)
            pass = find("PCF_5x5");
    }
    else if (soft)
        pass = find("PCF_5x5");
    else if (inverseProjection)
        pass = find("HardShadow_FORCE_INV_PROJECTION_IN_PS");
    // Plain hard shadows look for no tag and arrive here with -1, so pass 0 has to be the hard
    // filter.
    return pass < 0 ? 0 : pass;
}

RenderTexture* CollectScreenSpaceShadows(Camera& camera, const SharedLightData& light, RenderTexture& shadowMap, int32_t shadowType, int32_t projection,
    ShaderPassContext& passContext, uint32_t setActiveFlags)
{
    Material* material = GetRenderPathMaterial(GetBuiltinSettingShader(kScreenSpaceShadows, true), 1, s_CollectorMaterialID);
    if (material == nullptr || material->GetShader() == nullptr)
    {
        static bool warned = false;
        if (!warned)
            WarningString("Screenspace cascaded shadow map support is disabled in graphics settings");
        warned = true;
        return nullptr;
    }
    // The collector reads the map itself as a depth texture, so keywords left by earlier draws are
    // turned off before the depth one is enabled.
    for (int32_t keyword : { kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft, kKeywordShadowsSplitSpheres })
        passContext.keywords.Disable(keyword);
    passContext.keywords.Enable(kKeywordShadowsDepth);
    SetSplitSpheres(passContext, shadowType, projection);

    RenderBufferManager* pool = GetRenderBufferManager();
    RenderTexture* mask = pool != nullptr ? pool->GetTempBuffer(kScreenSize, kScreenSize, 0, kScreenSpaceMaskFormat, 0, kTempBufferReadWriteLinear, 0, 1)
                                          : nullptr;
    if (mask == nullptr)
        return nullptr;
    mask->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(mask, 0, -1, 0, setActiveFlags);
    GfxDevice& device = GetGfxDevice();
    // Only colour is cleared. The mask keeps this value if the pass cannot be set, because it is
    // returned even when no quad is drawn.
    device.Clear(kGfxClearColor, ColorRGBAf(1, 0, 1, 0), 1.0f, 0);
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(ortho);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
    // Bound before SetPass so that the pass picks up this light's map.
    material->SetTexture(GetShadowMapTextureName(), &shadowMap);

    FireShadowLightEvent(light, kLightEventBeforeScreenSpaceMask, kAllPassBits, passContext);
    const int32_t pass = FindCollectorPass(*material->GetShader(), SoftShadowFilter(shadowType), NeedsInverseProjection(camera));
    const int32_t channels = material->SetPass(pass, passContext);
    // A negative result means the pass was not set, and there are no vertex channels to draw with.
    if (channels >= 0)
    {
        device.SetWorldMatrix(identity);
        DrawCollectorQuad(device, camera, uint32_t(channels));
    }
    pool->ReleaseTempBuffer(&shadowMap);

    // From here on the keywords describe the mask to receivers: screen replaces depth, and soft
    // follows the light's own type. They are in place before the second event fires.
    passContext.keywords.Enable(kKeywordShadowsScreen);
    passContext.keywords.Disable(kKeywordShadowsDepth);
    passContext.keywords.Disable(kKeywordShadowsCube);
    if (shadowType == 2)
        passContext.keywords.Enable(kKeywordShadowsSoft);
    else
        passContext.keywords.Disable(kKeywordShadowsSoft);
    SetSplitSpheres(passContext, shadowType, projection);
    FireShadowLightEvent(light, kLightEventAfterScreenSpaceMask, kAllPassBits, passContext);
    return mask;
}
