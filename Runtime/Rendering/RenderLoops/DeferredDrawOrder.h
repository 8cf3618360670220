#pragma once
// The draw order of the deferred loops' opaque objects: sorting layer and
// queue, statically batched objects first grouped by batch, then coarse
// distance, lightmap, batch key and front to back.
#include <cstddef>
#include <cstdint>
#include "Runtime/Rendering/RenderLoops/RenderObjectData.h"

struct RenderNode;

struct DeferredDrawOrder
{
    const RenderObjectData* objects;
    const RenderNode* nodes;
    // The coarse distance decides before the lightmap.
    bool distanceSort;
    // The legacy loop's last tie-break: the larger canvas batch index first.
    bool canvasTieBreak;
};

// True when object a draws before object b.
bool DeferredDrawOrderLess(const DeferredDrawOrder& order, const RenderObjectData& a, const RenderObjectData& b);
// Sorts the object indices in place by the order.
void SortDeferredDrawOrder(uint32_t* indices, size_t count, const DeferredDrawOrder& order);
