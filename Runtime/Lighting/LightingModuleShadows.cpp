// The lighting module's shadow services: the cull's shadowed lights, their
// shadow-map jobs and maps, the camera's cache and the receivers' values.
#include <algorithm>
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Culling/CameraShadowCulling.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/Shadows/CameraShadowMapCache.h"
#include "Runtime/Lighting/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Lighting/Shadows/ShadowCullSetup.h"
#include "Runtime/Lighting/Shadows/ShadowMapJob.h"
#include "Runtime/Lighting/Shadows/ShadowMapRendering.h"
#include "Runtime/Lighting/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadows.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
enum : int32_t { kShadowCasterDirectionalKeyword = 1 };

// Every light passed in as an untyped pointer is taken to be a CameraLight. Null stays null, so
// callers test the result.
const CameraLight* AsCameraLight(const void* light) { return static_cast<const CameraLight*>(light); }

// Falls back to projection 0 when there are no quality settings or no current level.
int32_t CurrentShadowProjection()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    return level != nullptr ? level->shadowProjection : 0;
}

// The five split distances back from the receivers' near and far vectors.
void SplitDistances(const ShadowMapData& map, float (&distances)[kShadowSplitCount])
{
    // Neighbouring splits share a boundary, so four near values and the last far value are enough.
    // Near 0, 10, 20, 40 with far 10, 20, 40, 80 gives back 0, 10, 20, 40, 80.
    for (int32_t k = 0; k < 4; ++k)
        distances[k] = map.splitNear[k];
    distances[4] = map.splitFar[3];
}

// The binding holds the texture's plain address next to its ID and size, so the texture has to
// stay alive as long as the binding is used.
ShadowTextureBinding BindingOf(RenderTexture& texture)
{
    return ShadowTextureBinding{ int32_t(texture.GetTextureID()), int32_t(texture.GetDimension()), texture.GetWidth(), texture.GetHeight(), &texture };
}

// Turns a rendered job into the map description that receivers and the cache use.
void FillMapData(const ShadowMapJobHeader& header, RenderTexture& texture, ShadowMapData& map)
{
    map = ShadowMapData{};
    map.texture = BindingOf(texture);
    // Copies the full set of cascades whatever the count is; cascadeCount tells the readers how
    // many are in use.
    for (int32_t k = 0; k < kMaxShadowCascades; ++k)
    {
        map.worldToShadow[k] = header.worldToShadow[k];
        map.splitSpheres[k] = header.splitSpheres[k];
    }
    const float* d = header.splitDistances;
    // The five distances become two overlapping vectors, so cascade k runs from splitNear[k] to
    // splitFar[k]. SplitDistances reverses this and has to change along with it.
    map.splitNear = Vector4f(d[0], d[1], d[2], d[3]);
    map.splitFar = Vector4f(d[1], d[2], d[3], d[4]);
    map.cascadeCount = header.cascadeCount;
}

// Store and find both build their key here, which keeps them in step. A null light, or one without
// light data, maps to key 0.
int32_t CacheKey(const void* light)
{
    const CameraLight* record = AsCameraLight(light);
    return record != nullptr && record->lightData != nullptr ? record->lightData->ownerID : 0;
}

void BindWorldToShadow(GfxDevice& device, const Matrix4x4f& worldToShadow)
{
    // -2 means the name has not been looked up yet and -1 that the lookup failed, so the search by
    // name runs once and a missing parameter is skipped quietly afterwards.
    static int32_t index = -2;
    if (index == -2 && !FindBuiltinMatrixParam("tarvo_WorldToShadow0", &index))
        index = -1;
    if (index >= 0)
        device.GetBuiltinParamValues().GetWritableMatrix(index) = worldToShadow;
}
}

// Sets the pass up as for a directional light with hard shadows, with no real light involved; the
// other fields of the description stay zero.
void LightingModule::SetupShadowCasterDrawing(ShaderPassContext& context, int32_t shadowProjection)
{
    ShadowLightInfo info = {};
    info.type = kLightDirectional;
    info.shadowType = kLightShadowsHard;
    context.keywords.Enable(kShadowCasterDirectionalKeyword);
    SetShadowKeywords(context, info, false, false, shadowProjection);
}

bool LightingModule::IsShadowRenderingEnabled(const Camera& camera)
{
    // A camera whose far distance is zero or negative gets no shadows, whatever the global setting
    // says.
    return AreShadowsEnabled() && camera.GetFar() > 0.0f;
}

