#pragma once
// The first stages of the canvas batch build: the gather turns a range of
// render-data records into elements, one per drawn submesh, keeping only
// those that can be drawn; the merge packs the ranges' elements together
// and sums their counts and bounds.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/UI/Batching/CanvasBatchElement.h"
#include "Runtime/UI/CanvasRenderRecords.h"

namespace UI
{
    // A record gives at most this many elements.
    constexpr int32_t kCanvasElementsPerRecord = kMaxCanvasSubMeshes;

    struct CanvasGatherRange
    {
        int32_t firstRecord = 0;
        int32_t recordCount = 0;
        // Filled by the gather.
        int32_t visibleCount = 0;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        MinMaxAABB bounds;
    };

    // Elements of the range's records, densely from elements +
    // kCanvasElementsPerRecord * firstRecord, numbered within the range.
    // Each element takes over one mesh reference the caller took (max(1,
    // drawCount) per record with mesh data); an element left out gives it
    // back. Left out: no mesh, no vertices or indices, culled, no alpha, a
    // material not in memory, a rectangle that is not finite, and on a
    // screen-space canvas a rectangle without area. Placeholders always
    // stay.
    void GatherCanvasElements(const CanvasRenderData* records, bool screenSpace, CanvasGatherRange& range, CanvasBatchElement* elements);

    // Moves every range's elements behind those before it, numbers them by
    // their final place, and answers the element count with the summed
    // vertex and index counts and the bounds of the ranges with vertices.
    int32_t MergeCanvasElements(CanvasGatherRange* ranges, int32_t rangeCount, CanvasBatchElement* elements, uint32_t& vertexCount,
        uint32_t& indexCount, MinMaxAABB& bounds);
}
