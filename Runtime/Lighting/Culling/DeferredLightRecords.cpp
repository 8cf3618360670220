/*
 * Converts culled lights into the flat records the deferred loops draw and picks the shader
 * keywords for one of them. GetDeferredLights builds the records on the first request and caches
 * them in the cull's list; later requests return a view of the same array.
 * SetupDeferredLightKeywords then works from a record alone, without the cull results.
 */
#include "Runtime/Lighting/Culling/DeferredLightRecords.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Forward/ForwardLightSetup.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/Culling/CullResults.h"

namespace
{
DeferredLight MakeDeferredLight(const CameraLight& light, int32_t defaultSpotCookie)
{
    const SharedLightData& data = *light.lightData;
    DeferredLight out = {};
    // Points into the cull's light array, so that array must not grow or be emptied while the
    // record is in use.
    out.light = &light;
    out.info.type = data.m_Type;
    out.info.shadowType = data.m_Shadows.m_Type;
    out.info.range = data.m_Range;
    out.info.areaExtent = data.m_AreaSize.y;
    out.info.position = data.localToWorld.GetPosition();
    out.info.shadowStrength = data.m_Shadows.m_Strength;
    out.direction = data.localToWorld.GetAxisZ();
    out.color = Vector4f(data.finalColor.r, data.finalColor.g, data.finalColor.b, data.finalColor.a);
    // A point light's matrix maps its range to 1; the loops scale the
    // others themselves.
    if (data.m_Type != kLightTypePoint || !SetupLightMatrix(data, out.worldToLight))
        out.worldToLight = data.worldToLocal;
    out.localToWorld = data.localToWorld;
    out.screenRect = light.screenRects[0];
    out.cookieSize = data.m_CookieSize;
    out.spotCotangent = data.spotCotangent;
    // A light's own cookie wins. Without one a spot light takes the default spot cookie and the
    // other types get 0, which SetupDeferredLightKeywords reads as no cookie.
    out.cookie = light.hasCookie ? light.cookieValue.textureID : (data.m_Type == kLightTypeSpot ? defaultSpotCookie : 0);
    out.cullingMask = int32_t(light.cullingMask);
    // No lightmaps keep a shadow mask here: mixed lights are mixed
    // otherwise.
    out.bakeMode = light.bakeKind == kLightBakeMixed ? 2 : 0;
    out.shadowIndex = light.shadowIndex;
    out.crossesNearPlane = light.reachesNearPlane;
    out.crossesFarPlane = light.reachesFarPlane;
    out.drawn = true;
    return out;
}
}

void GetDeferredLights(const CullResults& results, DeferredLightsView& out)
{
    // Callers get a valid empty view, with main light -1, even when the cull left no list.
    out = DeferredLightsView{ nullptr, 0, -1, false };
    // The const is cast away only to fill the cache inside the list. Filling it is unsynchronised,
    // hence one thread at a time.
    CameraLightList* lights = const_cast<CameraLightList*>(GetCulledLights(results));
    if (lights == nullptr)
        return;
    // An empty cache means not built yet; a cull whose lights are all fading or invisible runs the
    // loop again on each request.
    if (lights->deferredLights.empty())
    {
        const int32_t spotCookie = GetForwardLightTextures().spot.textureID;
        for (const CameraLight& light : lights->lights)
            if (light.visible && !light.fading)
                lights->deferredLights.push_back(MakeDeferredLight(light, spotCookie));
    }
    out.lights = lights->deferredLights.data();
    out.count = int32_t(lights->deferredLights.size());
    // The list puts the main light first and the copy keeps its order, so its index is 0 whenever
    // there is one.
    out.mainLight = lights->hasMainLight && out.count > 0 ? 0 : -1;
}

void SetupDeferredLightKeywords(ShaderPassContext& context, const DeferredLight& light)
{
    ShaderKeywordSet& keywords = context.keywords;
    // The switch below picks by position in this table, so the order of names and indices must
    // stay in step.
    static const char* const kTypeKeywords[5] = { "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE" };
    static const int32_t indices[5] = { GetKeywordIndex(kTypeKeywords[0]), GetKeywordIndex(kTypeKeywords[1]), GetKeywordIndex(kTypeKeywords[2]),
        GetKeywordIndex(kTypeKeywords[3]), GetKeywordIndex(kTypeKeywords[4]) };
    static const int32_t shadowMask = GetKeywordIndex("SHADOWS_SHADOWMASK");
    // The keyword set may still hold the previous light's choice, so all five are turned off
    // before one is turned on.
    for (int32_t index : indices)
        keywords.Disable(index);
    const bool cookie = light.cookie != 0;
    switch (light.info.type)
    {
        case kLightTypeSpot:
            keywords.Enable(indices[0]);
            break;
        case kLightTypeDirectional:
            keywords.Enable(indices[cookie ? 2 : 1]);
            break;
        case kLightTypePoint:
            keywords.Enable(indices[cookie ? 4 : 3]);
            break;
        default:
            break;
    }
    if (light.bakeMode == 1)
        keywords.Enable(shadowMask);
    else
        keywords.Disable(shadowMask);
}