bool LightingModule::GetLightShadowInfo(const void* light, ShadowLightInfo& info)
{
    const CameraLight* record = AsCameraLight(light);
    if (record == nullptr || record->lightData == nullptr)
        return false;
    const SharedLightData& data = *record->lightData;
    info.type = data.m_Type;
    // A light without a shadow entry in this cull reports no shadows even if its own settings ask
    // for them: with a shadowIndex of -1, a soft-shadowed light is returned as kLightShadowsNone.
    info.shadowType = record->shadowIndex >= 0 ? data.m_Shadows.m_Type : int32_t(kLightShadowsNone);
    info.range = data.m_Range;
    info.areaExtent = data.areaRange;
    info.position = data.localToWorld.GetPosition();
    info.shadowStrength = data.m_Shadows.m_Strength;
    return true;
}

bool LightingModule::IsInsideShadowCullingVolume(const RenderLoopContext& context, const AABB& bounds)
{
    // Missing cull results or missing shadow culling both end in false, so nothing counts as
    // inside.
    const CameraShadowCulling* culling = context.cullResults != nullptr ? GetCameraShadowCulling(*context.cullResults) : nullptr;
    return culling != nullptr && IsBoundsWithinShadowDistance(culling->cullData, bounds);
}

bool LightingModule::HasShadowedDirectionalLight(const CullResults& results)
{
    const CameraShadowCulling* culling = GetCameraShadowCulling(results);
    if (culling == nullptr)
        return false;
    const CameraLightList& lights = *culling->output.lights;
    // Goes through the shadow entries rather than the whole light list, so a directional light
    // without an entry does not count. Each entry refers to its light by index.
    for (const LightShadowCasters& entry : culling->output.entries)
        if (lights.lights[size_t(entry.lightIndex)].type == kLightTypeDirectional)
            return true;
    return false;
}

// Looks up the light's shadow entry, waits for its casters and prepares the map from them.
void* LightingModule::StartShadowMapJob(const void* light, const RenderLoopContext& context, const MinMaxAABB& receiverBounds)
{
    // The casters' bounds decide the map; the receivers' only which lights
    // the loop asks for.
    (void)receiverBounds;
    const CameraLight* record = AsCameraLight(light);
    CameraShadowCulling* culling = context.cullResults != nullptr ? GetCameraShadowCulling(*context.cullResults) : nullptr;
    // The index is tested at both ends before it is used: negative means no shadow entry, and with
    // two entries an index of 2 is already out of range.
    if (record == nullptr || culling == nullptr || record->shadowIndex < 0 || size_t(record->shadowIndex) >= culling->output.entries.size())
        return nullptr;
    LightShadowCasters& entry = culling->output.entries[size_t(record->shadowIndex)];
    // The wait has to come before casterBounds is read below, since the bounds belong to the
    // caster culling that may still be running.
    WaitForShadowCasters(entry);
    Vector2f screenSize(record->screenRects[0].width, record->screenRects[0].height);
    // A stereo light takes the larger width and the larger height of its two rectangles, each on
    // its own. 800 by 600 and 820 by 590 give 820 by 600, so the map is sized for both eyes.
    if (record->stereo)
        screenSize = Vector2f(std::max(screenSize.x, record->screenRects[1].width), std::max(screenSize.y, record->screenRects[1].height));
    const ShadowMapLight visible = { record->lightData, screenSize, entry.lightIndex };
    return PrepareShadowMap(culling->cullData, *culling->output.sceneParameters, entry, visible, entry.casterBounds);
}

bool LightingModule::RenderShadowMapFromJob(void* job, ShadowMapData& map)
{
    ShadowMapJobHeader* header = static_cast<ShadowMapJobHeader*>(job);
    ShaderPassContext* global = ShaderPassContext::GetGlobal();
    if (header == nullptr || global == nullptr)
        return false;
    ShaderPassContext context;
    // Works on a copy so that the caster keywords set below do not end up in the global context.
    context.CopyFrom(*global);
    // The casters' passes write depth, or a point light's distances.
    ShadowLightInfo info = {};
    info.type = header->lightType;
    info.shadowType = header->light->m_Shadows.m_Type;
    // Type, shadow type and projection come from the job's header, so the keywords fit the light
    // for which the map was prepared.
    SetShadowKeywords(context, info, false, false, header->projection);
    RenderTexture* texture = RenderShadowMap(*header, context, 0);
    if (texture == nullptr)
        return false;
    // The output is filled after the texture is known to exist, so a failed render leaves the
    // caller's map as it was.
    FillMapData(*header, *texture, map);
    return true;
}

void LightingModule::ReleaseShadowMapJob(void* job)
{
    // Null is accepted because StartShadowMapJob can return it; callers can release without
    // testing.
    if (job != nullptr)
        static_cast<ShadowMapJobHeader*>(job)->Release();
}

void* LightingModule::CreateShadowMapCache() { return CameraShadowMapCache::Create(); }

void LightingModule::ClearShadowMapCache(void* cache)
{
    if (cache != nullptr)
        static_cast<CameraShadowMapCache*>(cache)->Clear();
}

void LightingModule::DestroyShadowMapCache(void* cache)
{
    if (cache == nullptr)
        return;
    // The entries are cleared while the cache object is still valid, before it is destroyed.
    ClearShadowMapCache(cache);
    CameraShadowMapCache::Destroy(static_cast<CameraShadowMapCache*>(cache));
}

