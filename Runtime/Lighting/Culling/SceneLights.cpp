/*
 * Gives a camera render's snapshot its own copy of the culled lights and schedules the per-node
 * light lists from that copy. The scene keeps the copy as an untyped pointer beside the function
 * that deletes it, and GetSceneLights casts it back for readers.
 */
#include "Runtime/Lighting/Culling/SceneLights.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include "Runtime/Lighting/Culling/PerObjectLightCulling.h"
#include "Runtime/Rendering/Culling/CullResults.h"

namespace
{
// The label must be the one PrepareSceneLights allocates the copy with.
void ReleaseSceneLights(void* lights) { DeleteWithLabel(static_cast<CameraLightList*>(lights), kMemTempJobAlloc); }
}

void PrepareSceneLights(const CullResults& results, SharedRendererScene& scene)
{
    const CameraLightList* culled = GetCulledLights(results);
    // A scene that already has lights is left alone, so a second call neither replaces the first
    // copy nor schedules its jobs again.
    if (culled == nullptr || culled->lights.empty() || scene.lights != nullptr)
        return;
    CameraLightList* copy = NewWithLabel<CameraLightList>(kMemTempJobAlloc, kMemTempJobAlloc);
    if (copy == nullptr)
        return;
    copy->lights = culled->lights;
    for (CameraLight& light : copy->lights)
        light.lightData->Retain();
    copy->hasMainLight = culled->hasMainLight;
    copy->directionalCount = culled->directionalCount;
    copy->visibleSpotCount = culled->visibleSpotCount;
    copy->visiblePointCount = culled->visiblePointCount;
    copy->fadingSpotCount = culled->fadingSpotCount;
    copy->fadingPointCount = culled->fadingPointCount;
    copy->directionalShadows = culled->directionalShadows;
    copy->directionalMaskBit3 = culled->directionalMaskBit3;
    copy->localMaskBit3 = culled->localMaskBit3;
    scene.lights = copy;
    scene.releaseLights = &ReleaseSceneLights;
    const RenderNodeQueue& queue = scene.nodeQueue;
    // The jobs read the copy and the queue's nodes, so both must stay alive and in place until
    // lightListFence completes.
    SchedulePerObjectLightCulling(results.sceneCullParameters.renderingPath, queue.GetNodes(), int32_t(queue.GetNodeCount()), *copy,
        PerObjectLightResult{ &scene.lightListFence, &scene.perNodeLightEntries, &scene.perNodeLightOffsets });
}

const CameraLightList* GetSceneLights(const SharedRendererScene& scene) { return static_cast<const CameraLightList*>(scene.lights); }
