#pragma once
// The part of a camera's shadow snapshot that tells whether bounds lie
// within its shadow range: the fade sphere, or the plane at the shadow
// distance, and the layers' shadow-caster distances.
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector3.h"

struct ShadowCullData
{
    Vector3f position;
    float farPlaneBase = 0.0f;
    // The plane at the shadow distance.
    Plane shadowFarPlane;
    Vector3f fadeCentre;
    float fadeRadius = 0.0f;
    float fadeRadiusSquared = 0.0f;
    bool useFadeSphere = false;
    // Per layer, how far its shadow casters reach (0: no limit), measured
    // from position when spherical, else along the shadow plane's normal.
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
};
