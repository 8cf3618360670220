#pragma once
// A directional light's shadow cascades: per cascade, the slice of the
// camera's view it covers, the orthographic light camera that sees that
// slice (its box snapped to whole texels so it does not shimmer as the
// camera moves), the matrix into its tile of the map and its split sphere.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Lighting/Shadows/ShadowMapLayout.h"

struct ShadowCullData;

enum { kShadowProjectionCloseFit = 0, kShadowProjectionStableFit = 1 };

struct ShadowCascadeInfo
{
    bool valid = false;
    // The light camera's axes and position as columns.
    Matrix4x4f lightView;
    // The inverse of lightView looking down its -z.
    Matrix4x4f worldToView;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadowTexture;
    // Stable fit: the slice's bounding sphere; close fit: radius -1e9.
    Vector3f sphereCentre;
    float sphereRadius = -1e9f;
    // World units per texel along the light's right and up axes.
    Vector2f texelSize;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float viewNear = 0.0f;
    float viewFar = 0.0f;
};

struct DirectionalShadowInput
{
    const ShadowCullData* cullData = nullptr;
    // The casters' box from the job (those in view first) and from culling.
    MinMaxAABB jobCasterBounds;
    MinMaxAABB casterBounds;
    int32_t projection = kShadowProjectionCloseFit;
    Vector3f lightRight, lightUp, lightDirection;
    float nearPlaneOffset = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    int32_t cascadeCount = 1;
    float splitFractions[kShadowSplitCount] = {};
    bool reversedZ = false;
    // The device draws in GL's clip space (see SetShadowDeviceTransform).
    bool glClipSpace = true;
};

struct DirectionalShadowCascades
{
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    // Centre and squared radius.
    Vector4f splitSpheres[kMaxShadowCascades];
    // Into each valid cascade's tile of the map.
    Matrix4x4f worldToShadow[kMaxShadowCascades];
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t cascadesDone = 0;
};

// All three minima +infinity, or all three maxima -infinity: no caster.
bool IsEmptyShadowBounds(const MinMaxAABB& box);

void ComputeDirectionalShadowCascades(const DirectionalShadowInput& in, DirectionalShadowCascades& out);

// One caster node of a shadow map and the cascades it reaches.
struct ShadowCasterRange
{
    const AABB* bounds;
    int32_t nodeIndex;
    uint32_t cascadeMask;
    int64_t firstItem;
    int64_t endItem;
};

// Each range's mask gets one bit per cascade it may throw shadow into: a
// stable-fit cascade's sphere seen along the light must meet the node's, and
// with several cascades the node must lie within the cascade's caster
// planes. Nothing changes for one close-fit cascade.
void CullShadowCasterCascades(ShadowCasterRange* ranges, int32_t rangeCount, const DirectionalShadowCascades& cascades, int32_t cascadeCount,
    const DirectionalShadowInput& in);
