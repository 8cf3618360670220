#pragma once
// A box collider that follows a sliced or tiled sprite renderer: its box,
// given in the space of the plain sprite, is mapped into the renderer's
// slice layout and comes back as boxes of four points each, one per
// covered tile or one for the whole. The work runs as a job; the caller
// waits on the fence before reading the output.
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Transform/SpriteTilingSeam.h"

// Schedules the tiling job into fence. Each output box is (x0, y0),
// (x0, y1), (x1, y1), (x1, y0) in the renderer's local space; the output is
// empty when the box falls outside the layout. Points of one tile closer
// than mergeDistance are placed once. out must outlive the job.
void ScheduleSpriteColliderTiling(JobFence& fence, const SpriteTilingInfo& tiling, const Vector2f& boxMin, const Vector2f& boxMax,
    SpriteTilingOutline& out, float mergeDistance);
