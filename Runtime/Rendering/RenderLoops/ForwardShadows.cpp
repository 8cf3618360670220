/*
 * Finds the lights that need shadow maps for the forward loop, renders those maps and hands them
 * to the draws. CollectShadowReceiver gathers lights and receiver bounds per object,
 * PrepareShadowMaps starts a job or takes a cached map, RenderShadowMaps finishes the maps, and
 * SetupShadowsForLight binds one while drawing. The calls must come in that order, with
 * ReleaseShadowMaps afterwards to give the jobs back. One light is kept apart as the loop's main
 * shadow light, and the rest live in shadowedLights. Without a light module the collecting,
 * preparing, rendering and releasing steps do nothing.
 */
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

int32_t GetShadowMapTextureName()
{
    // The static is initialized on the first call only, so later calls return the stored index
    // without another name lookup.
    static const int32_t id = [] {
        Varnith::FastPropertyName name;
        name.Init("_ShadowMapTexture");
        return name.index;
    }();
    return id;
}

namespace
{
// Shadow projection 1: stable fit, cascades chosen by split spheres.
const int32_t kShadowProjectionStableFit = 1;
// SetupRenderFresh flag after the shadow passes changed the render state.
const uint32_t kShadowSetupFreshFlags = 4;


void GrowBounds(MinMaxAABB& bounds, const AABB& box)
{
    // Adding the two extreme corners is enough, since every other corner of an axis-aligned box
    // lies between them.
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

bool CastsShadows(const ShadowLightInfo& info)
{
    return info.shadowType != kLightShadowsNone;
}

bool SoftShadowsAllowed(float shadowDistance)
{
    // Missing quality settings or a missing level count as no soft shadows, and so does a shadow
    // distance of zero.
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    return level != nullptr && level->shadows > 1 && shadowDistance > 0.0f;
}

bool TierUsesScreenSpaceShadows()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().activeTier).useCascadedShadowMaps;
}

// Starts the record's map unless the camera's cache holds it; false when it
// has neither.
bool PrepareShadowedLight(ILightModule& lights, const RenderLoopContext& context, ShadowedLight& record)
{
    // A hit fills record.map and skips the job, so the receiver bounds stay without their margin.
    if (lights.FindCachedShadowMap(context.shadowMapCache, record.light, record.map))
    {
        record.cached = true;
        return true;
    }
    const Vector3f margin(kShadowReceiverBoundsMargin, kShadowReceiverBoundsMargin, kShadowReceiverBoundsMargin);
    record.receiverBounds = MinMaxAABB(record.receiverBounds.m_Min - margin, record.receiverBounds.m_Max + margin);
    record.job = lights.StartShadowMapJob(record.light, context, record.receiverBounds);
    return record.job != nullptr;
}

void RenderShadowedLight(ILightModule& lights, ForwardShaderRenderLoop& loop, ShadowedLight& record, bool softShadows, bool screenSpaceTier,
    ShaderPassContext& context)
{
    // The keywords are set for the map itself first, hence screenSpace is false even when a mask
    // follows.
    SetShadowKeywords(context, record.info, false, softShadows, loop.shadowProjection);
    if (!record.cached)
    {
        // The record takes the map only on success. After a failure its texture stays 0, so the
        // record is neither masked nor cached.
        ShadowMapData map = {};
        if (lights.RenderShadowMapFromJob(record.job, map))
            record.map = map;
    }
    const bool directional = record.info.type == kLightDirectional;
    // Only directional lights on a screen-space tier go on to the mask. For the others the
    // keywords are cleared again and receivers sample the map itself.
    if (!screenSpaceTier || record.map.texture.texture == 0 || !directional)
        ClearShadowKeywords(context);
    else
    {
        // Set for cached records as well. The cache is filled after the mask step below, so a
        // cached map does not go through it again.
        record.screenSpace = true;
        if (!record.cached)
        {
            // The mask takes the map's place in what the cache keeps.
            if (Camera* camera = loop.context->camera)
                camera->SetupRenderFresh(context, 0);
            GfxDevice& device = GetGfxDevice();
            // The mask pass reads the finished map, so the screen-space keywords and the shadow
            // values have to be in place before it runs.
            SetShadowKeywords(context, record.info, true, softShadows, loop.shadowProjection);
            SetShadowParams(device, context, record, loop.shadowFade);
            ShadowTextureBinding mask = {};
            if (lights.RenderScreenSpaceShadowMask(device, context, record.light, record.map, mask))
                record.map.texture = mask;
        }
    }
    // Storing comes last so that the cache gets the record as the draws will use it. Cached
    // records are not stored twice.
    if (!record.cached && record.map.texture.texture != 0)
        lights.StoreCachedShadowMap(loop.context->shadowMapCache, record.light, record.map);
}
}

