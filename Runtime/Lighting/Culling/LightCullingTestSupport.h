#pragma once
// Test support: the culling context of a simple camera.
#include <algorithm>
#include <cmath>
#include "Runtime/Lighting/Culling/LightCulling.h"

// A camera at the origin looking along +z with a 90 degree view, near 1 and
// far 100: clip x and y are x / z and y / z.
inline LightCullingContext MakeCameraContext()
{
    LightCullingContext context;
    const float root2 = std::sqrt(2.0f);
    const Plane planes[6] = { Plane(Vector3f(1, 0, 1) / root2, 0), Plane(Vector3f(-1, 0, 1) / root2, 0), Plane(Vector3f(0, 1, 1) / root2, 0),
        Plane(Vector3f(0, -1, 1) / root2, 0), Plane(Vector3f(0, 0, 1), -1), Plane(Vector3f(0, 0, -1), 100) };
    std::copy(planes, planes + 6, context.planes);
    context.planeCount = 6;
    context.nearPlane = 1;
    context.farPlane = 100;
    Matrix4x4f& clip = context.worldToClip[0];
    clip = Matrix4x4f::identity;
    clip.Get(2, 2) = 101.0f / 99.0f;
    clip.Get(2, 3) = -200.0f / 99.0f;
    clip.Get(3, 2) = 1;
    clip.Get(3, 3) = 0;
    return context;
}
