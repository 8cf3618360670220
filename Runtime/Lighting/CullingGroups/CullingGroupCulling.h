#pragma once
// The per-camera pass over the registered culling groups: jobs test each
// group's spheres against the camera's planes and sort them into distance
// bands; then, on the main thread, the groups that target this camera send
// their changes to the script side.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Lighting/CullingGroups/CullingGroup.h"

struct CullingParameters;

// Every sphere in [first, end) that is inside or crossing every plane gains
// bit; one that fails a plane loses it when clear is set.
void CullSpheresByPlanes(const CullingParameters& parameters, const Vector4f* spheres, int32_t first, int32_t end, uint8_t* states, uint8_t bit, bool clear);

// Schedules the group jobs after dependsOn into out (left empty when there
// is nothing to test). Occlusion data is not read: no occlusion module
// exists, so the planes decide.
void CullCullingGroups(const CullingGroupRegistry& registry, const CullingParameters& parameters, int32_t cameraInstanceID, JobFence dependsOn, JobFence& out);

// Runs the jobs, waits for them, then sends the events of every group whose
// target camera is this one.
void ProcessCullingGroups(const CullingGroupRegistry& registry, const CullingParameters& parameters, int32_t cameraInstanceID, JobFence dependsOn);
