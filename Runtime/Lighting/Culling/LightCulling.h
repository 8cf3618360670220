#pragma once
// Which lights can reach what a camera sees. Directional lights always take
// part; spot and point lights are tested against the culling planes in
// parallel jobs (a sphere test, a fading margin of one radius beyond it, and
// the exact screen rectangle of the light volume); the custom light-culling
// callbacks add lights of their own. Area lights are baked only. Gathering,
// the callbacks and the assembly run on the main thread.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Lighting/Culling/CameraLight.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"

class Light;

// What light culling reads of the camera and of the shadow culling.
struct LightCullingContext
{
    Plane planes[kMaxCullingPlanes];
    int32_t planeCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f position;
    Vector3f forward = Vector3f(0, 0, 1);
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    // Per eye; the second only in stereo.
    Matrix4x4f worldToClip[2];
    bool stereo = false;
    float shadowDistance = 0.0f;
    // Shadow casters restricted to a sphere (xyz centre, w radius) with an
    // inner radius that always passes; else the shadow-caster planes.
    bool shadowCasterSphereOnly = false;
    Vector4f shadowCasterSphere;
    float shadowCasterInnerRadius = 0.0f;
    Plane shadowCasterPlanes[kMaxCullingPlanes];
    int32_t shadowCasterPlaneCount = 0;
};

// The head of the culling jobs' data.
struct LightCullingCameraData
{
    Vector3f forward;
    // -(forward . camera position).
    float planeOffset;
    float farDistance;
    // The shadow distance is beyond the near plane.
    bool shadowsInRange;
    uint32_t cullingMask;
};

void FillLightCullingCameraData(const LightCullingContext& context, LightCullingCameraData& out);

// The spot and point lights of one cull, from gathering to assembly. The
// lights' records are referenced from gathering until the assembly is done.
struct LocalLightCulling
{
    explicit LocalLightCulling(MemoryLabel label);
    ~LocalLightCulling();
    LocalLightCulling(const LocalLightCulling&) = delete;
    LocalLightCulling& operator=(const LocalLightCulling&) = delete;

    enum { kMaxJobs = 16, kMinLightsPerJob = 16 };

    LightCullingCameraData camera;
    const LightCullingContext* context = nullptr;
    dynamic_array<Vector4f> spheres;
    dynamic_array<uint8_t> shadowFlags;
    dynamic_array<SharedLightData*> lights;
    // After the jobs: the visible indices, and the fading ones with weights.
    dynamic_array<int32_t> visible;
    dynamic_array<int32_t> fading;
    dynamic_array<float> fadeWeights;
    // Two per light (one per eye), and a per-light mask of eyes.
    dynamic_array<Rectf> rects;
    dynamic_array<uint8_t> masks;
    int32_t jobCount = 0;
    int32_t jobStart[kMaxJobs + 1] = {};
    int32_t jobVisibleCount[kMaxJobs] = {};
    int32_t jobFadingCount[kMaxJobs] = {};
    int32_t visibleCount = 0;
    int32_t fadingCount = 0;
};

// The listed lights that contribute under the camera's mask: directional
// ones into directional, spot and point ones into the culling arrays (a
// reference each). Another type logs "Unsupported light type".
void GatherLightsForCulling(const LightCullingContext& context, dynamic_array<SharedLightData*>& directional, LocalLightCulling& culling);
// Nothing for no lights; else one job per range of at least 16 lights
// after dependency, and a combine job after them.
void ScheduleLocalLightCulling(JobFence& fence, JobFence dependency, LocalLightCulling& culling);
void CullLocalLightsJob(void* culling, uint32_t jobIndex);
void CombineLocalLightCullingJobs(void* culling);
// The viewport rect per eye of a spot or point light's volume clipped by the
// near plane; bit e of mask set when eye e sees part of it.
void ComputeLightScreenRects(const LightCullingContext& context, const SharedLightData& light, Rectf* rects, uint8_t& mask);
void InitLocalCameraLight(const LightCullingCameraData& camera, const LightCullingContext& context, const Vector4f& sphere, const Rectf* rects,
    bool stereo, bool visible, SharedLightData& light, CameraLight& record, float fadeWeight);
// The callbacks' spot lights, then their point lights, into custom; the
// two counts out.
void InvokeCustomLightCulling(LightCullingCameraData& camera, const LightCullingContext& context, dynamic_array<CameraLight>& custom,
    int32_t& spotCount, int32_t& pointCount);
// The assembly after the jobs: visible spot lights and the callbacks' spot
// lights, the same for point lights, then the fading ones.
void AddLocalCameraLights(LocalLightCulling& culling, const dynamic_array<CameraLight>& custom, int32_t customSpotCount, CameraLightList& active);
// The shadow culling's test of a light's bounds.
bool IntersectsShadowCasterRegion(const LightCullingContext& context, const AABB& bounds);

// The whole light culling of one camera into active (cleared first).
void CullCameraLights(const LightCullingContext& context, CameraLightList& active);
