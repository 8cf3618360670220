/*
 * Runs a camera's light culling and leaves the outcome in its cull results. A cull finds or makes
 * the list in the results, copies the camera's planes, position and matrices into a context, culls
 * the lights against it and last prepares shadow culling from the finished list. The results hold
 * the list as an untyped pointer, so the release function and the readers cast it back.
 */
#include "Runtime/Lighting/Culling/CameraLightCulling.h"
#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Lighting/Culling/CameraShadowCulling.h"
#include "Runtime/Lighting/Culling/LightCulling.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"

namespace
{
// The label must match the one CullLightsForCamera allocates the list with.
void ReleaseCameraLightList(void* list) { DeleteWithLabel(static_cast<CameraLightList*>(list), kMemTempJobAlloc); }

void FillLightCullingContext(Camera& camera, const CullingParameters& parameters, LightCullingContext& context)
{
    context.planeCount = std::min<int32_t>(parameters.cullingPlaneCount, kMaxCullingPlanes);
    std::copy(parameters.cullingPlanes, parameters.cullingPlanes + context.planeCount, context.planes);
    context.cullingMask = parameters.cullingMask;
    context.position = camera.GetPosition();
    // Camera space looks down its negative z axis.
    context.forward = -camera.GetCameraToWorldMatrix().GetAxisZ();
    context.nearPlane = camera.GetNear();
    context.farPlane = camera.GetFar();
    context.stereo = camera.GetStereoEnabled();
    if (context.stereo)
        for (int32_t eye = 0; eye < 2; ++eye)
            context.worldToClip[eye] = camera.GetStereoWorldToClipMatrix(eye);
    else
        context.worldToClip[0] = camera.GetWorldToClipMatrix();
    context.shadowDistance = GetCurrentShadowDistance();
}
}

void CullLightsForCamera(Camera& camera, CullResults& results)
{
    CameraLightList* list = static_cast<CameraLightList*>(results.lights);
    if (list == nullptr)
    {
        list = NewWithLabel<CameraLightList>(kMemTempJobAlloc, kMemTempJobAlloc);
        if (list == nullptr)
            return;
        // Set together with its release function. A later cull into the same results reuses this
        // list, which CullCameraLights empties first.
        results.lights = list;
        results.releaseLights = &ReleaseCameraLightList;
    }
    LightCullingContext context;
    FillLightCullingContext(camera, results.sceneCullParameters, context);
    CullCameraLights(context, *list);
    results.hasVisibleLights = !list->lights.empty();
    // Comes after the light culling because it reads the list's order and visibility and writes
    // shadow indices into its records.
    PrepareCameraShadowCulling(camera, results, *list);
}

const CameraLightList* GetCulledLights(const CullResults& results) { return static_cast<const CameraLightList*>(results.lights); }
