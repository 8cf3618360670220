#pragma once
// Geometry shared by the tracing and the simplification of sprite outlines.
#include <cstddef>
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"

// Every vertex's normal: the normalised sum of the normals of its two edges
// (zero where an edge or the sum is shorter than 1e-5).
void UpdateSpriteOutlineNormals(SpriteOutlinePoints& points);
// The points' bounds, clamped to [0, width] x [0, height].
void UpdateSpriteOutlineBounds(SpriteOutlinePath& path);
