/*
 * Decides which lights reach one camera and builds their records. CullCameraLights gathers the
 * contributing lights, tests spot and point lights against the culling planes in parallel jobs,
 * handles directional lights and callbacks in the meantime, then waits and appends the local
 * records. The steps share one LocalLightCulling: arrays indexed by gathered light, plus the index
 * lists visible and fading, which the jobs fill and the combine step packs. Records are built only
 * after the fence, since that step reads what the jobs wrote and may still move a light from
 * visible to fading.
 */
#include "Runtime/Lighting/Culling/LightCulling.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/LightList.h"

namespace
{
// Passed for fading lights, because InitLocalCameraLight reads the first rectangle even for a
// light that covers no screen.
const Rectf kNoRects[2] = {};

Vector3f LightPosition(const SharedLightData& light) { return light.localToWorld.GetPosition(); }

// The spot light's apex and the four far corners of its cone's pyramid.
void SpotVolumePoints(const SharedLightData& light, Vector3f* points)
{
    const Matrix4x4f& m = light.localToWorld;
    // Half the width of the far face: range 10 with cotangent 2 gives 5. A zero cotangent folds
    // the volume to a line along the axis instead of dividing by zero.
    const float h = light.spotCotangent != 0.0f ? light.m_Range / light.spotCotangent : 0.0f;
    const Vector3f apex = m.GetPosition();
    const Vector3f far = apex + m.GetAxisZ() * light.m_Range;
    const Vector3f right = m.GetAxisX() * h;
    const Vector3f up = m.GetAxisY() * h;
    points[0] = apex;
    points[1] = far - right - up;
    points[2] = far + right - up;
    points[3] = far + right + up;
    points[4] = far - right + up;
}

// Minus the least negative of the plane distances; 0 inside every plane.
float DistanceOutsidePlanes(const LightCullingContext& context, const Vector3f& centre)
{
    // Plane distances of 2, -5 and -1 give 1: positive distances don't count, and of the negative
    // ones the closest to zero is kept.
    float nearestOutside = 0.0f;
    bool outside = false;
    for (int32_t p = 0; p < context.planeCount; ++p)
    {
        const float distance = context.planes[p].GetDistanceToPoint(centre);
        if (distance < 0.0f && (!outside || distance > nearestOutside))
        {
            nearestOutside = distance;
            outside = true;
        }
    }
    return -nearestOutside;
}

struct Polygon
{
    // A quad clipped by one plane keeps at most five corners.
    Vector3f points[8];
    int32_t count = 0;
};

// Keeps the part of a convex polygon where Dot(normal, p) + offset is at least 0. It walks the
// edges, wrapping from the last corner to the first, so the corners must come in order around the
// outline. A polygon wholly on the other side comes back with count 0.
Polygon ClipPolygon(const Vector3f* points, int32_t count, const Vector3f& normal, float offset)
{
    Polygon out;
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3f& a = points[i];
        const Vector3f& b = points[(i + 1) % count];
        const float da = Dot(normal, a) + offset;
        const float db = Dot(normal, b) + offset;
        if (da >= 0.0f)
            out.points[out.count++] = a;
        // The edge crosses the plane, so the crossing point is added. With da = 3 and db = -1 it
        // lies 3 / 4 of the way from a to b; the divisor can't be 0 because the two signs differ.
        if ((da >= 0.0f) != (db >= 0.0f))
            out.points[out.count++] = a + (b - a) * (da / (da - db));
    }
    return out;
}

struct ScreenBounds
{
    // Starts inside out, so bounds that never received a point fail the min < max test in
    // ComputeLightScreenRects.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;

    void Add(const Matrix4x4f& m, const Vector3f& p)
    {
        const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
        float x = 0.0f, y = 0.0f;
        // Near w = 0 the divide would blow up, so such a point counts as the centre of the screen.
        if (std::fabs(w) > 1e-7f)
        {
            x = (m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3)) / w;
            y = (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3)) / w;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

int32_t TypeCountSlot(int32_t type) { return type == kLightTypeSpot ? 0 : 1; }

// Appends the fading lights of one type, with no rectangles and visible false. It adds to count
// rather than setting it, so it relies on the counts zeroed by active.Clear().
void AppendTypedFading(LocalLightCulling& culling, int32_t type, CameraLightList& active, int32_t& count)
{
    for (int32_t f = 0; f < culling.fadingCount; ++f)
    {
        const int32_t index = culling.fading[size_t(f)];
        SharedLightData& light = *culling.lights[size_t(index)];
        if (light.m_Type != type)
            continue;
        CameraLight record;
        InitLocalCameraLight(culling.camera, *culling.context, culling.spheres[size_t(index)], kNoRects, false, false, light, record,
            culling.fadeWeights[size_t(f)]);
        active.lights.push_back(record);
        ++count;
    }
}
}

