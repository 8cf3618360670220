#pragma once
// A projector as one render node after a queue's prepared nodes: it covers
// the prepared nodes inside its frustum, and its draw repeats each covered
// node's geometry with the projector material's passes and the three
// per-object projector matrices.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"

class Material;
class PageAllocationCursor;
class Projector;
class RenderNodeQueue;
class SharedMaterialData;

struct ProjectorNodeData
{
    // One reference held; released by the node's cleanup.
    SharedMaterialData* materialData;
    // World to projector texture space.
    Matrix4x4f projector;
    // World to normalised distance along the projector's axis.
    Matrix4x4f distance;
    // World to normalised distance within the clip range.
    Matrix4x4f clip;
    // The frustum of the coverage test.
    Matrix4x4f viewProjection;
    Material* material;
    int32_t subShaderIndex;
    int32_t passCount;
    int32_t nodeCount;
    int32_t* nodes;
};

// The four matrices of the projector's transform, the material and its
// first subshader's pass count.
void ComputeProjectorMatrices(const Projector& projector, Material& material, ProjectorNodeData& out);

// 1 when the projector covers a prepared node its camera may draw and its
// node was written at nodeIndex; else 0 and nothing is written.
int32_t AppendProjectorNode(int32_t key, uint32_t nodeIndex, const Projector& projector, RenderNodeQueue& queue, PageAllocationCursor& cursor);
