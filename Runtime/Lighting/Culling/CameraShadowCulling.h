#pragma once
// A camera cull's shadow culling: the camera's shadow snapshot and one
// caster-culling entry per shadowed light (directional lights first), kept
// with the cull's light list and freed with it once their jobs are done.
#include "Runtime/Lighting/Shadows/ShadowCasterJobs.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"

class Camera;
class CameraLightList;
class CullResults;

struct CameraShadowCulling
{
    CameraShadowCulling() = default;
    // Waits for every entry's jobs: they write into the entries.
    ~CameraShadowCulling();
    CameraShadowCulling(const CameraShadowCulling&) = delete;
    CameraShadowCulling& operator=(const CameraShadowCulling&) = delete;

    ShadowCullData cullData;
    ShadowCullingOutput output;
};

// Whether the camera renders shadows at all: the quality level has
// shadows, the device shadow maps, and the shadow distance is above 0.
bool AreShadowsEnabled();

// After light culling: every visible light that casts shadows and is inside
// the shadow distance gets its index among the shadowed lights, the list a
// CameraShadowCulling, and the lights' caster culling is scheduled (local
// lights after the scene culling). Nothing when shadows are off or the
// cull does not ask for casters.
void PrepareCameraShadowCulling(Camera& camera, CullResults& results, CameraLightList& lights);

// The cull's shadow culling; null without one.
CameraShadowCulling* GetCameraShadowCulling(const CullResults& results);
