#pragma once
// The weights of a blend tree's leaves for the current parameter values.
// The walk goes over the node array in order (parents before children):
// each inner node shares its own weight among its children by its kind,
// each leaf with a positive weight is listed with its clip and timing, and
// the tree's effective duration is the weighted sum of the leaves' clip
// lengths over the listed weight.
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"

namespace motus
{
struct Blend1dDataConstant;
struct Blend2dDataConstant;
struct BlendTreeConstant;
struct BlendTreeLeafList;
struct BlendTreeNodeConstant;
struct BlendTreeWeightWorkspace;
struct ClipSet;
struct ParameterSource;

// Fills the list (clip id -1 after the last entry when there is room) and
// its duration; clip lengths come from the set's entry for each clip id.
void ComputeBlendTreeLeaves(const BlendTreeConstant& tree, const ParameterSource& source, BlendTreeLeafList& list,
    BlendTreeWeightWorkspace& workspace, const ClipSet* clipSet);

// The child weights of an inner node by its kind for the input (x, y); a
// direct node only zeroes them (its values are applied by the walk).
void ComputeBlendNodeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWeightWorkspace& workspace, float* childWeights,
    float x, float y);

// Thresholds t0 .. tn-1, x clamped to [t0, tn-1]: each child rises from its
// neighbours' thresholds to its own; not normalised.
void Weights1D(const Blend1dDataConstant& data, uint32_t childCount, float x, float* weights);
// The two children whose directions enclose the input, the rest going to the
// centre child at (0, 0) or, without one, to every child alike.
void Weights2DSimpleDirectional(const Blend2dDataConstant& data, uint32_t childCount, Vector2f input, float* weights);
// Gradient bands in polar space (angle and magnitude), normalised; scratch
// holds each child's angle and magnitude term (childCount entries).
void Weights2DFreeformDirectional(const Blend2dDataConstant& data, uint32_t childCount, Vector2f input, float* weights,
    Vector2f* scratch);
// Gradient bands in the plane, normalised.
void Weights2DFreeformCartesian(const Blend2dDataConstant& data, uint32_t childCount, Vector2f input, float* weights);
}
