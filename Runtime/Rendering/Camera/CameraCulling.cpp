// The camera's culling: its parameters (frustum planes, layer distances,
// LOD parameters) and the cull entry points around the scene culling jobs.
#include <algorithm>
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraCulling.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Culling/SceneCullingJobs.h"
#include "Runtime/Rendering/Culling/VisibleRendererLists.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/LODGroupManager.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"

// The parameter type admits arrays of exactly 32 floats, so the copy needs no count. The values
// are stored unchecked and mean nothing by themselves: CalculateCullingParameters reads them as
// radii or as plane distances, depending on m_LayerCullSpherical at the time of the cull.
void Camera::SetLayerCullDistances(const float (&distances)[32])
{
    std::copy(distances, distances + 32, m_LayerCullDistances);
}

// Planes keep points with dot(normal, p) + distance >= 0 on the inside. All six come from the
// matrix first; near and far may then be rebuilt from the camera's transform. The near plane uses
// m_NearClip, while the far plane uses the far argument, which can differ from m_FarClip.
void Camera::CalculateNearFarCullingPlanes(Plane* planes, const Matrix4x4f& worldToClip, float& outFarDistance, bool force, float far) const
{
    ExtractProjectionPlanes(worldToClip, planes);
    Plane& nearPlane = planes[4];
    Plane& farPlane = planes[5];
    // An explicitly set world-to-camera matrix need not agree with the stored clip distances, so
    // its own planes stay. Subtracting far makes outFarDistance + far give back the extracted
    // distance, the same relation the rebuilt planes keep below.
    if (!m_ImplicitWorldToCamera && !force)
    {
        outFarDistance = farPlane.distance - far;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f axisZ = cameraToWorld.GetAxisZ();
    const float length = Magnitude(axisZ);
    // A scaled transform gives an axis that is not unit length, which would scale the plane
    // distances; a collapsed one gives a zero axis rather than a division by nearly zero.
    const Vector3f axis = length > 1e-5f ? axisZ / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float along = Dot(position, axis);
    // The camera looks along -axis. Example: position z = 10, axis (0,0,1), near 1, far 100. The
    // near plane is (0,0,-1) with distance 9, crossing z = 9; the far plane is (0,0,1) with
    // distance -10 + 100 = 90, crossing z = -90; outFarDistance is -10.
    nearPlane = Plane(-axis, along - m_NearClip);
    farPlane = Plane(axis, -along);
    outFarDistance = -along;
    farPlane.distance += far;
}

// Fills the view-dependent part of the parameters only; CullWithRequest and
// PrepareSceneCullingArrays add the rest. The planes are taken from the same matrix that is
// stored, so the two always agree.
void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    parameters.cullingMatrix = GetCullingMatrix();
    const Vector3f position = GetPosition();
    parameters.position = position;
    float farDistance = 0.0f;
    CalculateNearFarCullingPlanes(parameters.cullingPlanes, parameters.cullingMatrix, farDistance, false, m_FarClip);

    LODParameters& lod = parameters.lodParameters;
    lod.isOrthographic = m_Orthographic;
    lod.cameraPosition = position;
    lod.fieldOfView = GetFov();
    lod.orthoSize = m_OrthographicSize;
    // The cast drops the fraction: a viewport 719.6 pixels high counts as 719.
    lod.cameraPixelHeight = static_cast<int32_t>(GetScreenViewportRect().height);

    parameters.cullingPlaneCount = kFrustumPlaneCount;
    parameters.cullingMask = m_CullingMask;
    // Spherical radii are passed on raw, 0 included, since they are measured from the camera
    // position and need no plane term.
    if (m_LayerCullSpherical)
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kCullingLayerCount, parameters.layerFarCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    for (int32_t layer = 0; layer < kCullingLayerCount; ++layer)
    {
        const float distance = m_LayerCullDistances[layer];
        // Each entry is a complete plane distance that can stand in for that of the far plane.
        // With a plane term of -10 and a far clip of 100, a layer distance of 50 gives 40, and 0
        // gives 90, the far plane itself.
        parameters.layerFarCullDistances[layer] = farDistance + (distance == 0.0f ? m_FarClip : distance);
    }
    parameters.layerCullMode = kLayerCullPlanar;
}

static CameraPreCullScriptHook s_CameraPreCullScriptHook = nullptr;

