/*
 * Compares two render objects key by key, the first difference deciding, and sorts an index array
 * with the result; the objects themselves stay where they are. Nodes are reached through each
 * object's nodeIndex, so the arrays in the order record must not change during a sort.
 */
#include "Runtime/Rendering/RenderLoops/DeferredDrawOrder.h"

#include <algorithm>
#include "Runtime/Rendering/RenderLoops/ForwardPassSort.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Graphics/RenderNode.h"

namespace
{
int32_t CompareDeferred(const DeferredDrawOrder& order, const RenderObjectData& ra, const RenderObjectData& rb)
{
    const RenderNode& na = order.nodes[ra.nodeIndex];
    const RenderNode& nb = order.nodes[rb.nodeIndex];
    if (int32_t c = CompareSortAscending(ra.sortingKey, rb.sortingKey))
        return c;
    // The queue is compared as a signed 16-bit value, so 65535 counts as -1 and comes before 0.
    if (int32_t c = CompareSortAscending(static_cast<int16_t>(ra.queue), static_cast<int16_t>(rb.queue)))
        return c;
    const bool aBatched = na.data.staticBatchSubMeshCount != 0;
    const bool bBatched = nb.data.staticBatchSubMeshCount != 0;
    // Two batched objects are decided in here and never reach the distance or lightmap keys.
    if (aBatched && bBatched)
    {
        if (int32_t c = CompareSortAscending(ra.batchKey, rb.batchKey))
            return c;
        if (int32_t c = CompareSortAscending(na.meshBatchValue, nb.meshBatchValue))
            return c;
        return CompareSortAscending(na.data.staticBatchFirstSubMesh, nb.data.staticBatchFirstSubMesh);
    }
    if (aBatched != bBatched)
        return aBatched ? -1 : 1;
    if (order.distanceSort)
        if (int32_t c = CompareSortAscending(CoarseSortDistance(ra.sortDistance), CoarseSortDistance(rb.sortDistance)))
            return c;
    if (int32_t c = CompareSortAscending(LightmapWordOf(na), LightmapWordOf(nb)))
        return c;
    if (int32_t c = CompareSortAscending(ra.batchKey, rb.batchKey))
        return c;
    // Swapped arguments in this key and the next put the larger value first.
    if (int32_t c = CompareSortAscending(rb.sortingData, ra.sortingData))
        return c;
    if (int32_t c = CompareSortAscending(rb.sortDistance, ra.sortDistance))
        return c;
    return order.canvasTieBreak ? CompareSortAscending(nb.canvasBatchIndex, na.canvasBatchIndex) : 0;
}
}

bool DeferredDrawOrderLess(const DeferredDrawOrder& order, const RenderObjectData& a, const RenderObjectData& b)
{
    // Full ties are false both ways, as std::sort needs; the sort isn't stable, so their order is
    // unspecified.
    return CompareDeferred(order, a, b) < 0;
}

void SortDeferredDrawOrder(uint32_t* indices, size_t count, const DeferredDrawOrder& order)
{
    std::sort(indices, indices + count,
        [&order](uint32_t a, uint32_t b) { return DeferredDrawOrderLess(order, order.objects[a], order.objects[b]); });
}