bool LightingModule::FindCachedShadowMap(void* cache, const void* light, ShadowMapData& map)
{
    const CachedShadowMap* entry = cache != nullptr ? static_cast<CameraShadowMapCache*>(cache)->Find(CacheKey(light)) : nullptr;
    // A missing cache, an unknown key and an entry without a texture all count as a miss, and the
    // map is not written.
    if (entry == nullptr || entry->shadowMap == nullptr)
        return false;
    RenderTexture& texture = *entry->shadowMap;
    map = ShadowMapData{};
    // The binding is rebuilt from the texture, because the entry keeps the texture pointer and not
    // the binding's ID and size.
    map.texture = BindingOf(texture);
    for (int32_t k = 0; k < kMaxShadowCascades; ++k)
    {
        map.worldToShadow[k] = entry->worldToShadow[k];
        map.splitSpheres[k] = entry->splitSpheres[k];
    }
    // cascadeData holds the near distances first and the far ones second, the same order in which
    // StoreCachedShadowMap writes them.
    map.splitNear = entry->cascadeData[0];
    map.splitFar = entry->cascadeData[1];
    map.cascadeCount = entry->cascadeCount;
    return true;
}

void LightingModule::StoreCachedShadowMap(void* cache, const void* light, const ShadowMapData& map)
{
    // A map without a texture is not stored, since FindCachedShadowMap would treat it as a miss
    // anyway.
    if (cache == nullptr || map.texture.renderTexture == nullptr)
        return;
    CachedShadowMap entry;
    entry.shadowMap = map.texture.renderTexture;
    for (int32_t k = 0; k < kMaxShadowCascades; ++k)
    {
        entry.worldToShadow[k] = map.worldToShadow[k];
        entry.splitSpheres[k] = map.splitSpheres[k];
    }
    entry.cascadeData[0] = map.splitNear;
    entry.cascadeData[1] = map.splitFar;
    entry.cascadeCount = map.cascadeCount;
    static_cast<CameraShadowMapCache*>(cache)->Insert(CacheKey(light), entry);
}

void LightingModule::SetCascadeParameters(GfxDevice& device, ShaderPassContext& context, const ShadowMapData& map)
{
    // The first matrix is also written to a built-in parameter by name; the call at the end passes
    // the full set with the splits and spheres.
    BindWorldToShadow(device, map.worldToShadow[0]);
    float distances[kShadowSplitCount];
    SplitDistances(map, distances);
    SetCascadeShadowParameters(device, context, map.worldToShadow, map.cascadeCount, distances, map.splitSpheres);
}

// Collects the light's shadow map into a screen-space texture for the camera that the render
// manager names as current, and returns a binding to it.
bool LightingModule::RenderScreenSpaceShadowMask(GfxDevice& device, ShaderPassContext& context, const void* light, const ShadowMapData& map,
    ShadowTextureBinding& mask)
{
    const CameraLight* record = AsCameraLight(light);
    const RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (record == nullptr || record->lightData == nullptr || camera == nullptr || map.texture.renderTexture == nullptr)
        return false;
    // The collection draws with the same context, so the cascade values have to be in place before
    // it starts.
    SetCascadeParameters(device, context, map);
    RenderTexture* texture = CollectScreenSpaceShadows(*camera, *record->lightData, *map.texture.renderTexture, record->lightData->m_Shadows.m_Type,
        CurrentShadowProjection(), context, 0);
    if (texture == nullptr)
        return false;
    // Written on success alone; after a false result the mask still holds the caller's value.
    mask = BindingOf(*texture);
    return true;
}

// Derives the fade from the same kind of cull data that the shadow culling uses, set up here
// without cull results or lights.
Vector4f LightingModule::CalculateShadowFadeParameters(const Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    if (level == nullptr)
        return Vector4f(0, 0, 0, 0);
    ShadowCullData cull;
    // Shadows cannot reach past the camera's far plane: with a shadow distance of 150, a far
    // distance of 1000 gives 150 and a far distance of 50 gives 50. The cast is there because the
    // set-up function takes a non-const camera.
    SetupShadowCullData(const_cast<Camera&>(camera), nullptr, 0, nullptr, level->shadowProjection == 1, cull, std::min(camera.GetFar(), level->shadowDistance));
    Vector4f fadeCentreAndType;
    float shadowDistance = 0.0f;
    float fadeRadius = 0.0f;
    // Has to follow the set-up above, as it reads the distance and radius out of the filled cull
    // data for the final calculation.
    GetShadowFadeParameters(cull, fadeCentreAndType, shadowDistance, fadeRadius);
    Vector4f out;
    CalculateLightShadowData(camera, out, 0.0f, shadowDistance, fadeRadius);
    return out;
}
