/*
 * Runs the caster culling of each shadowed light as parallel jobs over slices of the scene parts.
 * The scheduling calls check each entry, build its planes and filter context on the calling
 * thread, size its index storage and hand one heap-allocated record per part to the jobs. Range
 * jobs write to separate slices of the entry's index array; a combine job then closes the gaps,
 * sets the count and frees the record. The jobs hold pointers into the entry and to the cull data,
 * so neither may move or go away before WaitForShadowCasters returns.
 */
#include "Runtime/Lighting/Shadows/ShadowCasterJobs.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Lighting/Culling/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Lighting/Shadows/ShadowLightCameras.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

namespace
{
// One record serves all the range jobs of a light's part and their combine job. Each range job
// writes only its own element of the per-range arrays, so no lock is needed. The context is held
// by value because the scheduler's copy is a local that is gone before the jobs finish.
struct ShadowCasterJobData
{
    const SceneCullingParameters* parameters;
    ShadowCasterCullingContext context;
    int32_t lightType;
    RendererScenePart part;
    CullingIndexList* output;
    // Null when no bounds are wanted.
    MinMaxAABB* bounds;
    MinMaxAABB jobBounds[kMaxJobRangeCount];
    JobRange ranges[kMaxJobRangeCount];
    int32_t keptCounts[kMaxJobRangeCount];
    uint64_t rangeCount;
};

// The plane test fills the list with indices into the whole part, and each later filter shortens
// that list in place.
void CullShadowCasterRangeJob(void* userData, uint32_t rangeIndex)
{
    ShadowCasterJobData& data = *static_cast<ShadowCasterJobData*>(userData);
    const SceneCullingParameters& parameters = *data.parameters;
    const JobRange& range = data.ranges[rangeIndex];
    const int32_t first = int32_t(range.startIndex);
    CullingIndexList list;
    // The range writes from the slot of its own first node. Even if it keeps every node it just
    // fills its slice: 4096 nodes from 4096 on use slots 4096 to 8191 and never touch a
    // neighbour's.
    list.indices = data.output->indices + first;
    CullNodeRangeByPlanes(parameters, data.part.bounds, first, first + int32_t(range.count), list);
    FilterNodesByLayerLodAndDistance(parameters, data.part.nodes, data.part.bounds, list);
    if (data.lightType == kLightTypeSpot)
        FilterShadowCastersInSpotFrustum(data.context, data.part.nodes, data.part.bounds, list);
    else if (data.lightType == kLightTypePoint)
        FilterShadowCastersInSphere(data.context, data.part.nodes, data.part.bounds, list);
    else if (data.lightType == kLightTypeDirectional)
        FilterShadowCasters(data.context, data.part.nodes, data.part.bounds, list);
    // The custom test runs last and sees only what the other filters kept. It is called from the
    // range jobs, possibly several at once, so the callback and its user data must cope with
    // concurrent calls.
    if (parameters.customCull != nullptr)
        parameters.customCull(data.part.bounds, data.part.nodes, list, parameters.customCullUserData);
    // The list is a local, so its count is stored for the combine job. The bounds below are taken
    // after the last filter, so that rejected nodes do not widen them.
    data.keptCounts[rangeIndex] = list.count;
    if (data.bounds != nullptr)
        data.jobBounds[rangeIndex] = ComputeNodeListBounds(data.part.bounds, list);
}

void CombineShadowCasterRangesJob(void* userData)
{
    ShadowCasterJobData* data = static_cast<ShadowCasterJobData*>(userData);
    // When no bounds are wanted the target is null and UnionBounds returns at once, without
    // reading the boxes the range jobs left alone.
    UnionBounds(data->jobBounds, int32_t(data->rangeCount), data->bounds);
    int32_t* indices = data->output->indices;
    int32_t total = 0;
    for (uint64_t i = 0; i < data->rangeCount; ++i)
    {
        const int32_t start = int32_t(data->ranges[i].startIndex);
        const int32_t kept = data->keptCounts[i];
        // A range keeps at most its own node count, so total never passes start and packing only
        // moves entries down, over slots already dealt with. Source and target can overlap, hence
        // memmove. With starts 0, 4096 and 8192 keeping 10, 20 and 5, the second block moves to
        // 10, the third to 30, and the count becomes 35.
        if (start != total && kept > 0)
            std::memmove(indices + total, indices + start, sizeof(int32_t) * size_t(kept));
        total += kept;
    }
    data->output->count = total;
    // The record was made with placement new, so it is destroyed by hand before its memory is
    // freed. This job is its last user.
    data->~ShadowCasterJobData();
    FreeWithLabel(data, kMemTempJobAlloc);
}

// The spot light's frustum as the spot filter tests it: a perspective of
// its cone out to its range, looking down its forward axis.
void SetupSpotFrustum(const SharedLightData& light, ShadowCasterCullingContext& context)
{
    const float range = light.m_Type == kLightTypeArea ? light.areaRange : light.m_Range;
    // A perspective needs a near distance above zero; this tiny one keeps casters right in front
    // of the light inside the frustum.
    context.lightProjection.SetPerspectiveCotan(light.spotCotangent, 0.0001f, range);
    BuildSpotShadowView(light, context.lightView);
    Matrix4x4f clip;
    MultiplyMatrices4x4(context.lightProjection, context.lightView, clip);
    ExtractProjectionPlanes(clip, context.spotPlanes);
}

// Resets the entry and schedules its jobs. Jobs from an earlier use of the entry must have
// finished, because the storage they write to is resized here.
void ScheduleLightShadowCasters(LightShadowCasters& entry, ShadowCullingOutput& output, JobFence dependency)
{
    const CameraLight& light = output.lights->lights[size_t(entry.lightIndex)];
    SetupLightShadowCullingParameters(light, *output.cullData, *output.sceneParameters, entry);
    // The combine jobs grow partBounds rather than replace them, so they must start out empty or
    // old boxes would remain in the result.
    entry.casterBounds = MinMaxAABB();
    for (MinMaxAABB& bounds : entry.partBounds)
        bounds = MinMaxAABB();
    const SharedLightData& data = *light.lightData;
    ShadowCasterCullingContext context;
    context.shadow = output.cullData;
    context.excludeLightmapped = ExcludesLightmappedCasters(data, output.shadowMaskScene);
    // A layer casts only if both the light and the camera include it.
    context.layerMask = light.cullingMask & output.cullData->cullingMask;
    context.lightSphere = light.boundingSphere;
    if (light.type == kLightTypeSpot)
        SetupSpotFrustum(data, context);
    uint32_t groups = 0;
    for (int32_t p = 0; p < kScenePartCount; ++p)
    {
        entry.casters[p] = CullingIndexList();
        const int32_t count = entry.cullingParameters.parts[p].count;
        if (count <= 0)
            continue;
        entry.storage[p].resize_uninitialized(size_t(count));
        // If the storage did not reach the wanted size, the part's index pointer stays null and
        // the second loop passes over it, as it does for an empty part.
        if (entry.storage[p].size() != size_t(count))
            continue;
        entry.casters[p].indices = entry.storage[p].data();
        ++groups;
    }
    entry.fence = JobFence();
    if (groups == 0)
        return;
    // The fence list is opened with the number of groups, which is why the parts are counted in a
    // loop of their own first.
    BeginJobFenceList(entry.fence, groups);
    for (int32_t p = 0; p < kScenePartCount; ++p)
    {
        if (entry.casters[p].indices == nullptr)
            continue;
        void* memory = MallocWithLabel(sizeof(ShadowCasterJobData), alignof(ShadowCasterJobData), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
        {
            ErrorString("Shadow caster culling could not allocate its job data");
            continue;
        }
        ShadowCasterJobData* job = new (memory) ShadowCasterJobData();
        job->parameters = &entry.cullingParameters;
        job->context = context;
        job->lightType = light.type;
        job->part = entry.cullingParameters.parts[p];
        job->output = &entry.casters[p];
        job->bounds = output.wantBounds ? &entry.partBounds[p] : nullptr;
        job->rangeCount = SplitWorkIntoJobRanges(job->ranges, uint64_t(job->part.count), kShadowCasterMinNodesPerJob);
        // From here on the record belongs to the jobs. The combine job may free it before this
        // call returns, so it must not be touched afterwards.
        ScheduleParallelJobsIntoList(entry.fence, &CullShadowCasterRangeJob, job, uint32_t(job->rangeCount), dependency, &CombineShadowCasterRangesJob);
    }
    EndJobFenceList(entry.fence);
}

void ScheduleShadowCasterRange(int32_t first, int32_t end, ShadowCullingOutput& output, JobFence dependency)
{
    if (output.cullData == nullptr || output.lights == nullptr || output.sceneParameters == nullptr)
        return;
    // The range is clamped to the entries that exist. An entry with a bad light index, such as the
    // default -1, is reported and skipped while the others go on.
    for (int32_t i = std::max(first, 0); i < end && i < int32_t(output.entries.size()); ++i)
    {
        LightShadowCasters& entry = output.entries[size_t(i)];
        if (entry.lightIndex < 0 || size_t(entry.lightIndex) >= output.lights->lights.size())
        {
            ErrorString("Shadow caster culling was given a light outside the camera's lights");
            continue;
        }
        ScheduleLightShadowCasters(entry, output, dependency);
    }
}
}

void SetupLightShadowCullingParameters(const CameraLight& light, const ShadowCullData& cullData, const SceneCullingParameters& camera,
    LightShadowCasters& entry)
{
    SceneCullingParameters& parameters = entry.cullingParameters;
    // The whole camera set-up is copied first, scene parts included; the lines below then replace
    // what differs for the light.
    parameters = camera;
    const SharedLightData& data = *light.lightData;
    const Vector3f lightVector = light.type == kLightTypeDirectional ? data.localToWorld.GetAxisZ() : data.localToWorld.GetPosition();
    Plane planes[kMaxShadowCasterPlanes];
    // The near fraction of 1 leaves the near corners in place, while the far corners are pulled in
    // to the shadow distance. No skip list is given, so no plane is held back.
    const int32_t count = CalculateShadowCasterCullingPlanes(cullData.orthographic, cullData.shadowPlanes, cullData.clipToWorld, cullData.position, light.type,
        lightVector, planes, nullptr, 1.0f, cullData.shadowDistanceFraction);
    // LOD is measured from the camera, not from the light.
    LODParameters lod;
    lod.isOrthographic = cullData.orthographic;
    lod.cameraPosition = cullData.position;
    lod.fieldOfView = cullData.fieldOfView;
    lod.orthoSize = cullData.orthographicSize;
    lod.cameraPixelHeight = cullData.screenHeight;
    // No layer distances here: the caster test measures the layers' shadow
    // distances itself.
    SetCullingPlanes(parameters, lod, cullData.cullingMask, planes, count);
    parameters.position = cullData.position;
    parameters.cullingMatrix = cullData.cameraCullingMatrix;
}

void WaitForShadowCasters(LightShadowCasters& entry)
{
    WaitForJobFence(entry.fence);
    // Starting again from an empty box makes repeated calls give the same result. If no bounds
    // were asked for, the part boxes are empty and so is this one.
    entry.casterBounds = MinMaxAABB();
    UnionBounds(entry.partBounds, kScenePartCount, &entry.casterBounds);
}

void ScheduleDirectionalShadowCasterCulling(int32_t lightCount, ShadowCullingOutput& output)
{
    // An empty fence means no dependency, so these jobs need not wait for the scene culling.
    ScheduleShadowCasterRange(0, lightCount, output, JobFence());
}

void ScheduleLocalShadowCasterCulling(int32_t firstLight, int32_t endLight, ShadowCullingOutput& output)
{
    ScheduleShadowCasterRange(firstLight, endLight, output, output.sceneCullingFence);
}