void AddShadowedLight(const AABB& receiverBounds, const void* light, const ShadowLightInfo& info, const Matrix4x4f& view,
    dynamic_array<ShadowedLight>& list, float shadowDistance)
{
    // Each light has one record in the list. A further receiver only grows its bounds, and the
    // info from the first one is kept.
    for (ShadowedLight& record : list)
    {
        if (record.light == light)
        {
            GrowBounds(record.receiverBounds, receiverBounds);
            return;
        }
    }
    if (info.type != kLightDirectional)
    {
        // View space looks down negative z, so the negated z is the distance in front of the
        // camera. A light at depth 60 with range 10 reaches back to 50, and is dropped when the
        // shadow distance is 40. Directional lights have no position to test and are never dropped
        // here.
        const float depth = -view.MultiplyPoint3(info.position).z;
        const float reach = info.type == kLightArea ? info.areaExtent : info.range;
        if (depth - reach > shadowDistance)
            return;
    }
    ShadowedLight record = {};
    record.light = light;
    record.info = info;
    GrowBounds(record.receiverBounds, receiverBounds);
    list.push_back(record);
}

// The first main light that casts shadows becomes the loop's main shadow light. An object with a
// different main light has that one added to the list instead. A light can end up in both places:
// an earlier object may list it as a pixel light before a later one makes it the main light.
void CollectShadowReceiver(ForwardShaderRenderLoop& loop, const AABB& bounds, const ForwardLightBlock& block, bool additionalShadows,
    float shadowDistance)
{
    ILightModule* lights = GetLightModule();
    if (lights == nullptr)
        return;
    const Matrix4x4f& view = loop.context->viewMatrix;
    ShadowLightInfo info = {};
    if (block.mainLight != nullptr && lights->GetLightShadowInfo(block.mainLight, info) && CastsShadows(info))
    {
        if (loop.mainShadowLight == nullptr || loop.mainShadowLight == block.mainLight)
        {
            if (loop.mainShadowLight == nullptr)
            {
                loop.mainShadowLight = block.mainLight;
                loop.mainLightShadow.light = block.mainLight;
                loop.mainLightShadow.info = info;
            }
            GrowBounds(loop.mainLightShadow.receiverBounds, bounds);
        }
        else
            AddShadowedLight(bounds, block.mainLight, info, view, loop.shadowedLights, shadowDistance);
    }
    if (!additionalShadows)
        return;
    for (int32_t k = 0; k < block.pixelLightCount; ++k)
    {
        // The main shadow light is skipped because its bounds are already tracked in
        // mainLightShadow. The info is filled before CastsShadows reads it, so the order of these
        // conditions matters.
        const void* light = block.GetLight(k).light;
        if (light != nullptr && light != loop.mainShadowLight && lights->GetLightShadowInfo(light, info) && CastsShadows(info))
            AddShadowedLight(bounds, light, info, view, loop.shadowedLights, shadowDistance);
    }
}

