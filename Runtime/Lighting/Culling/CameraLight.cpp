/*
 * Builds the directional part of a camera's light list and empties the whole list again. Each
 * light becomes a record copied from its shared data, with the main light's record ahead of the
 * others. Each record holds a reference to that data, which Clear gives back, so records must not
 * be dropped from the list in any other way without a release.
 */
#include "Runtime/Lighting/Culling/CameraLight.h"
#include <limits>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Lighting/Culling/CameraShadowCulling.h"
#include "Runtime/Lighting/Lights/MainLight.h"

namespace
{
// Every field taken from the light's record itself.
void CopyLightSettings(SharedLightData& light, CameraLight& record)
{
    light.Retain();
    record.lightData = &light;
    record.probeOcclusionLightIndex = light.m_BakingOutput.probeOcclusionLightIndex;
    record.occlusionMaskChannel = light.m_BakingOutput.occlusionMaskChannel;
    record.lightmappingMask = light.m_BakingOutput.lightmappingMask;
    record.bakeKind = GetLightBakeKind(light);
    record.cullingMask = light.m_CullingMask;
    record.hasCookie = light.hasCookie;
    record.cookieValue = light.cookieValue;
    record.renderMode = light.m_RenderMode;
    record.type = light.m_Type;
    record.luminance = GetLightLuminance(light);
    record.shadowIndex = -1;
}
}

void CameraLightList::Clear()
{
    // Its jobs read the records released below.
    DeleteWithLabel(shadowCulling, kMemTempJobAlloc);
    shadowCulling = nullptr;
    // The references are released while the records still exist; clearing the vector first would
    // lose the pointers.
    for (CameraLight& light : lights)
        ReleaseSharedLightData(light.lightData);
    lights.clear();
    deferredLights.clear();
    hasMainLight = false;
    directionalCount = visibleSpotCount = visiblePointCount = fadingSpotCount = fadingPointCount = 0;
    directionalShadows = directionalMaskBit3 = localMaskBit3 = 0;
}

void InitDirectionalCameraLight(SharedLightData& light, CameraLight& record)
{
    // The old contents are overwritten without a release, so the record passed in must not hold a
    // reference.
    record = CameraLight{};
    CopyLightSettings(light, record);
    record.shadowVisible = true;
    record.visible = true;
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinite extents and full 0 to 1 screen rects make a directional light reach everything in
    // view.
    record.bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
    record.screenRects[0] = record.screenRects[1] = Rectf(0, 0, 1, 1);
    // This follows CopyLightSettings, which would otherwise overwrite the cookie value built here.
    BuildTextureValue(record.cookieValue, light.m_Cookie, true);
    record.fading = false;
    record.fadeWeight = 1.0f;
}

void AddDirectionalCameraLights(SharedLightData* const* lights, int32_t count, CameraLightList& active)
{
    active.directionalShadows = 0;
    active.directionalMaskBit3 = 0;
    const int32_t main = FindMainLightIndex(lights, count);
    auto append = [&](SharedLightData& light) {
        CameraLight record;
        InitDirectionalCameraLight(light, record);
        active.lights.push_back(record);
        if (light.m_Shadows.m_Type != 0)
            active.directionalShadows = 1;
        if ((light.m_BakingOutput.lightmappingMask & kLightmappingMaskBit3) != 0)
            active.directionalMaskBit3 = 1;
    };
    // With three lights and main = 2 the order is 2, 0, 1; a negative index means no main light
    // and keeps the given order.
    if (main >= 0)
        append(*lights[main]);
    for (int32_t i = 0; i < count; ++i)
        if (i != main)
            append(*lights[i]);
    active.hasMainLight = main >= 0;
    active.directionalCount = count;
}
