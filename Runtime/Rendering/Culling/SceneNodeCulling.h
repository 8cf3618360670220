#pragma once
// Tests of scene nodes against a camera's culling parameters, and the filters
// that reduce a node range or an index list with them. Filters write the
// surviving indices, in input order, to the front of the list and set its
// count. Pure functions: they neither allocate nor keep state.
#include <cstdint>
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Core/Geometry/AABB.h"

struct ShadowCullData;

// False for a layer outside the mask, a node without renderer or a disabled
// node; otherwise true outside LOD groups, else whether the group's active
// levels share one with the node's.
bool IsNodeLayerAndLodVisible(const RendererSceneEntry& node, const SceneCullingParameters& parameters);
bool IsNodeWithinCullDistance(const AABB& bounds, const RendererSceneEntry& node, const CullingParameters& parameters);

// Nodes [first, end) whose bounds are inside or crossing every plane.
void CullNodeRangeByPlanes(const CullingParameters& parameters, const AABB* bounds, int32_t first, int32_t end, CullingIndexList& list);
void FilterNodesByPlanes(const CullingParameters& parameters, const AABB* bounds, CullingIndexList& list);
// Nodes [first, end) visible by layer and LOD that are not shadows only.
void CullNodeRangeByLayerAndLod(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, int32_t first, int32_t end, CullingIndexList& list);
void FilterNodesByCullDistance(const CullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list);
// Both tests, dropping shadows-only nodes.
void FilterNodesVisibleAndWithinDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list);
// Both tests, keeping shadows-only nodes (shadow casters).
void FilterNodesByLayerLodAndDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, CullingIndexList& list);

// Nodes [first, end) that CullNodeRangeByLayerAndLod, FilterNodesByPlanes
// and FilterNodesByCullDistance would keep one after the other, in one pass.
void CullNodeRangeVisibleAndWithinDistance(const SceneCullingParameters& parameters, const RendererSceneEntry* nodes, const AABB* bounds, int32_t first,
    int32_t end, CullingIndexList& list);

// The union of the listed bounds; empty: min +infinity, max -infinity.
MinMaxAABB ComputeNodeListBounds(const AABB* bounds, const CullingIndexList& list);
bool IsBoundsWithinShadowDistance(const ShadowCullData& shadow, const AABB& bounds);
