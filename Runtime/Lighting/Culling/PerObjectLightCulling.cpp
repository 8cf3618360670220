/*
 * Builds for each render node a run of the lights that touch it, highest importance first. The
 * scheduling call marks the nodes that need a list and splits the nodes into ranges; each parallel
 * job then appends to its own list, with offsets counted from that list's start. A combine step
 * joins the lists and shifts the offsets to match. Nodes, lights and the result's containers are
 * reached through pointers, so they must stay alive and unchanged by others until the fence
 * completes.
 */
#include "Runtime/Lighting/Culling/PerObjectLightCulling.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Forward/ForwardLighting.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/RenderLoops/DepthPassCommon.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
const uint16_t kNoLightmap = 0xFFFF;
const uint16_t kRealtimeGIOnly = 0xFFFE;
const int32_t kLastOpaqueQueue = 2500;
const int32_t kLightPreparePath = 2;
const int32_t kReservedLightsPerNode = 5;

// One call's working data, allocated when scheduling and deleted at the end of the combine step.
// The jobs need no lock: each writes only its own list and the offsets of its own node range.
struct PerObjectJobData
{
    const RenderNode* nodes;
    const CameraLightList* lights;
    PerObjectLightResult result;
    dynamic_array<uint8_t> marked;
    dynamic_array<uint32_t> offsets;
    JobRange ranges[kMaxJobRangeCount];
    int32_t jobCount;
    dynamic_array<SharedRendererSceneLight> lists[kMaxJobRangeCount];

    PerObjectJobData() : marked(kMemTempJobAlloc), offsets(kMemTempJobAlloc) {}
};

// Paths below 2 give every node a list. Higher paths give one only where a condition below holds,
// and an unmarked node ends up with an empty run.
bool NeedsLightList(int32_t renderingPath, const RenderNode& node, const CameraLightList& lights)
{
    if (renderingPath < kLightPreparePath)
        return true;
    const uint16_t lightmap = node.data.lightmapIndex;
    // Index 0xFFFE passes this test but not the next one, which asks for an index below it.
    if (GetGraphicsCaps().maxRenderTargets <= 4 && lightmap != kNoLightmap)
        return true;
    if (lights.hasMainLight && !lights.lights.empty() && lights.lights[0].bakeKind == kLightBakeMixed && lightmap < kRealtimeGIOnly)
        return true;
    if (node.data.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask) != kLightProbeUsageOff)
        return true;
    // The index into pathSubShader stops at 3, so a higher path uses entry 3.
    const int32_t path = std::min(renderingPath, 3);
    for (int32_t slot = 0; slot < node.materialCount; ++slot)
    {
        const SharedMaterialData* material = node.materials[slot].sharedMaterialData;
        const Shader* shader = material != nullptr ? material->m_Shader : nullptr;
        if (GetSlotRenderQueue(shader, node.materials[slot].customRenderQueue) > kLastOpaqueQueue)
            return true;
        const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        // A slot without a material or shader also lands here, since its runtime shader is null.
        // One such slot is enough to give the whole node a list.
        if (runtime == nullptr || runtime->pathSubShader[path] < 0)
            return true;
    }
    return false;
}

bool SkippedByBakeOrMask(const CameraLight& light, uint32_t layerMask, bool lightmapped)
{
    return (lightmapped && light.bakeKind != kLightBakeRealtime) || (light.cullingMask & layerMask) == 0;
}

// Clamping the point to the box gives the nearest point, so a point inside yields 0. For a box
// from -1 to 1 on each axis, (3, 2, 0) yields 4 + 1 = 5.
float SquaredDistanceToBox(const Vector3f& point, const AABB& box)
{
    const Vector3f min = box.GetMin(), max = box.GetMax();
    const Vector3f nearest(std::clamp(point.x, min.x, max.x), std::clamp(point.y, min.y, max.y), std::clamp(point.z, min.z, max.z));
    const Vector3f gap = nearest - point;
    return Dot(gap, gap);
}

