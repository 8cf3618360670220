#pragma once
// The outlines of a sprite's opaque pixels: the alpha mask grown by the
// extrude, traced over pixel corners into outlines and holes, each reduced to
// a small polygon that never cuts into the opaque area (every simplification
// step moves the polygon outwards).
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

struct ColorRGBA32;

struct SpriteOutlinePoint
{
    float x, y;
    // The vertex normal (outwards from the opaque area).
    float nx, ny;
    // +1 where removing the vertex only straightens the outline, -1 where
    // its neighbours must move out to keep the area covered.
    float turnSign;
    float accumulatedCost;
    float cost;
    // How far the neighbours move when this vertex goes (sign -1 only).
    float parameter;
};

typedef std::vector<SpriteOutlinePoint, stl_allocator<SpriteOutlinePoint, kMemSprites> > SpriteOutlinePoints;

struct SpriteOutlinePath
{
    SpriteOutlinePoints points;
    // '+' for an outline (counter-clockwise), '-' for a hole (clockwise).
    char sign = '+';
    float area = 0.0f;
    int32_t width = 0, height = 0;
    // Clamped to [0, width] x [0, height].
    float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
    // Indices of the vertices whose cost is out of date.
    std::vector<int32_t, stl_allocator<int32_t, kMemSprites> > recompute;
};

typedef std::vector<SpriteOutlinePath, stl_allocator<SpriteOutlinePath, kMemSprites> > SpriteOutlinePaths;

class SpriteOutlineTracer
{
public:
    // pixels: w x h texels, rows bottom to top; extrude in 1..32.
    SpriteOutlineTracer(const ColorRGBA32* pixels, int32_t width, int32_t height, uint32_t extrude);

    const SpriteOutlinePaths& GetPaths() const { return m_Paths; }
    // Outline areas minus hole areas, as traced.
    float GetTotalArea() const { return m_TotalArea; }

private:
    SpriteOutlinePaths m_Paths;
    float m_TotalArea;
};

// Removes vertices until the path has fewer than max(5, keep x count) (or
// nothing more can go), each removal chosen by the least added area and
// refused where a new edge would cross the polygon; then an outline is
// clipped to its bounds. Paths of 4 points or fewer are only clipped.
void SimplifySpriteOutlinePath(SpriteOutlinePath& path, float keepFraction);

// The direction codes of a traced path's steps: entry i for the step from
// point i to point i + 1 (the step from the last point back to the first
// has none).
typedef std::vector<int8_t, stl_allocator<int8_t, kMemSprites> > SpriteOutlineSteps;

// Corner detection, subdivision between corners, normals, the one-pixel move
// outwards and the bounds, for a path of traced corner points and the codes
// of its steps.
void ExtractSpriteOutlinePolygon(SpriteOutlinePath& path, const SpriteOutlineSteps& steps);