LocalLightCulling::LocalLightCulling(MemoryLabel label)
    : spheres(label), shadowFlags(label), lights(label), visible(label), fading(label), fadeWeights(label), rects(label), masks(label)
{
}

// Gives back the references taken while gathering. The jobs read these lights, so they must have
// finished by now.
LocalLightCulling::~LocalLightCulling()
{
    for (SharedLightData* light : lights)
        ReleaseSharedLightData(light);
}

void FillLightCullingCameraData(const LightCullingContext& context, LightCullingCameraData& out)
{
    out.forward = context.forward;
    // With this, Dot(forward, p) + planeOffset is the depth of p in front of the camera: position
    // z 5 looking along +z gives -5, so a point at z 8 has depth 3.
    out.planeOffset = -Dot(context.forward, context.position);
    out.farDistance = context.farPlane;
    // False when shadows end before the near plane; InitLocalCameraLight then gives no local light
    // shadows.
    out.shadowsInRange = context.shadowDistance > context.nearPlane;
    out.cullingMask = context.cullingMask;
}

void GatherLightsForCulling(const LightCullingContext& context, dynamic_array<SharedLightData*>& directional, LocalLightCulling& culling)
{
    ForEachListedLight([&](Light& light) {
        SharedLightData& data = const_cast<SharedLightData&>(light.GetLightData());
        if (!LightContributes(data, context.cullingMask))
            return;
        switch (data.m_Type)
        {
            case kLightTypeDirectional:
                // A plain pointer without a reference, unlike the local lights below; it is only
                // used during this cull, and the record takes its own reference.
                directional.push_back(&data);
                return;
            case kLightTypeSpot:
            case kLightTypePoint:
            {
                // The sphere is centred on the light itself. For a spot light it has to reach the
                // rim of the cone's far end, which is farther than the range: range 8 with inverse
                // cosine 1.25 gives 10.
                const float radius = data.m_Type == kLightTypeSpot ? data.m_Range * data.spotInverseCosine : data.m_Range;
                const Vector3f centre = LightPosition(data);
                // The spheres, shadowFlags and lights arrays grow together, so one index means the
                // same light in all of them.
                culling.spheres.push_back(Vector4f(centre.x, centre.y, centre.z, radius));
                culling.shadowFlags.push_back(data.m_Shadows.m_Type != 0 ? 1 : 0);
                culling.lights.push_back(light.AcquireLightData());
                return;
            }
            default:
                ErrorString("Unsupported light type", light.GetInstanceID());
                return;
        }
    });
}

void ScheduleLocalLightCulling(JobFence& fence, JobFence dependency, LocalLightCulling& culling)
{
    const int32_t count = int32_t(culling.lights.size());
    if (count == 0)
        return;
    // Each list has room for every light, since all of them may land in the same one. The jobs
    // write into these arrays, so they get their full size before scheduling.
    culling.visible.resize_uninitialized(size_t(count));
    culling.fading.resize_uninitialized(size_t(count));
    culling.fadeWeights.resize_uninitialized(size_t(count));
    culling.rects.resize_initialized(size_t(count) * 2, Rectf());
    culling.masks.resize_initialized(size_t(count), 0);
    // Capped at kMaxJobs, as the per-job starts and counts are indexed by job.
    culling.jobCount = std::min<int32_t>(LocalLightCulling::kMaxJobs, GetJobCountForWork(uint64_t(count), LocalLightCulling::kMinLightsPerJob));
    // One start more than there are jobs, so job j covers jobStart[j] up to jobStart[j + 1]. Ten
    // lights in three jobs give 0, 3, 6 and 10. The 64-bit product avoids overflow.
    for (int32_t job = 0; job <= culling.jobCount; ++job)
        culling.jobStart[job] = int32_t(int64_t(count) * job / culling.jobCount);
    ScheduleParallelJobsAfter(fence, &CullLocalLightsJob, &culling, uint32_t(culling.jobCount), dependency, &CombineLocalLightCullingJobs);
}