// The sphere against the node's local box placed by its world matrix (whose
// columns are orthogonal: rotation and scale).
bool SphereTouchesPlacedBox(const Vector3f& centre, float radius, const RenderNode& node)
{
    const Matrix4x4f& m = node.transform.worldMatrix;
    const AABB& local = node.transform.localBounds;
    const Vector3f boxCentre = m.MultiplyPoint3(local.m_Center);
    const Vector3f apart = centre - boxCentre;
    const Vector3f axes[3] = { m.GetAxisX(), m.GetAxisY(), m.GetAxisZ() };
    const float extents[3] = { local.m_Extent.x, local.m_Extent.y, local.m_Extent.z };
    float squared = 0.0f;
    for (int32_t a = 0; a < 3; ++a)
    {
        const float length = Magnitude(axes[a]);
        // A column of zero length would divide by zero below. Skipping it adds no distance, so it
        // can only let more lights through.
        if (length <= 0.0f)
            continue;
        const float along = Dot(apart, axes[a]) / length;
        // The column's length is the scale: extent 2 at scale 3 reaches 6, and a centre 10 away
        // along that axis adds 4 * 4 = 16.
        const float reach = extents[a] * length;
        const float outside = std::fabs(along) > reach ? std::fabs(along) - reach : 0.0f;
        squared += outside * outside;
    }
    return squared <= radius * radius;
}

bool PointLightTouches(const CameraLight& light, uint32_t layerMask, bool lightmapped, const RenderNode& node)
{
    if (SkippedByBakeOrMask(light, layerMask, lightmapped))
        return false;
    const Vector3f centre(light.boundingSphere.x, light.boundingSphere.y, light.boundingSphere.z);
    const float range = light.positionAndRange.w;
    // The world box is the cheaper test and goes first. It can be larger than a rotated node's
    // placed box, so the lights it lets through are tested again against that box.
    if (SquaredDistanceToBox(centre, node.transform.worldBounds) >= range * range)
        return false;
    return SphereTouchesPlacedBox(centre, range, node);
}

void AppendGroup(const CameraLightList& lights, int32_t first, int32_t count, int32_t type, uint32_t layerMask, bool lightmapped, const RenderNode& node,
    const Vector3f& position, dynamic_array<SharedRendererSceneLight>& list)
{
    for (int32_t i = first; i < first + count; ++i)
    {
        const CameraLight& light = lights.lights[size_t(i)];
        const bool touches = type == kLightTypeSpot ? !IsNodeOutsideSpotLight(light, layerMask, lightmapped, node) : PointLightTouches(light, layerMask, lightmapped, node);
        if (touches)
            ComputeLightImportance(lights, position, i, list);
    }
}

void PerObjectLightCullingJob(void* userData, uint32_t jobIndex)
{
    PerObjectJobData& data = *static_cast<PerObjectJobData*>(userData);
    const CameraLightList& lights = *data.lights;
    dynamic_array<SharedRendererSceneLight>& list = data.lists[jobIndex];
    const JobRange& range = data.ranges[jobIndex];
    // The starts repeat the order in which the light list is assembled and must change with it.
    // With 2 directional, 19 visible spot and 19 visible point lights, points start at 21 and
    // fading spots at 40.
    const int32_t spotStart = lights.directionalCount;
    const int32_t pointStart = spotStart + lights.visibleSpotCount;
    const int32_t fadingSpotStart = pointStart + lights.visiblePointCount;
    const int32_t fadingPointStart = fadingSpotStart + lights.fadingSpotCount;
    for (uint64_t n = range.startIndex; n < range.startIndex + range.count; ++n)
    {
        const uint32_t base = uint32_t(list.size());
        if (data.marked[n] == 0)
        {
            // The offsets array starts uninitialized, so skipped nodes need a value too. The next
            // node starts at the same base, which makes this run empty.
            data.offsets[n] = base;
            continue;
        }
        const RenderNode& node = data.nodes[n];
        const uint32_t layerMask = 1u << (uint32_t(node.layer) & 31u);
        const bool lightmapped = node.data.lightmapIndex <= 0xFFFD;
        const Vector3f position = node.transform.worldBounds.m_Center;
        for (int32_t i = 0; i < lights.directionalCount; ++i)
            if (!SkippedByBakeOrMask(lights.lights[size_t(i)], layerMask, lightmapped))
                ComputeLightImportance(lights, position, i, list);
        AppendGroup(lights, spotStart, lights.visibleSpotCount, kLightTypeSpot, layerMask, lightmapped, node, position, list);
        AppendGroup(lights, pointStart, lights.visiblePointCount, kLightTypePoint, layerMask, lightmapped, node, position, list);
        // Taken before the fading lights are appended: the sort below mixes them with the others,
        // and afterwards only the count tells whether there were any.
        const size_t onScreenEnd = list.size();
        AppendGroup(lights, fadingSpotStart, lights.fadingSpotCount, kLightTypeSpot, layerMask, lightmapped, node, position, list);
        AppendGroup(lights, fadingPointStart, lights.fadingPointCount, kLightTypePoint, layerMask, lightmapped, node, position, list);
        // Sorting starts at base, so the runs of earlier nodes in this list stay as they are.
        std::sort(list.begin() + base, list.end(), [](const SharedRendererSceneLight& a, const SharedRendererSceneLight& b) { return a.key > b.key; });
        data.offsets[n] = base | (list.size() != onScreenEnd ? kLightOffsetOffscreenBit : 0u);
    }
}

