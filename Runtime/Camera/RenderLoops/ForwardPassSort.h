#pragma once
// The draw order of the forward loop's pass entries: an introspective sort
// with the opaque comparator (state changes first, then front to back) or
// the transparent one (back to front within sorting layers and queues).
#include <cstdint>
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"

struct RenderNode;

struct ForwardPassOrder
{
    const RenderObjectData* objects;
    const RenderNode* nodes;
    // Opaque only: the coarse distance decides after the state keys.
    bool distanceSort;
};

// True when a draws before b.
bool ForwardOpaqueLess(const ForwardPassOrder& order, const ForwardPassEntry& a, const ForwardPassEntry& b);
bool ForwardTransparentLess(const ForwardPassOrder& order, const ForwardPassEntry& a, const ForwardPassEntry& b);

// Insertion sort for ranges of 31 or fewer, heap sort when the depth
// budget runs out, else quicksort steps.
void SortForwardPasses(ForwardPassEntry* entries, size_t count, const ForwardPassOrder& order, bool opaque);