void PrepareShadowMaps(ForwardShaderRenderLoop& loop)
{
    ILightModule* lights = GetLightModule();
    if (lights == nullptr)
        return;
    // When the main light gets neither a job nor a cached map, it stops being the main shadow
    // light. If it is also in the list, the loop below then prepares that record.
    if (loop.mainShadowLight != nullptr && !PrepareShadowedLight(*lights, *loop.context, loop.mainLightShadow))
        loop.mainShadowLight = nullptr;
    for (ShadowedLight& record : loop.shadowedLights)
        if (record.light != loop.mainShadowLight)
            PrepareShadowedLight(*lights, *loop.context, record);
}

void RenderShadowMaps(ForwardShaderRenderLoop& loop, uint32_t cameraSetupFlags, ShaderPassContext& context)
{
    ILightModule* lights = GetLightModule();
    if (lights == nullptr)
        return;
    // Soft shadows depend on the quality level and the shadow distance, not on the lights, so the
    // flag may be set without any shadowed light.
    const bool softShadows = SoftShadowsAllowed(GetCurrentShadowDistance());
    if (softShadows)
        loop.flags |= kForwardLoopSoftShadows;
    if (loop.mainShadowLight != nullptr || !loop.shadowedLights.empty())
        loop.flags |= kForwardLoopShadows;
    Camera* camera = loop.context->camera;
    // The fade has to be known before any map is rendered, because the mask step passes it to
    // SetShadowParams.
    if (camera != nullptr)
        loop.shadowFade = lights->CalculateShadowFadeParameters(*camera);
    const bool screenSpaceTier = TierUsesScreenSpaceShadows();
    if (loop.mainShadowLight != nullptr)
        RenderShadowedLight(*lights, loop, loop.mainLightShadow, softShadows, screenSpaceTier, context);
    // Skips the list's copy of the main light, and records for which no map could be started.
    for (ShadowedLight& record : loop.shadowedLights)
        if (record.light != loop.mainShadowLight && (record.cached || record.job != nullptr))
            RenderShadowedLight(*lights, loop, record, softShadows, screenSpaceTier, context);
    // A light that went through the mask step leaves its keywords on, and they must not leak into
    // the draws that follow.
    ClearShadowKeywords(context);
    // Rendering the maps replaced the camera's render state, so it is set up again with the
    // caller's flags plus the shadow one.
    if ((loop.flags & kForwardLoopShadows) != 0 && camera != nullptr)
        camera->SetupRenderFresh(context, cameraSetupFlags | kShadowSetupFreshFlags);
}

void ReleaseShadowMaps(ForwardShaderRenderLoop& loop)
{
    ILightModule* lights = GetLightModule();
    if (lights == nullptr)
        return;
    // The job is cleared after its release, so a second call finds nothing to release. This also
    // covers a main record that never had a job.
    const auto release = [lights](ShadowedLight& record) {
        if (record.job != nullptr)
            lights->ReleaseShadowMapJob(record.job);
        record.job = nullptr;
    };
    release(loop.mainLightShadow);
    for (ShadowedLight& record : loop.shadowedLights)
        release(record);
}

const ShadowedLight* FindShadowedLight(const ForwardShaderRenderLoop& loop, const void* light)
{
    // Without this check a null light would match a null mainShadowLight and return a record that
    // belongs to no light.
    if (light == nullptr)
        return nullptr;
    if (light == loop.mainShadowLight)
        return &loop.mainLightShadow;
    // The main light was tested first, so its prepared record wins over a copy in the list.
    for (const ShadowedLight& record : loop.shadowedLights)
        if (record.light == light)
            return &record;
    return nullptr;
}

void SetShadowKeywords(ShaderPassContext& context, const ShadowLightInfo& info, bool screenSpace, bool softShadows, int32_t shadowProjection)
{
    // Starting from a clean set keeps the screen, cube and depth keywords exclusive. A soft
    // directional light with stable fit and no mask ends up with soft, split spheres and depth; a
    // hard spot light gets depth alone.
    ClearShadowKeywords(context);
    if (info.shadowType == kLightShadowsSoft && softShadows)
        context.keywords.Enable(kKeywordShadowsSoft);
    if (shadowProjection == kShadowProjectionStableFit && CastsShadows(info) && info.type == kLightDirectional)
        context.keywords.Enable(kKeywordShadowsSplitSpheres);
    if (screenSpace)
        context.keywords.Enable(kKeywordShadowsScreen);
    else if (info.type == kLightPoint)
        context.keywords.Enable(kKeywordShadowsCube);
    else
        context.keywords.Enable(kKeywordShadowsDepth);
}

