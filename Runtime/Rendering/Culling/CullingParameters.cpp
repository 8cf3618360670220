/*
 * Fills a CullingParameters from ready-made planes, clamping the count so that 12 planes keep the
 * first 10 and a negative count keeps none.
 */
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include <algorithm>

void SetCullingPlanes(CullingParameters& parameters, const LODParameters& lod, uint32_t cullingMask, const Plane* planes, int32_t count)
{
    const int32_t taken = std::clamp<int32_t>(count, 0, kMaxCullingPlanes);
    parameters.lodParameters = lod;
    std::copy(planes, planes + taken, parameters.cullingPlanes);
    parameters.cullingPlaneCount = taken;
    parameters.cullingMask = cullingMask;
    parameters.layerCullMode = kLayerCullNone;
}