// Sorts one job's range of lights into visible, fading or dropped. Its results go into the same
// range of the shared arrays, which the counts can't exceed, so jobs never write to each other's
// slots and need no lock.
void CullLocalLightsJob(void* userData, uint32_t jobIndex)
{
    LocalLightCulling& culling = *static_cast<LocalLightCulling*>(userData);
    const int32_t start = culling.jobStart[jobIndex];
    int32_t visibleCount = 0, fadingCount = 0;
    for (int32_t i = start; i < culling.jobStart[jobIndex + 1]; ++i)
    {
        culling.masks[size_t(i)] = 0;
        const Vector4f& sphere = culling.spheres[size_t(i)];
        const float radius = sphere.w;
        const float d = DistanceOutsidePlanes(*culling.context, Vector3f(sphere.x, sphere.y, sphere.z));
        // The sphere touches the planes' inside. The rectangles are worked out here too, so that
        // this costlier step also runs in parallel.
        if (d < radius)
        {
            culling.visible[size_t(start + visibleCount++)] = i;
            ComputeLightScreenRects(*culling.context, *culling.lights[size_t(i)], &culling.rects[size_t(i) * 2], culling.masks[size_t(i)]);
        }
        else if (d < 2.0f * radius)
        {
            culling.fading[size_t(start + fadingCount)] = i;
            // Falls from 1 at one radius outside to 0 at two: radius 4 and distance 6 give 1 - 2 /
            // 4 = 0.5. A zero radius can't get here, because no distance is both at least 0 and
            // below 0.
            culling.fadeWeights[size_t(start + fadingCount++)] = 1.0f - (d - radius) / radius;
        }
    }
    culling.jobVisibleCount[jobIndex] = visibleCount;
    culling.jobFadingCount[jobIndex] = fadingCount;
}

// Closes the gaps between the jobs' ranges, in place and in job order, so the gathering order
// survives however many jobs ran. With starts 0 and 4 and two visible lights in the first job, the
// second job's entries move from 4 onwards to 2 onwards. The write position never passes the read
// position, so nothing unread is overwritten.
void CombineLocalLightCullingJobs(void* userData)
{
    LocalLightCulling& culling = *static_cast<LocalLightCulling*>(userData);
    int32_t visible = 0, fading = 0;
    for (int32_t job = 0; job < culling.jobCount; ++job)
    {
        const int32_t start = culling.jobStart[job];
        for (int32_t i = 0; i < culling.jobVisibleCount[job]; ++i)
            culling.visible[size_t(visible++)] = culling.visible[size_t(start + i)];
        for (int32_t i = 0; i < culling.jobFadingCount[job]; ++i)
        {
            culling.fadeWeights[size_t(fading)] = culling.fadeWeights[size_t(start + i)];
            culling.fading[size_t(fading++)] = culling.fading[size_t(start + i)];
        }
    }
    culling.visibleCount = visible;
    culling.fadingCount = fading;
}

