#pragma once
// Blend-shape weighting of vertices. A channel's weight w selects its
// frames by their full weights fw: below fw[0] (or with one frame) frame 0
// at w / fw[0]; between two frames both, blended linearly; above the last
// frame's full weight the last frame alone at weight 1. Channels at or below
// 1e-4, and frames weighted at or below it, change nothing; a frame's weight
// is capped at 1.
#include <cstdint>

struct BlendShapeData;

// The skinned stream's layout: positions (3 floats) at offset 0, normals and
// tangents (xyz of 4 floats) where present.
struct BlendShapeVertexLayout
{
    uint32_t stride = 12;
    uint32_t normalOffset = 0;
    uint32_t tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

// Copies vertexCount source vertices to destination, then adds every
// weighted frame's deltas. weights holds weightCount values, one per channel
// (missing ones read 0); deltas of vertices past vertexCount are skipped.
void ApplyBlendShapes(const void* source, void* destination, uint32_t vertexCount, const BlendShapeVertexLayout& layout,
    const float* weights, uint32_t weightCount, const BlendShapeData& shapes);

// The same weighting for four vertices: their position deltas are added to
// positions (four x, then four y, then four z) and, when normals is not
// null, their normal deltas to normals likewise.
void ApplyBlendShapesToVertices(const uint32_t vertexIndices[4], const BlendShapeData& shapes, const float* weights, uint32_t weightCount,
    float positions[12], float* normals);
