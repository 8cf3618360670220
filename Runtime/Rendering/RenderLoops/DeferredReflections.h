#pragma once
// Deferred reflections: the skybox reflection over the whole view, then
// every active reflection probe over its box, blended in a fixed order,
// into a target of their own that is then added into the lighting target.
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Modules/LightModule.h"

class DeferredRenderLoop;
class RenderTexture;
struct ShaderPassContext;

// The graphics settings' reflections shader exists and its mode is not 0.
bool IsDeferredReflectionsEnabled();

// Lower importance first (a null probe counts as 1); equal importance: the
// longer half-size first.
bool ReflectionProbeDrawLess(const DeferredReflectionProbe* a, const DeferredReflectionProbe* b);

// How a probe's bounding sphere meets the clip planes.
enum ReflectionProbeVolume : int32_t
{
    kProbeVolumeInside = 0,
    kProbeVolumeNearSide = 1,
    kProbeVolumeFarSide = 2,
    kProbeVolumeBoth = 3
};
// The sphere reaches the near side when n x 1.001 >= d - r and the far side
// when f x 0.999 <= d + r.
int32_t ClassifyReflectionProbe(const DeferredReflectionProbe& probe, const Vector3f& cameraPosition, const Vector3f& forward, float nearPlane,
    float farPlane);

// Renders into the reflections target (named "Deferred Reflections") between
// camera events 21 and 22; null when it could not be made.
RenderTexture* RenderDeferredReflections(DeferredRenderLoop& loop, ShaderPassContext& context);
// Adds the reflections into the lighting target (null: the camera target)
// with the reflections shader's second pass; nothing for a shader of one
// pass or without reflections.
void ComposeDeferredReflections(DeferredRenderLoop& loop, RenderTexture* reflections, RenderTexture* lightingTarget, ShaderPassContext& context);