void ClearShadowKeywords(ShaderPassContext& context)
{
    // The single-cascade keyword is cleared too, although SetShadowKeywords does not enable it.
    for (int32_t keyword : { kKeywordShadowsDepth, kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft, kKeywordShadowsSplitSpheres,
             kKeywordShadowsSingleCascade })
        context.keywords.Disable(keyword);
}

bool SetShadowParams(GfxDevice& device, ShaderPassContext& context, const ShadowedLight& record, const Vector4f& shadowFade)
{
    const ShadowTextureBinding& texture = record.map.texture;
    // With no texture the function returns before it writes anything, so the earlier values stay.
    if (texture.texture == 0)
        return false;
    context.globalProperties.SetTextureById(GetShadowMapTextureName(), texture.texture, texture.dimension, 0);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const RenderLoopBuiltins& builtins = GetRenderLoopBuiltins();
    const ShadowLightInfo& info = record.info;
    // The range is stored as its reciprocal, so a range of 10 becomes 0.1. A range of zero gives 0
    // instead of a division by zero.
    if (info.type == kLightPoint)
        values.GetWritableVector(builtins.lightPositionRange) = Vector4f(info.position, info.range > 0.0f ? 1.0f / info.range : 0.0f);
    // The strength darkens down to 1 - strength; the camera's fade carries
    // the distance fade.
    const Vector4f lightShadowData(1.0f - info.shadowStrength, shadowFade.y, shadowFade.z, shadowFade.w);
    // The same vector goes to both built-ins. A strength of 0.75 puts 0.25 in its first component.
    values.GetWritableVector(builtins.lightShadowData) = lightShadowData;
    values.GetWritableVector(builtins.lightmapFade) = lightShadowData;
    // Half a texel in texture coordinates: a width of 1024 gives about 0.000488. The four offsets
    // below are the corners around the sample point, and they collapse to zero when a size is
    // unknown.
    const float u = texture.width > 0 ? 0.5f / float(texture.width) : 0.0f;
    const float v = texture.height > 0 ? 0.5f / float(texture.height) : 0.0f;
    const Vector4f offsets[4] = { Vector4f(-u, -v, 0, 0), Vector4f(u, -v, 0, 0), Vector4f(-u, v, 0, 0), Vector4f(u, v, 0, 0) };
    for (int32_t i = 0; i < 4; ++i)
        values.GetWritableVector(builtins.shadowOffsetsFirst + i) = offsets[i];
    // A point light's receivers sample its cube by direction.
    if (info.type != kLightPoint)
        if (ILightModule* lights = GetLightModule())
            lights->SetCascadeParameters(device, context, record.map);
    return true;
}

void SetupShadowsForLight(ForwardDrawState& state, ShaderPassContext& context, const ForwardShaderRenderLoop& loop, const ShadowedLight* record)
{
    // A record whose map never got a texture is treated like no record at all.
    if (record != nullptr && record->map.texture.texture != 0)
    {
        // Nodes already batched belong to the previous light, so they are drawn before the shadow
        // values and keywords change under them.
        state.batcher->Flush();
        SetShadowParams(*state.device, context, *record, loop.shadowFade);
        SetShadowKeywords(context, record->info, record->screenSpace, (loop.flags & kForwardLoopSoftShadows) != 0, loop.shadowProjection);
        state.shadowKeywordsSet = true;
        return;
    }
    // Returning early spares a flush when consecutive draws have no shadows. After a shadowed
    // draw, the first unshadowed one flushes and clears, and those after it leave the batch alone.
    if (!state.shadowKeywordsSet)
        return;
    state.batcher->Flush();
    ClearShadowKeywords(context);
    state.shadowKeywordsSet = false;
}
