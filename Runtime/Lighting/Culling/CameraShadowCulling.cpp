/*
 * Turns a culled light list into scheduled shadow-caster culling. A first pass over the list
 * counts the lights that cast shadows, a second numbers them and links each to its entry, and then
 * the directional and local entries are scheduled separately. The light list owns the resulting
 * object, whose output points back at that list and at the cull results' parameters.
 */
#include "Runtime/Lighting/Culling/CameraShadowCulling.h"
#include <algorithm>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Shadows/ShadowCascades.h"
#include "Runtime/Lighting/Shadows/ShadowCullSetup.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

CameraShadowCulling::~CameraShadowCulling()
{
    for (LightShadowCasters& entry : output.entries)
        WaitForJobFence(entry.fence);
}

bool AreShadowsEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    return level != nullptr && level->shadows != 0 && GetGraphicsCaps().hasShadowMaps && GetCurrentShadowDistance() > 0.0f;
}

namespace
{
// Both passes of PrepareCameraShadowCulling use this one test: the first sizes the entries and the
// second fills them, so their answers must agree.
bool CastsShadowsThisFrame(const CameraLight& light, int32_t index, int32_t fadingStart)
{
    return index < fadingStart && light.visible && light.shadowVisible && light.lightData != nullptr && light.lightData->m_Shadows.m_Type != 0;
}
}

void PrepareCameraShadowCulling(Camera& camera, CullResults& results, CameraLightList& lights)
{
    if (!results.sceneCullParameters.cullShadowCasters || !AreShadowsEnabled())
        return;
    const int32_t fadingStart = lights.GetFadingStart();
    int32_t shadowed = 0;
    for (int32_t i = 0; i < int32_t(lights.lights.size()); ++i)
        if (CastsShadowsThisFrame(lights.lights[size_t(i)], i, fadingStart))
            ++shadowed;
    if (shadowed == 0)
        return;
    CameraShadowCulling* culling = NewWithLabel<CameraShadowCulling>(kMemTempJobAlloc);
    if (culling == nullptr)
        return;
    // The list owns the object from here on. The earlier returns leave every light's shadowIndex
    // as it was.
    lights.shadowCulling = culling;
    const QualitySetting* level = GetQualitySettingsPtr()->GetCurrent();
    // Shadows end at the far plane at the latest: a far plane of 50 with a quality distance of 150
    // gives 50.
    const float shadowDistance = std::min(camera.GetFar(), level->shadowDistance);
    SetupShadowCullData(camera, results.replacementShader, results.replacementTag, &results.output,
        level->shadowProjection == kShadowProjectionStableFit, culling->cullData, shadowDistance);
    ShadowCullingOutput& output = culling->output;
    // The output keeps addresses, not copies, so the snapshot, the light list and the results'
    // parameters have to stay in place while the jobs run.
    output.cullData = &culling->cullData;
    output.lights = &lights;
    output.sceneParameters = &results.sceneCullParameters;
    output.sceneCullingFence = results.sceneCullingFence;
    output.wantBounds = true;
    // Sized once, before scheduling: the jobs write into the entries, so they must not move
    // afterwards.
    output.entries.resize(size_t(shadowed));
    int32_t directional = 0;
    int32_t next = 0;
    for (int32_t i = 0; i < int32_t(lights.lights.size()); ++i)
    {
        CameraLight& light = lights.lights[size_t(i)];
        if (!CastsShadowsThisFrame(light, i, fadingStart))
            continue;
        // Casters at list positions 0, 2 and 5 get shadow indices 0, 1 and 2, and
        // entries[1].lightIndex is 2.
        light.shadowIndex = next;
        output.entries[size_t(next++)].lightIndex = i;
        if (light.type == kLightTypeDirectional)
            ++directional;
    }
    results.hasShadowedLights = true;
    // Directional lights lead the list, so entries below directional are theirs and those from
    // directional up to shadowed are the local lights'.
    ScheduleDirectionalShadowCasterCulling(directional, output);
    ScheduleLocalShadowCasterCulling(directional, shadowed, output);
}

CameraShadowCulling* GetCameraShadowCulling(const CullResults& results)
{
    const CameraLightList* lights = GetCulledLights(results);
    return lights != nullptr ? lights->shadowCulling : nullptr;
}
