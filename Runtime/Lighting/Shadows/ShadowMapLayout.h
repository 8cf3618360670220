#pragma once
// The layout a light's shadow map takes before any job runs: its size in
// texels, the cascade boundaries of a directional light and the cascades'
// places in the map, and the projection a cascade or spot light draws with.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"

struct ShadowCullData;
struct Vector2f;

enum { kMaxShadowCascades = 4, kShadowSplitCount = kMaxShadowCascades + 1 };

// screenSize: the light's share of the viewport on each axis. A custom
// resolution above 0 is taken as it is, else the light type's base size
// shifted right by resolutionShift; then each type's limit from the
// device's memory and texture limits.
int32_t CalculateShadowMapSize(const ShadowCullData& cullData, int32_t lightType, const Vector2f& screenSize, int32_t resolutionShift,
    int32_t customResolution);

struct ShadowCascadeSplits
{
    int32_t cascadeCount = 1;
    // View distances and shares of the shadow range at the cascades'
    // boundaries; entries past the cascade count go on growing by 1 %.
    float distances[kShadowSplitCount] = {};
    float fractions[kShadowSplitCount] = {};
};
// Cascades from nearClip to shadowDistance: cascadeCount of them (2 take
// split2, 4 take split4's three), one for a count the levels do not offer
// but 3, which keeps its inner fractions 0.
void ComputeShadowCascadeSplits(int32_t cascadeCount, float split2, const float (&split4)[3], float nearClip, float shadowDistance,
    ShadowCascadeSplits& out);

// Cascade tiles across and down the map for a cascade count.
void GetShadowCascadeAtlas(int32_t cascadeCount, int32_t& columns, int32_t& rows);

// The projection with its z row negated for a reversed depth range.
void SetShadowCascadeTransform(bool reversedZ, const Matrix4x4f& projection, Matrix4x4f& out);
// The projection as the device rasterises a shadow map with it, so that the
// receivers' matrices read back the depth the casters wrote: as above in
// GL's clip space, else through the device's conversion of clip depth.
void SetShadowDeviceTransform(bool glClipSpace, bool reversedZ, const Matrix4x4f& projection, Matrix4x4f& out);