// Clips the light's volume at the near plane, projects what remains and takes the box around it,
// once per eye. Bit 0 or 1 of mask says that the eye got a rectangle; a mask of 0 means nothing
// lies in front of the near plane or the projection has no area.
void ComputeLightScreenRects(const LightCullingContext& context, const SharedLightData& light, Rectf* rects, uint8_t& mask)
{
    mask = 0;
    // The volume as polygons: a point light's cube, a spot light's far face
    // and four sides.
    Vector3f faces[6][4];
    int32_t faceSizes[6] = {};
    int32_t faceCount = 0;
    if (light.m_Type == kLightTypePoint)
    {
        const Vector3f c = LightPosition(light);
        const float r = light.m_Range;
        Vector3f corner[8];
        // The bits of i choose the sign on x, y and z: corner 5, binary 101, is (+r, -r, +r).
        for (int32_t i = 0; i < 8; ++i)
            corner[i] = c + Vector3f((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r);
        // Each row goes around its face, so neighbouring entries share an edge, as ClipPolygon
        // needs.
        static const int32_t kCubeFaces[6][4] = { { 0, 1, 3, 2 }, { 4, 6, 7, 5 }, { 0, 4, 5, 1 }, { 2, 3, 7, 6 }, { 0, 2, 6, 4 }, { 1, 5, 7, 3 } };
        for (int32_t f = 0; f < 6; ++f)
        {
            for (int32_t k = 0; k < 4; ++k)
                faces[f][k] = corner[kCubeFaces[f][k]];
            faceSizes[f] = 4;
        }
        faceCount = 6;
    }
    else if (light.m_Type == kLightTypeSpot)
    {
        Vector3f p[5];
        SpotVolumePoints(light, p);
        for (int32_t k = 0; k < 4; ++k)
            faces[0][k] = p[k + 1];
        faceSizes[0] = 4;
        for (int32_t s = 0; s < 4; ++s)
        {
            faces[s + 1][0] = p[0];
            faces[s + 1][1] = p[1 + s];
            // The side triangles join the apex to two neighbouring far corners; the remainder
            // leads the last one back to the first corner.
            faces[s + 1][2] = p[1 + (s + 1) % 4];
            faceSizes[s + 1] = 3;
        }
        faceCount = 5;
    }
    const Vector3f f = context.forward;
    const float b = Dot(f, context.position + f * context.nearPlane);
    const float range = light.m_Type == kLightTypeArea ? light.areaRange : light.m_Range;
    // Puts the clip plane slightly beyond the near plane, with a margin that grows with the sizes
    // involved, so projected points keep clear of it. For b = 0.3 and range 10 the cut is at about
    // 0.30103.
    const float offset = -b - 0.0001f * (range + std::fabs(b));
    const int32_t eyes = context.stereo ? 2 : 1;
    for (int32_t eye = 0; eye < eyes; ++eye)
    {
        ScreenBounds bounds;
        for (int32_t face = 0; face < faceCount; ++face)
        {
            const Polygon clipped = ClipPolygon(faces[face], faceSizes[face], f, offset);
            for (int32_t k = 0; k < clipped.count; ++k)
                bounds.Add(context.worldToClip[eye], clipped.points[k]);
        }
        if (bounds.minX < bounds.maxX && bounds.minY < bounds.maxY)
        {
            // Maps clip coordinates from -1..1 to viewport fractions: x from -0.5 to 0.5 becomes
            // start 0.25 and width 0.5. Nothing is clamped, so a rectangle may extend past the
            // screen.
            rects[eye] = Rectf((bounds.minX + 1.0f) * 0.5f, (bounds.minY + 1.0f) * 0.5f, (bounds.maxX - bounds.minX) * 0.5f, (bounds.maxY - bounds.minY) * 0.5f);
            mask = uint8_t(mask | (1u << eye));
        }
        else
            rects[eye] = Rectf();
    }
}

// Fills one spot or point light's record, visible or fading, and takes a reference that belongs to
// the record. The record is overwritten without a release, so it must not already hold a light.
void InitLocalCameraLight(const LightCullingCameraData& camera, const LightCullingContext& context, const Vector4f& sphere, const Rectf* rects,
    bool stereo, bool visible, SharedLightData& light, CameraLight& record, float fadeWeight)
{
    record = CameraLight{};
    light.Retain();
    record.lightData = &light;
    record.shadowIndex = -1;
    record.visible = visible;
    record.stereo = stereo;
    record.screenRects[0] = rects[0];
    record.screenRects[1] = stereo ? rects[1] : Rectf();
    record.fadeWeight = fadeWeight;
    record.boundingSphere = sphere;
    const Vector3f position = LightPosition(light);
    record.positionAndRange = Vector4f(position.x, position.y, position.z, light.m_Type == kLightTypeArea ? light.areaRange : light.m_Range);
    record.luminance = GetLightLuminance(light);
    // Set from the argument, so a spot light that loses visible further down doesn't become a
    // fading one.
    record.fading = !visible;
    record.bakeKind = GetLightBakeKind(light);
    record.lightmappingMask = light.m_BakingOutput.lightmappingMask;
    record.probeOcclusionLightIndex = light.m_BakingOutput.probeOcclusionLightIndex;
    record.occlusionMaskChannel = light.m_BakingOutput.occlusionMaskChannel;
    record.cullingMask = light.m_CullingMask;
    record.hasCookie = light.hasCookie;
    record.cookieValue = light.cookieValue;
    record.renderMode = light.m_RenderMode;
    record.type = light.m_Type;

    const Vector3f centre(sphere.x, sphere.y, sphere.z);
    const float radius = sphere.w;
    const float c = Dot(camera.forward, centre) + camera.planeOffset;
    // Depth of the sphere's nearest point, later compared with the shadow distance.
    float t = c - radius;
    if (light.m_Type == kLightTypePoint)
    {
        record.bounds = AABB(centre, Vector3f(radius, radius, radius));
        // Both plane tests lean towards reporting a touch. With near plane 0.3, depth 2 and radius
        // 1 the reach ends at 0.73, so the near plane is not touched; at depth 1 it is.
        record.reachesNearPlane = context.nearPlane * 1.001f >= c - 1.27f * radius;
        record.reachesFarPlane = context.farPlane * 0.999f <= c + 1.27f * radius;
    }
    else if (light.m_Type == kLightTypeSpot)
    {
        Vector3f p[5];
        SpotVolumePoints(light, p);
        MinMaxAABB box;
        float nearest = INFINITY, farthest = -INFINITY;
        for (const Vector3f& point : p)
        {
            box.Encapsulate(point);
            const float depth = Dot(camera.forward, point) + camera.planeOffset;
            nearest = std::min(nearest, depth);
            farthest = std::max(farthest, depth);
        }
        record.reachesNearPlane = context.nearPlane * 1.001f >= nearest;
        record.reachesFarPlane = context.farPlane * 0.999f <= farthest;
        // The sphere also covers space behind and beside the cone, so the nearest of the five
        // volume points gives a tighter depth.
        t = std::max(t, nearest);
        // The whole cone lies beyond the far plane. The record stays in its place in the list and
        // in the spot count, so readers have to check visible as well as the position.
        if (t > camera.farDistance)
        {
            record.visible = false;
            record.screenRects[0] = record.screenRects[1] = Rectf();
        }
        record.bounds = box.ToAABB();
    }
    record.shadowVisible = false;
    if (t < context.shadowDistance && camera.shadowsInRange)
    {
        // Follows visible, so a fading light never gets shadows.
        record.shadowVisible = record.visible;
        if (record.shadowVisible && context.shadowCasterSphereOnly)
        {
            const Vector4f& s = context.shadowCasterSphere;
            const Vector3f apart = centre - Vector3f(s.x, s.y, s.z);
            const float reach = radius + s.w;
            // Compares squared distances to avoid a root: radii 3 and 2 overlap while the centres
            // are less than 5 apart. The cheap sphere test comes before the box test.
            record.shadowVisible = Dot(apart, apart) < reach * reach && IntersectsShadowCasterRegion(context, record.bounds);
        }
    }
}

// Lets the registered callbacks add lights of their own. All of them run for spot lights before
// any runs for point lights, and they append to one array, so its first spotCount records are the
// spots. Without callbacks both counts stay 0.
void InvokeCustomLightCulling(LightCullingCameraData& camera, const LightCullingContext& context, dynamic_array<CameraLight>& custom,
    int32_t& spotCount, int32_t& pointCount)
{
    int32_t counts[2] = {};
    CallbackArray<void*, void*, void*, void*, int32_t>& callbacks = GetGlobalCallbacks().lightCullingPass;
    for (int32_t type : { int32_t(kLightTypeSpot), int32_t(kLightTypePoint) })
        callbacks.Invoke(&camera, const_cast<LightCullingContext*>(&context), &custom, &counts[TypeCountSlot(type)], type);
    spotCount = counts[0];
    pointCount = counts[1];
}

// Appends the local lights in the list's order: for each type the culled lights and then the
// callbacks', and after both types the fading ones. Needs the jobs' combined results.
void AddLocalCameraLights(LocalLightCulling& culling, const dynamic_array<CameraLight>& custom, int32_t customSpotCount, CameraLightList& active)
{
    active.localMaskBit3 = 0;
    const bool stereo = culling.context->stereo;
    for (int32_t type : { int32_t(kLightTypeSpot), int32_t(kLightTypePoint) })
    {
        int32_t count = 0;
        for (int32_t v = 0; v < culling.visibleCount; ++v)
        {
            const int32_t index = culling.visible[size_t(v)];
            SharedLightData& light = *culling.lights[size_t(index)];
            if (light.m_Type != type)
                continue;
            if (culling.masks[size_t(index)] == 0)
            {
                // Its volume lies behind the near plane: it only fades.
                culling.fading[size_t(culling.fadingCount)] = index;
                // Fits without growing the arrays: a light is in only one of the two lists, so
                // visible and fading together never exceed the number of gathered lights.
                culling.fadeWeights[size_t(culling.fadingCount++)] = 1.0f;
                continue;
            }
            CameraLight record;
            InitLocalCameraLight(culling.camera, *culling.context, culling.spheres[size_t(index)], &culling.rects[size_t(index) * 2], stereo, true, light,
                record, 1.0f);
            active.lights.push_back(record);
            if ((light.m_BakingOutput.lightmappingMask & kLightmappingMaskBit3) != 0)
                active.localMaskBit3 = 1;
            ++count;
        }
        // The callbacks' array is split at customSpotCount: with 2 spots among 5 records, the spot
        // pass takes 0 and 1 and the point pass 2 to 4.
        const size_t first = type == kLightTypeSpot ? 0 : size_t(customSpotCount);
        const size_t last = type == kLightTypeSpot ? size_t(customSpotCount) : custom.size();
        for (size_t c = first; c < last; ++c)
        {
            // The list needs its own reference, because CullCameraLights releases the callbacks'
            // one afterwards.
            custom[c].lightData->Retain();
            active.lights.push_back(custom[c]);
            ++count;
        }
        (type == kLightTypeSpot ? active.visibleSpotCount : active.visiblePointCount) = count;
    }
    // Only now is the fading list complete, as either pass above may have added lights without a
    // rectangle.
    AppendTypedFading(culling, kLightTypeSpot, active, active.fadingSpotCount);
    AppendTypedFading(culling, kLightTypePoint, active, active.fadingPointCount);
}

// Whether a box may hold something that matters for shadow casting: tested against a sphere in
// sphere-only mode, otherwise against a set of planes.
bool IntersectsShadowCasterRegion(const LightCullingContext& context, const AABB& bounds)
{
    if (context.shadowCasterSphereOnly)
    {
        const Vector4f& s = context.shadowCasterSphere;
        const Vector3f centre(s.x, s.y, s.z);
        const Vector3f apart = bounds.m_Center - centre;
        // Quick accept when the box's centre is within the inner radius, without looking at its
        // extent.
        if (Dot(apart, apart) < context.shadowCasterInnerRadius * context.shadowCasterInnerRadius)
            return true;
        const Vector3f min = bounds.GetMin(), max = bounds.GetMax();
        // Clamping the sphere's centre to the box gives the box's nearest point. For a sphere of
        // radius 5 at the origin and a box from x 4 to 6 around the x axis, that is x 4, and 16 <=
        // 25 counts as touching.
        const Vector3f nearest(std::clamp(centre.x, min.x, max.x), std::clamp(centre.y, min.y, max.y), std::clamp(centre.z, min.z, max.z));
        const Vector3f gap = nearest - centre;
        return Dot(gap, gap) <= s.w * s.w;
    }
    for (int32_t p = 0; p < context.shadowCasterPlaneCount; ++p)
    {
        const Plane& plane = context.shadowCasterPlanes[p];
        const Vector3f& e = bounds.m_Extent;
        // How far the box extends along the plane's normal. Extent (1, 2, 1) and normal (0, 1, 0)
        // give 2, so a centre 1.5 behind the plane still touches and one 2.5 behind is out. One
        // such plane rejects the box; with no planes it is accepted.
        const float reach = std::fabs(plane.normal.x) * e.x + std::fabs(plane.normal.y) * e.y + std::fabs(plane.normal.z) * e.z;
        if (plane.GetDistanceToPoint(bounds.m_Center) + reach < 0.0f)
            return false;
    }
    return true;
}

void CullCameraLights(const LightCullingContext& context, CameraLightList& active)
{
    // Drops the references and counts of an earlier cull, which the steps below add to.
    active.Clear();
    dynamic_array<SharedLightData*> directional(kMemTempAlloc);
    LocalLightCulling culling(kMemTempJobAlloc);
    // The jobs reach the context through this pointer, so it must outlive them; the wait below
    // ensures that.
    culling.context = &context;
    FillLightCullingCameraData(context, culling.camera);
    GatherLightsForCulling(context, directional, culling);
    JobFence fence;
    ScheduleLocalLightCulling(fence, JobFence(), culling);
    // Runs while the jobs work on the local lights. It has to come before AddLocalCameraLights,
    // since directional lights lead the list.
    AddDirectionalCameraLights(directional.data(), int32_t(directional.size()), active);
    dynamic_array<CameraLight> custom(kMemTempAlloc);
    int32_t customSpots = 0, customPoints = 0;
    InvokeCustomLightCulling(culling.camera, context, custom, customSpots, customPoints);
    // From here on the visible and fading lists, the rectangles and the masks may be read, and
    // culling may be destroyed on return.
    WaitForJobFence(fence);
    // A callback that miscounts cannot make the split pass the list.
    customSpots = std::clamp(customSpots, 0, int32_t(custom.size()));
    if (!culling.lights.empty() || !custom.empty())
        AddLocalCameraLights(culling, custom, customSpots, active);
    // Gives back the reference each callback record came with; those copied into the list keep the
    // one taken there.
    for (CameraLight& record : custom)
        ReleaseSharedLightData(record.lightData);
}
