#pragma once
// The draw order of the forward loop's pass entries: an introspective sort
// with the opaque comparator (state changes first, then front to back) or
// the transparent one (back to front within sorting layers and queues).
#include <cstdint>
#include <cstring>
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"

struct RenderNode;

// -1, 0 or 1 for a before, equal to, or after b.
template<class T>
int32_t CompareSortAscending(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A sort distance's top 8 bits: distances in one coarse step sort by the
// keys after it.
inline uint32_t CoarseSortDistance(float distance)
{
    uint32_t bits;
    std::memcpy(&bits, &distance, sizeof(bits));
    return bits >> 24;
}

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
