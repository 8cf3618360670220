#pragma once
// Sliced and tiled sprite meshes: a sprite renderer of its own size draws
// the sprite's nine-slice border with the corners kept, the edges and the
// centre stretched (sliced) or repeated (tiled). The layout and the counts
// are worked out on the calling thread; the vertices and indices are
// written by a job the renderer's fence holds.
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

class SharedMeshData;
class Sprite;
struct JobFence;

enum SpriteDrawMode : int32_t
{
    kSpriteDrawModeSimple = 0,
    kSpriteDrawModeSliced = 1,
    kSpriteDrawModeTiled = 2
};

// One of up to nine cells, bottom row first, left column first.
struct SpriteSliceCell
{
    // row x 3 + column.
    int32_t index;
    // In world units from the sprite's bottom-left corner.
    Vector2f sourceOrigin;
    Vector2f sourceSize;
    // Bottom-left corner relative to the pivot, and the drawn size.
    Vector2f position;
    Vector2f size;
};

enum : uint32_t
{
    kMaxSpriteSliceCells = 9,
    // 16-bit indices.
    kMaxSpriteTilingVertices = 65534,
    kMaxSpriteTilingIndices = 196604
};

// border: left, bottom, right, top in units; origin: the drawn rectangle's
// bottom-left corner relative to the pivot; size: the drawn size (negative
// mirrors); spriteSize: the sprite's own size in units. Returns the count.
uint32_t CalculateSpriteSlices(const Vector4f& border, const Vector2f& origin, const Vector2f& size, const Vector2f& spriteSize,
    SpriteSliceCell (&cells)[kMaxSpriteSliceCells]);

// The totals of a layout, kept as whole-number doubles so that a size too
// large for any mesh is compared with the limits before it becomes an int.
struct SpriteTilingGeometry
{
    double vertices;
    double indices;

    // At least one and at most the limits of one mesh.
    bool FitsOneMesh() const;
    // Clamped to the int range (for messages).
    int32_t VertexCountClamped() const;
    int32_t IndexCountClamped() const;
};

// Tiles per axis of a tiled cell: n = size / source size, rounded up
// (continuous) or, adaptively, floor(n) with one more when the fraction
// passes source size x threshold, at least 1.
Vector2f CountSpriteTiles(const SpriteSliceCell& cell, bool adaptive, float threshold);

SpriteTilingGeometry CountSpriteTilingGeometry(float threshold, int32_t drawMode, bool adaptive, const SpriteSliceCell* cells, uint32_t cellCount);

// Rebuilds mesh (unique, its reference handed over) for the sprite drawn at
// size; the caller has completed fence before taking the mesh (a pending
// job writes it). True when the tiling job was scheduled into fence; false when the
// single stretched quad was written at once (no cell, or more than one mesh
// holds: then logged).
bool GenerateSlicedSpriteMesh(JobFence& fence, SharedMeshData* mesh, const Vector2f& size, int32_t drawMode, bool adaptive, const Sprite& sprite,
    float threshold);
