#pragma once
// The canvas batch build's depth pass and sort. Each flat element gets the
// lowest depth above every earlier element it overlaps and cannot share a
// draw call with; the grid of square cells limits the overlap tests to
// elements in the same cells. Non-flat elements and nested-canvas
// placeholders each get a depth of their own above everything before them,
// and the elements after such a run start on an empty grid above it. The
// sort then orders by depth, material, texture and element index, so that
// elements of one material and texture at one depth meet in one draw call.
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/UI/Batching/CanvasBatchElement.h"

namespace UI
{
    // Of the merged bounds: 120 when empty, else bucketSize times the larger
    // extent (truncated); never below canvasCellSize (at least 1).
    int32_t CanvasSortCellSize(const MinMaxAABB& mergedBounds, float bucketSize, int32_t canvasCellSize);

    // depths[i] for elements[i], in hierarchy order. An element whose
    // rectangle is not finite covers no cell.
    void AssignCanvasDepths(const CanvasBatchElement* elements, int32_t count, int32_t cellSize, int32_t* depths);

    // The elements ordered by depth, material (signed), texture (unsigned)
    // and element index, into sorted (count elements).
    void SortCanvasElements(const CanvasBatchElement* elements, int32_t count, const int32_t* depths, CanvasBatchElement* sorted);
}
