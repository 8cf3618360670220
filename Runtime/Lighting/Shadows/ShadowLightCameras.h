#pragma once
// The cameras a point or spot light renders its shadow map from: six cube
// faces round a point light, one perspective camera down a spot light's
// cone, and the matrix from world space into the spot light's map.
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

struct SharedLightData;

enum { kShadowCubeFaceCount = 6 };

// Faces +X, -X, +Y, -Y, +Z, -Z: each face's view, its 90 degree projection
// from the light's shadow near plane (at most a hundredth of the range, 0.1
// at most) to just past the range, and the direction it looks along.
void ComputeShadowCubeFaces(const SharedLightData& light, float range, Matrix4x4f views[kShadowCubeFaceCount], Matrix4x4f projections[kShadowCubeFaceCount],
    Vector3f directions[kShadowCubeFaceCount]);
// The light's world-to-local matrix without scale, looking down -z.
void BuildSpotShadowView(const SharedLightData& light, Matrix4x4f& view);
// The spot camera out to range, and world space to its map's texture
// coordinates and depth.
// glClipSpace as SetShadowDeviceTransform takes it.
void ComputeSpotShadowCamera(const SharedLightData& light, float range, bool reversedZ, Matrix4x4f& view, Matrix4x4f& projection, Matrix4x4f& worldToShadow,
    bool glClipSpace = true);
// Clip space -1..1 to texture space 0..1.
const Matrix4x4f& GetShadowTextureBiasMatrix();
// The near plane of the light's shadow cameras.
float GetShadowCameraNear(const SharedLightData& light, float range);
