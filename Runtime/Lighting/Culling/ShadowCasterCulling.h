#pragma once
// Which scene nodes cast shadows for a light: the caster test (casting
// mode, lightmapping, layer and the layer's shadow distance) and the three
// list filters for directional, point and spot lights. Filters write the
// surviving indices, in input order, to the front of the list and set its
// count; they neither allocate nor keep state.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

struct CullingIndexList;
struct RendererSceneEntry;
struct ShadowCullData;

enum { kShadowCasterSpotPlaneCount = 6 };

struct ShadowCasterCullingContext
{
    const ShadowCullData* shadow = nullptr;
    // Renderers with a baked lightmap cast no real-time shadows.
    bool excludeLightmapped = false;
    // The camera's culling mask and the light's combined.
    uint32_t layerMask = 0;
    // Point lights: the light's bounding sphere (centre, range).
    Vector4f lightSphere = Vector4f(0, 0, 0, 0);
    // Spot lights: the light's view and projection, and its frustum's
    // planes in world space.
    Matrix4x4f lightView;
    Matrix4x4f lightProjection;
    Plane spotPlanes[kShadowCasterSpotPlaneCount];
};

bool IsShadowCaster(const ShadowCasterCullingContext& context, const RendererSceneEntry& node, const AABB& bounds);
// Directional lights: the casters.
void FilterShadowCasters(const ShadowCasterCullingContext& context, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list);
// Point lights: the casters whose bounds meet the light's sphere.
void FilterShadowCastersInSphere(const ShadowCasterCullingContext& context, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list);
// Spot lights: the casters whose world bounds are inside or crossing the
// light's frustum, and whose renderer's local bounds are too under light
// projection × light view × the renderer's world matrix.
void FilterShadowCastersInSpotFrustum(const ShadowCasterCullingContext& context, const RendererSceneEntry* nodes, const AABB* bounds,
    CullingIndexList& list);
