/*
 * Derives six clip planes from a matrix and loads a plane set into the culling parameters.
 */
#include "Runtime/Camera/Culling/CullingParameters.h"
#include <algorithm>
#include <cmath>

static Plane MakeNormalizedClipPlane(const Matrix4x4f& m, int row, float sign)
{
    const Vector3f normal(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1), m.Get(3, 2) + sign * m.Get(row, 2));
    const float distance = m.Get(3, 3) + sign * m.Get(row, 3);
    const float length = Magnitude(normal);
    // A zero normal cannot be normalised, so the plane is returned unscaled.
    if (length <= 0.0f)
        return Plane(normal, distance);
    const float inverse = 1.0f / length;
    return Plane(normal * inverse, distance * inverse);
}

void ExtractProjectionPlanes(const Matrix4x4f& clip, Plane planes[6])
{
    // Each axis gives its lower plane, then its upper one. For an identity matrix, x yields normal
    // (1,0,0) and then (-1,0,0), both with distance 1.
    for (int axis = 0; axis < 3; ++axis)
    {
        planes[axis * 2] = MakeNormalizedClipPlane(clip, axis, 1.0f);
        planes[axis * 2 + 1] = MakeNormalizedClipPlane(clip, axis, -1.0f);
    }
}

void SetCullingPlanes(CullingParameters& parameters, const LODParameters& lod, uint32_t cullingMask, const Plane* planes, int32_t count)
{
    // Keeps the copy inside the fixed array; a negative count copies nothing.
    const int32_t taken = std::clamp<int32_t>(count, 0, kMaxCullingPlanes);
    parameters.lodParameters = lod;
    std::copy(planes, planes + taken, parameters.cullingPlanes);
    parameters.cullingPlaneCount = taken;
    parameters.cullingMask = cullingMask;
    parameters.layerCullMode = kLayerCullNone;
}