void CombinePerObjectLightCulling(void* userData)
{
    PerObjectJobData& data = *static_cast<PerObjectJobData*>(userData);
    dynamic_array<SharedRendererSceneLight>& lightList = *data.result.lightList;
    dynamic_array<uint32_t>& lightOffsets = *data.result.lightOffsets;
    size_t total = 0;
    for (int32_t job = 0; job < data.jobCount; ++job)
        total += data.lists[job].size();
    lightList.clear();
    lightList.reserve(total);
    const size_t nodeCount = data.offsets.size();
    lightOffsets.resize_uninitialized(nodeCount + 1);
    for (int32_t job = 0; job < data.jobCount; ++job)
    {
        // The entries already joined are the shift for this job's offsets: after a first job with
        // 7 entries, offset 3 becomes 10. The offscreen bit is masked off for the addition and put
        // back.
        const uint32_t shift = uint32_t(lightList.size());
        const JobRange& range = data.ranges[job];
        for (uint64_t n = range.startIndex; n < range.startIndex + range.count; ++n)
        {
            const uint32_t offset = data.offsets[n];
            lightOffsets[n] = (offset & kLightOffsetOffscreenBit) | ((offset & kLightOffsetMask) + shift);
        }
        for (const SharedRendererSceneLight& entry : data.lists[job])
            lightList.push_back(entry);
    }
    // The extra last entry closes the final run, so node n's run ends where entry n + 1 starts,
    // once the offscreen bit is masked off.
    lightOffsets[nodeCount] = uint32_t(lightList.size());
    DeleteWithLabel(&data, kMemTempJobAlloc);
}
}

// Appends one entry in every case, even with a key of 0. Directional lights ignore distance, and
// those with shadows count 16 times as much.
void ComputeLightImportance(const CameraLightList& lights, const Vector3f& position, int32_t lightIndex, dynamic_array<SharedRendererSceneLight>& list)
{
    const CameraLight& light = lights.lights[size_t(lightIndex)];
    float k = light.luminance;
    if (light.type == kLightTypeDirectional)
    {
        if (light.lightData->m_Shadows.m_Type != 0)
            k *= 16.0f;
    }
    else
    {
        const Vector3f apart = position - Vector3f(light.positionAndRange.x, light.positionAndRange.y, light.positionAndRange.z);
        const float r2 = light.positionAndRange.w * light.positionAndRange.w;
        // At the light's position the luminance counts in full, at half the range it is divided by
        // 7.25 and at the full range by 26. A zero range gives 0 instead of a division by zero.
        k = r2 > 0.0f ? k / (1.0f + 25.0f * Dot(apart, apart) / r2) : 0.0f;
    }
    // The bias is added after the falloff, so distance does not weaken it.
    list.push_back(SharedRendererSceneLight{ lightIndex, k + GetRenderModeImportanceBias(light.renderMode) });
}

