/*
 * Decides which scene nodes survive culling and compacts their indices without changing their
 * order. Small predicates test one node or box against layer and LOD, distance or planes. The
 * range functions run them over the nodes from first up to but not including end and start a new
 * list, while the filters shrink an existing list in place. Callers provide the index memory, and
 * a range function needs room for every node of its range.
 */
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include <cmath>
#include "Runtime/Rendering/Culling/ShadowCullData.h"
#include "Runtime/Core/Geometry/BoundsIntersection.h"
#include "Runtime/Core/Geometry/PlaneCulling.h"

static const uint32_t kShadowsOnlyBits = kSceneEntryShadowCastingMask;

static bool IsShadowsOnlyNode(const RendererSceneEntry& node)
{
    // All bits of the field must be set; a test for any set bit would also catch nodes with
    // another shadow casting value.
    return (node.bits & kShadowsOnlyBits) == kShadowsOnlyBits;
}

// Adds the extent projected on the normal, which tests the corner lying farthest along it. For
// normal (0, 0, -1) and distance 10, a box centred at z 12 with extent 3 gives -12 + 10 + 3 = 1
// and counts as in front, although its centre is behind.
static bool IsAABBInFrontOfPlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    const Vector3f& e = box.m_Extent;
    return Dot(n, box.m_Center) + plane.distance + std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z >= 0.0f;
}

// Inlined into the one-pass range culling, which calls it for every node of
// the scene.
static inline __attribute__((always_inline)) bool NodeLayerAndLodVisible(const RendererSceneEntry& node, const SceneCullingParameters& parameters)
{
    // As an unsigned value a negative layer becomes huge, so one comparison rejects it together
    // with layers of 32 and up and keeps the shift below in range.
    const uint32_t layer = static_cast<uint32_t>(node.layer);
    if (layer >= kCullingLayerCount || (parameters.cullingMask & (1u << layer)) == 0)
        return false;
    if (node.renderer == nullptr)
        return false;
    // Most nodes are neither removed nor in an LOD group: one test of the
    // bits answers both.
    const uint32_t bits = node.bits;
    if ((bits & (kSceneEntryRemoved | kSceneEntryLODGroupMask)) == 0)
        return true;
    if ((bits & kSceneEntryRemoved) != 0)
        return false;
    // Not zero here, since a node without removed or group bits has already returned. Group value
    // 0 therefore means no LOD group.
    const uint32_t group = bits & kSceneEntryLODGroupMask;
    // A data set or group index beyond the current data hides the node instead of reading past the
    // arrays.
    if (node.lodDataIndex >= parameters.lodDataSetCount)
        return false;
    const LODDataSet& set = parameters.lodDataSets[node.lodDataIndex];
    if (group >= set.groupCount || set.activeLODMasks == nullptr)
        return false;
    // The node shows if any of its levels is active: an active mask of 2 shows a node with mask 3
    // but not one with mask 1.
    return (set.activeLODMasks[group] & node.lodMask) != 0;
}

bool IsNodeLayerAndLodVisible(const RendererSceneEntry& node, const SceneCullingParameters& parameters)
{
    return NodeLayerAndLodVisible(node, parameters);
}

bool IsNodeWithinCullDistance(const AABB& bounds, const RendererSceneEntry& node, const CullingParameters& parameters)
{
    const uint32_t layer = static_cast<uint32_t>(node.layer);
    // Such a layer has no distance to test, so the node passes here; the layer test is the one
    // that rejects it.
    if (layer >= kCullingLayerCount)
        return true;
    const float distance = parameters.layerFarCullDistances[layer];
    // Only the centre counts, not the extent. Squares are compared to save the root: a distance of
    // 7.5 admits squared lengths up to 56.25.
    if (parameters.layerCullMode == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= distance * distance;
    // The layer's value replaces the far plane's distance and only the normal is reused. A 0 is an
    // ordinary plane term here and does not lift the limit, so every layer in use needs a proper
    // value. A box passes while any part of it is in front.
    if (parameters.layerCullMode == kLayerCullPlanar)
        return IsAABBInFrontOfPlane(bounds, Plane(parameters.cullingPlanes[5].normal, distance));
    return true;
}

// The planes transposed once per call for the four-wide test.
struct SceneNodePlaneBlocks
{
    PlaneBlock blocks[GetPlaneBlockCount(kMaxCullingPlanes)];
    // Planes are tested four at a time, so the count is rounded up to whole blocks: six planes
    // give 8.
    int paddedCount;

    explicit SceneNodePlaneBlocks(const CullingParameters& parameters)
        : paddedCount(PrepareOptimizedPlanes(parameters.cullingPlanes, parameters.cullingPlaneCount, blocks)) {}
};

void CullNodeRangeByPlanes(const CullingParameters& parameters, const AABB* bounds, int32_t first, int32_t end, CullingIndexList& list)
{
    const SceneNodePlaneBlocks planes(parameters);
    int32_t kept = 0;
    for (int32_t i = first; i < end; ++i)
        if (IntersectAABBPlaneBoundsOptimized(bounds[i], planes.blocks, planes.paddedCount))
            list.indices[kept++] = i;
    list.count = kept;
}

// Keeps the listed nodes that pass keep(index), in order.
template <typename Keep>
static void CompactNodeList(CullingIndexList& list, Keep keep)
{
    // kept is at most i, so each index is read before its slot can be overwritten.
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
    {
        const int32_t index = list.indices[i];
        if (keep(index))
            list.indices[kept++] = index;
    }
    list.count = kept;
}

void FilterNodesByPlanes(const CullingParameters& parameters, const AABB* bounds, CullingIndexList& list)
{
    const SceneNodePlaneBlocks planes(parameters);
    CompactNodeList(list, [&](int32_t i) { return IntersectAABBPlaneBoundsOptimized(bounds[i], planes.blocks, planes.paddedCount); });
}

void CullNodeRangeByLayerAndLod(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, int32_t first, int32_t end, CullingIndexList& list)
{
    int32_t kept = 0;
    for (int32_t i = first; i < end; ++i)
        if (IsNodeLayerAndLodVisible(nodes[i], parameters) && !IsShadowsOnlyNode(nodes[i]))
            list.indices[kept++] = i;
    list.count = kept;
}

void FilterNodesByCullDistance(const CullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list)
{
    CompactNodeList(list, [&](int32_t i) { return IsNodeWithinCullDistance(bounds[i], nodes[i], parameters); });
}

void FilterNodesVisibleAndWithinDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list)
{
    CompactNodeList(list, [&](int32_t i) {
        return !IsShadowsOnlyNode(nodes[i]) && IsNodeLayerAndLodVisible(nodes[i], parameters) && IsNodeWithinCullDistance(bounds[i], nodes[i], parameters);
    });
}