// There is one slot: a new hook replaces the previous one and null removes it.
void SetCameraPreCullScriptHook(CameraPreCullScriptHook hook)
{
    s_CameraPreCullScriptHook = hook;
}

static MessageData MakeEmptyCullMessageData()
{
    MessageData data = {};
    return data;
}

void Camera::Cull(CullResults& results, int32_t flags)
{
    CameraCullRequest request;
    request.camera = this;
    // The caller's flags are only added to; shadow casters cannot be switched off through this
    // entry point.
    request.flags = flags | kCullFlagNeedsShadowCasters | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    CullWithRequest(request, results);
}

void Camera::StandaloneCull(Shader* replacementShader, const char* replacementTag, CullResults& results)
{
    CameraCullRequest request;
    request.camera = this;
    request.replacementShader = replacementShader;
    // A tag without a shader is ignored, and the request keeps its default tag.
    if (replacementShader != nullptr && replacementTag != nullptr)
        request.replacementTag = Varnith::GetShaderTagID(replacementTag);
    request.flags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsShadowCasters | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    CullWithRequest(request, results);
}

// Both cull entry points end here. An early return leaves isCulled untouched, so callers must look
// at that flag before using the results. The force flag lifts only the active and enabled test,
// not the recursion or validity checks.
void Camera::CullWithRequest(const CameraCullRequest& request, CullResults& results)
{
    if (m_IsCulling)
    {
        ErrorString("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    RenderManager& renderManager = GetRenderManager();
    Camera* previousCamera = renderManager.GetCurrentCameraPtr();
    CameraStackState* previousStack = renderManager.GetCurrentStackState();

    // The message and the hook run before the parameters are calculated, so camera settings
    // changed in them take effect in this very cull.
    SendComponentMessage(EngineMessages::OnPreCull, MakeEmptyCullMessageData());
    if (s_CameraPreCullScriptHook != nullptr)
        s_CameraPreCullScriptHook(*this);
    // The handlers can make another camera current, for instance by rendering it; the caller must
    // find its own camera and stack again.
    if (renderManager.GetCurrentCameraPtr() != previousCamera || renderManager.GetCurrentStackState() != previousStack)
        renderManager.SetCurrentCamera(previousCamera, previousStack);
    // Tested after the handlers because they may have disabled the camera. It follows that a
    // disabled camera still gets the pre-cull calls.
    if ((request.flags & kCullFlagForceEvenIfCameraIsNotActive) == 0 && (GetGameObject() == nullptr || !IsActive() || !GetEnabled()))
        return;

    // Set from here until FinishCulling returns, which includes the OnWillRenderObject messages:
    // culling this camera again from one of those is refused with the error above. No return may
    // be added in between without resetting the flag.
    m_IsCulling = true;
    SceneCullingParameters& parameters = results.sceneCullParameters;
    CalculateCullingParameters(parameters);
    RendererScene& scene = GetRendererScene();
    parameters.customCull = request.filter;
    parameters.customCullUserData = request.filterUserData;
    // No occlusion module exists: the scene never carries occlusion data.
    parameters.occlusionData = scene.GetOcclusionData();
    parameters.useOcclusionCulling = false;
    parameters.cullShadowCasters = (request.flags & kCullFlagNeedsShadowCasters) != 0;
    parameters.secondShadowCasterOption = (request.flags & kCullFlagSecondShadowCasterOption) != 0;
    // Directional lightmaps count as lightmaps in use.
    ILightModule* lighting = GetLightModule();
    parameters.lightmapsInUse = lighting != nullptr && lighting->GetLightmapsMode() == 1;
    parameters.renderingPath = GetRenderingPath();

    // Runs before the scene's parts and visibility are fetched, so the jobs work on arrays taken
    // after the update.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->UpdateAll(scene);
    PrepareSceneCullingArrays(results);
    results.replacementShader = request.replacementShader;
    results.replacementTag = request.replacementShader != nullptr ? request.replacementTag : 0;
    FinishCulling(results, request.flags);
    results.isCulled = true;
    m_IsCulling = false;
}

// Needs the LOD parameters already filled in by CalculateCullingParameters, because the LOD masks
// are worked out from them here.
void Camera::PrepareSceneCullingArrays(CullResults& results)
{
    SceneCullingParameters& parameters = results.sceneCullParameters;
    RendererScene& scene = GetRendererScene();
    scene.GetSceneParts(parameters.parts);
    // Written after GetSceneParts has filled the array, so that this slot describes the renderers
    // belonging to this camera alone.
    parameters.parts[kScenePartCameraIntermediate] = RendererScenePart{ m_IntermediateRenderers.GetBounds(), m_IntermediateRenderers.GetSceneNodes(), static_cast<int32_t>(m_IntermediateRenderers.GetCount()) };
    parameters.visibility = scene.GetVisibility();
    parameters.cameraIntermediate = &m_IntermediateRenderers;
    if (!results.AllocateVisibleLists())
        ErrorString("Culling could not allocate its visible lists");
    dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
    LODGroupManager::GetManagersForCamera(this, managers);
    const TimeManager* time = GetTimeManager();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const double now = time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
    for (LODGroupManager* manager : managers)
    {
        if (manager == nullptr)
        {
            // A null manager still takes an entry, which keeps the data sets in step with the
            // manager list.
            results.lodDataSets.push_back(LODDataSet());
            continue;
        }
        const LODMaskResult masks = manager->CalculateLODMasks(parameters.lodParameters, this, deltaTime, now);
        results.lodDataSets.push_back(LODDataSet{ masks.masks, static_cast<uint32_t>(masks.count), masks.fades });
        manager->GarbageCollectCameraRecords(now);
    }
    // The pointer is taken only once the list is complete, since push_back may move its storage.
    parameters.lodDataSets = results.lodDataSets.data();
    parameters.lodDataSetCount = static_cast<uint32_t>(results.lodDataSets.size());
}

// Schedules the scene jobs, then the list jobs, and culls lights before waiting on either fence.
// The callbacks and messages after the waits run on finished output.
void Camera::FinishCulling(CullResults& results, int32_t flags)
{
    SceneCullingParameters& parameters = results.sceneCullParameters;
    // Without an occlusion module there is no occlusion preparation to wait
    // for: the groups' jobs start at once.
    ILightModule* lights = GetLightModule();
    if (lights != nullptr)
        lights->ProcessCullingGroups(parameters, GetInstanceID());
    ScheduleSceneCullingJobs(results.sceneCullingFence, JobFence(), parameters, results.output);
    ScheduleVisibleRendererLists(results);
    // Cleared first, so that both stay false when there is no light module or no shadow casters
    // are wanted.
    results.hasVisibleLights = false;
    results.hasShadowedLights = false;
    // Lights are culled with the shadow casters.
    if ((flags & kCullFlagNeedsShadowCasters) != 0 && lights != nullptr)
        lights->CullLights(*this, results);
    WaitForJobFence(results.sceneCullingFence);
    // The list jobs read each visible renderer's type from the flag word in
    // which the after-culling callbacks set the visible bit: they finish
    // first. The callbacks do not read the lists, so nothing else changes.
    WaitForJobFence(results.visibleListFence);
    GetGlobalCallbacks().cullingPass.Invoke(&parameters, &results.output);

    RendererScene& scene = GetRendererScene();
    scene.Lock(true);
    const MessageData noData = MakeEmptyCullMessageData();
    for (BaseRenderer* renderer : results.willRenderObjectRenderers)
    {
        // Renderers that are not components have nothing to send a message from and are passed
        // over.
        if (Tarvo::Component* component = dynamic_cast<Tarvo::Component*>(renderer))
            component->SendComponentMessage(EngineMessages::OnWillRenderObject, noData);
    }
    scene.Lock(false);
    // A second update, after the lock is released, picks up renderer changes made by the
    // OnWillRenderObject handlers before the callbacks below run.
    if (RendererUpdateTable* table = GetRendererUpdateTable())
        table->UpdateAll(scene);

    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Fetched after the messages: if a handler moved the camera, the callbacks see the new matrix,
    // while the visible lists still come from the earlier one.
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    for (int32_t type = 0; type < kRendererKindCount; ++type)
    {
        const dynamic_array<BaseRenderer*>& renderers = results.visibleRenderersByType[type];
        if (renderers.empty())
            continue;
        // The list lives on the stack and points into the results' own array, so a callback must
        // not keep it beyond the call.
        RendererNodeList list{ renderers.data(), static_cast<int32_t>(renderers.size()), this, &worldToCamera };
        callbacks.rendererKindCulling[type].Invoke(&parameters, &list);
    }
}