// Also answers true for a light ruled out by baking or layer. Then come two tests, cheapest first:
// the world boxes, where mere contact counts as outside, and the cone's planes.
bool IsNodeOutsideSpotLight(const CameraLight& light, uint32_t layerMask, bool lightmapped, const RenderNode& node)
{
    if (SkippedByBakeOrMask(light, layerMask, lightmapped))
        return true;
    const AABB& a = node.transform.worldBounds;
    const AABB& b = light.bounds;
    for (int32_t axis = 0; axis < 3; ++axis)
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) >= a.m_Extent[axis] + b.m_Extent[axis])
            return true;
    const SharedLightData& data = *light.lightData;
    const float range = data.m_Range;
    const float nearPlane = std::max(range * 0.00001f, 0.0001f);
    // Keeps the far plane beyond the near one for tiny ranges: range 0 gives near 0.0001 and far
    // 0.0002.
    const float farPlane = nearPlane + 0.0001f < range ? range : nearPlane + 0.0001f;
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(data.spotCotangent, nearPlane, farPlane);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    Matrix4x4f m = projection;
    m *= flip;
    m *= data.worldToLocal;
    // The product leads from the node's local space to the light's clip space, so the extracted
    // planes are in node space and the local box can be tested without transforming its corners.
    m *= node.transform.worldMatrix;
    Plane planes[kProjectionPlaneCount];
    ExtractProjectionPlanes(m, planes);
    const AABB& local = node.transform.localBounds;
    for (const Plane& plane : planes)
    {
        const Vector3f& e = local.m_Extent;
        // How far the box extends along the normal: normal (0.6, 0, 0.8) and extent (1, 1, 2) give
        // 2.2, so a centre at -2 is kept and one at -3 is outside. A box that no single plane
        // excludes is kept, even if it misses the cone near an edge.
        const float reach = std::fabs(plane.normal.x) * e.x + std::fabs(plane.normal.y) * e.y + std::fabs(plane.normal.z) * e.z;
        if (plane.GetDistanceToPoint(local.m_Center) + reach < 0.0f)
            return true;
    }
    return false;
}

void SchedulePerObjectLightCulling(int32_t renderingPath, const RenderNode* nodes, int32_t nodeCount, const CameraLightList& lights,
    const PerObjectLightResult& result)
{
    const int32_t lightCount = int32_t(lights.lights.size());
    // Without nodes or lights nothing is scheduled, and the fence, list and offsets stay as the
    // caller passed them.
    if (nodeCount <= 0 || lightCount == 0)
        return;
    PerObjectJobData* data = NewWithLabel<PerObjectJobData>(kMemTempJobAlloc);
    if (data == nullptr)
        return;
    data->nodes = nodes;
    data->lights = &lights;
    data->result = result;
    // Aims at about 500 node and light pairs per job at least: 400 nodes and 10 lights make 8
    // units, so a minimum of 50 nodes per job.
    const uint32_t units = std::max<uint32_t>(1, (uint32_t(nodeCount) * uint32_t(lightCount) + 499u) / 500u);
    const uint64_t minimum = std::max<uint64_t>(1, uint64_t(nodeCount) / units);
    data->jobCount = int32_t(SplitWorkIntoJobRanges(data->ranges, uint64_t(nodeCount), minimum));
    for (int32_t job = 0; job < data->jobCount; ++job)
        data->lists[job].reserve(size_t(data->ranges[job].count) * kReservedLightsPerNode);
    data->offsets.resize_uninitialized(size_t(nodeCount));
    data->marked.resize_uninitialized(size_t(nodeCount));
    // Marking finishes before the jobs are scheduled, so they only read these flags.
    for (int32_t n = 0; n < nodeCount; ++n)
        data->marked[size_t(n)] = NeedsLightList(renderingPath, nodes[n], lights) ? 1 : 0;
    ScheduleParallelJobs(*result.fence, &PerObjectLightCullingJob, data, uint32_t(data->jobCount), &CombinePerObjectLightCulling);
}