// Unlike FilterNodesVisibleAndWithinDistance, this keeps shadows-only nodes.
void FilterNodesByLayerLodAndDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list)
{
    CompactNodeList(list, [&](int32_t i) { return IsNodeLayerAndLodVisible(nodes[i], parameters) && IsNodeWithinCullDistance(bounds[i], nodes[i], parameters); });
}

// The chain of the three filters above, each node read once and only the
// survivors written: the per-camera scene culling runs it over every node of
// the scene. insidePlanes(box) is the plane test.
template <typename InsidePlanes>
static void CullRangeInOnePass(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, int32_t first, int32_t end,
    CullingIndexList& list, InsidePlanes insidePlanes)
{
    // A local, so the index stores cannot alias it and it stays in a
    // register across the loop.
    int32_t* indices = list.indices;
    // Without a layer cull mode every node is within distance: the call per
    // surviving node is skipped.
    const bool cullsByDistance = parameters.layerCullMode == kLayerCullPlanar || parameters.layerCullMode == kLayerCullSpherical;
    int32_t kept = 0;
    // The node's own tests come first, so the bounds are read only for nodes that pass them.
    // Stored values are indices into the whole part while slots count from 0: for a range starting
    // at 512 whose first survivor is 515, slot 0 holds 515.
    for (int32_t i = first; i < end; ++i)
        if (NodeLayerAndLodVisible(nodes[i], parameters) && !IsShadowsOnlyNode(nodes[i]) && insidePlanes(bounds[i])
            && (!cullsByDistance || IsNodeWithinCullDistance(bounds[i], nodes[i], parameters)))
            indices[kept++] = i;
    list.count = kept;
}

void CullNodeRangeVisibleAndWithinDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, int32_t first,
    int32_t end, CullingIndexList& list)
{
    const SceneNodePlaneBlocks planes(parameters);
    const PlaneBlock* blocks = planes.blocks;
    // A camera's six frustum planes fill two blocks: that test unrolled.
    if (planes.paddedCount == 8)
    {
        CullRangeInOnePass(parameters, nodes, bounds, first, end, list, [blocks](const AABB& box) { return IntersectAABBTwoPlaneBlocks(box, blocks); });
        return;
    }
    const int paddedCount = planes.paddedCount;
    CullRangeInOnePass(parameters, nodes, bounds, first, end, list, [blocks, paddedCount](const AABB& box) { return IntersectAABBPlaneBoundsOptimized(box, blocks, paddedCount); });
}

MinMaxAABB ComputeNodeListBounds(const AABB* bounds, const CullingIndexList& list)
{
    // An empty list returns this default-constructed box unchanged.
    MinMaxAABB result;
    for (int32_t i = 0; i < list.count; ++i)
    {
        const AABB& box = bounds[list.indices[i]];
        result.Encapsulate(box.GetMin());
        result.Encapsulate(box.GetMax());
    }
    return result;
}

// Without a fade sphere the limit is a plane, and a box passes while any part of it is in front.
bool IsBoundsWithinShadowDistance(const ShadowCullData& shadow, const AABB& bounds)
{
    if (!shadow.useFadeSphere)
        return IsAABBInFrontOfPlane(bounds, shadow.GetShadowFarPlane());
    // A centre inside the sphere settles the answer cheaply. A box outside by its centre may still
    // reach in: with radius 10, a centre 12 away along x and extent 3, the nearest side is at 9,
    // which the full test accepts. Both tests agree only while fadeRadiusSquared is the square of
    // fadeRadius.
    if (SqrMagnitude(bounds.m_Center - shadow.fadeCentre) < shadow.fadeRadiusSquared)
        return true;
    return IntersectAABBSphere(bounds, Vector4f(shadow.fadeCentre.x, shadow.fadeCentre.y, shadow.fadeCentre.z, shadow.fadeRadius));
}
