#pragma once
// The jobs that pick each shadowed light's casters out of the scene parts:
// per light and non-empty part, ranges of at least 4096 nodes cut by the
// light's caster planes, then by layer, LOD and distance (shadows-only
// nodes kept), then by the caster test of the light's type; a combine job
// per part packs the kept indices and merges the ranges' bounds. A light's
// fence covers all its parts.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"

class CameraLightList;
struct CameraLight;
struct ShadowCullData;

enum { kShadowCasterMinNodesPerJob = 4096 };

// One shadowed light's casters for a camera.
struct LightShadowCasters
{
    // Index among the camera's active lights.
    int32_t lightIndex = -1;
    // The union of every part's casters, once WaitForShadowCasters has run
    // on an output that asks for bounds.
    MinMaxAABB casterBounds;
    // Each part's combine job writes its own: parts combine in parallel.
    MinMaxAABB partBounds[kScenePartCount];
    CullingIndexList casters[kScenePartCount];
    JobFence fence;
    // The camera's scene culling with the light's caster planes.
    SceneCullingParameters cullingParameters;
    // Room for every node of each part, so range jobs write in place.
    dynamic_array<int32_t> storage[kScenePartCount];
};

// A camera's shadow culling: its snapshot, its active lights and scene
// culling, and one entry per shadowed light (lightIndex set by the caller).
struct ShadowCullingOutput
{
    const ShadowCullData* cullData = nullptr;
    const CameraLightList* lights = nullptr;
    const SceneCullingParameters* sceneParameters = nullptr;
    // The camera's scene culling, which local lights' jobs wait for.
    JobFence sceneCullingFence;
    bool wantBounds = false;
    // The scene's lightmaps keep a shadow mask.
    bool shadowMaskScene = false;
    std::vector<LightShadowCasters> entries;
};

// The camera's scene culling with the light's caster planes (directional:
// by its direction; others: by its position), from the near plane to the
// shadow distance.
void SetupLightShadowCullingParameters(const CameraLight& light, const ShadowCullData& cullData, const SceneCullingParameters& camera,
    LightShadowCasters& entry);
// Waits for the light's jobs; then its lists and casterBounds are ready.
void WaitForShadowCasters(LightShadowCasters& entry);
// Entries [0, lightCount): the directional lights.
void ScheduleDirectionalShadowCasterCulling(int32_t lightCount, ShadowCullingOutput& output);
// Entries [firstLight, endLight): the spot and point lights, after the
// scene culling.
void ScheduleLocalShadowCasterCulling(int32_t firstLight, int32_t endLight, ShadowCullingOutput& output);
