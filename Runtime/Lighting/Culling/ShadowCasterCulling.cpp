/*
 * Decides which scene nodes cast shadows for a light and compacts index lists down to them. All
 * three filters run IsShadowCaster on each listed node through one shared loop; the point and spot
 * filters then add their own volume test. An index selects the same element in the nodes and
 * bounds arrays, so the two must run parallel.
 */
#include "Runtime/Lighting/Culling/ShadowCasterCulling.h"
#include "Runtime/Core/Geometry/BoundsIntersection.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Culling/ShadowCullData.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/RendererSceneEntry.h"

static_assert(sizeof(ShadowCullData::layerCullDistances) / sizeof(float) == kCullingLayerCount, "one shadow distance per layer");

namespace
{
const uint16_t kShadowCasterNoLightmap = 0xFFFF;

// Compacts in place: kept never passes i, so no unread index is overwritten. Indices 4, 7, 9 with
// 7 rejected become 4, 9 and a count of 2.
template <typename Keep>
void KeepShadowCasterNodes(CullingIndexList& list, Keep keep)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (keep(list.indices[i]))
            list.indices[kept++] = list.indices[i];
    list.count = kept;
}
}

bool IsShadowCaster(const ShadowCasterCullingContext& context, const RendererSceneEntry& node, const AABB& bounds)
{
    if ((node.bits & kSceneEntryShadowCastingMask) == 0 || node.renderer == nullptr || context.shadow == nullptr)
        return false;
    if (context.excludeLightmapped && node.renderer->GetPackedData().lightmapIndex != kShadowCasterNoLightmap)
        return false;
    // The cast turns a negative layer into a huge number, so one comparison rejects both ends. It
    // must come before the shift, which is undefined for 32 or more.
    const uint32_t layer = static_cast<uint32_t>(node.layer);
    if (layer >= kCullingLayerCount || (context.layerMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& shadow = *context.shadow;
    const float distance = shadow.layerCullDistances[layer];
    // Zero means the layer has no shadow distance limit, not that nothing in it casts.
    if (distance == 0.0f)
        return true;
    // Only the box's centre is measured here, so its size does not matter; the planar test below
    // takes the whole box.
    if (shadow.layerCullSpherical)
        return SqrMagnitude(bounds.m_Center - shadow.position) <= distance * distance;
    // The plane at the layer's distance in front of the camera.
    const Plane limit(shadow.GetShadowFarPlane().normal, distance + shadow.farPlaneBase);
    return IntersectAABBPlaneBounds(bounds, &limit, 1);
}

void FilterShadowCasters(const ShadowCasterCullingContext& context, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list)
{
    KeepShadowCasterNodes(list, [&](int32_t i) { return IsShadowCaster(context, nodes[i], bounds[i]); });
}

void FilterShadowCastersInSphere(const ShadowCasterCullingContext& context, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list)
{
    KeepShadowCasterNodes(list, [&](int32_t i) { return IsShadowCaster(context, nodes[i], bounds[i]) && IntersectAABBSphere(bounds[i], context.lightSphere); });
}

void FilterShadowCastersInSpotFrustum(const ShadowCasterCullingContext& context, const RendererSceneEntry* nodes, const AABB* bounds,
    CullingIndexList& list)
{
    Matrix4x4f lightClip;
    MultiplyMatrices4x4(context.lightProjection, context.lightView, lightClip);
    KeepShadowCasterNodes(list, [&](int32_t i) {
        if (!IsShadowCaster(context, nodes[i], bounds[i]) || !IntersectAABBPlaneBounds(bounds[i], context.spotPlanes, kShadowCasterSpotPlaneCount))
            return false;
        // Reading the renderer is safe only after IsShadowCaster, which rejects null ones.
        const RendererTransformInfo& transform = nodes[i].renderer->GetTransformInfoRaw();
        Matrix4x4f localClip;
        // Planes taken from a local-to-clip matrix lie in the renderer's local space, so the local
        // box is tested as it is, without the slack of a world-aligned box around a rotated
        // renderer.
        MultiplyMatrices4x4(lightClip, transform.worldMatrix, localClip);
        Plane localPlanes[kProjectionPlaneCount];
        ExtractProjectionPlanes(localClip, localPlanes);
        return IntersectAABBPlaneBounds(transform.localBounds, localPlanes, kProjectionPlaneCount);
    });
}
