#pragma once
// Geometry shared by the tracing and the simplification of sprite outlines.
#include <cstddef>
#include "Runtime/Graphics/Sprites/SpriteOutlineTracer.h"

// The normalised sum of the normals of the vertex's two edges (zero where
// an edge or the sum is shorter than 1e-5).
void UpdateSpriteOutlineVertexNormal(SpriteOutlinePoints& points, size_t index);
// The points' bounds, clamped to [0, width] x [0, height].
void UpdateSpriteOutlineBounds(SpriteOutlinePath& path);
